/*
 * Collects messages' markup as long as their number and total size stay within bounds, and builds
 * the page from them on request. add notes the numbers of those it refuses, and page names them in
 * a grey line at the end.
 */
#include "bbs/coe/PopupExcerpt.h"

#include "app/Translate.h"

namespace BBS::Coe {

namespace {

const wxString excerptHead = "<html><body>\n";
const wxString excerptTail = "</body></html>\n";

// Counts the bytes without converting the text: "aあ" is 1 + 3 = 4.
std::size_t utf8Length(const wxString& text) {
  std::size_t length = 0;
  for (const wxUniChar c : text) {
    const auto value = c.GetValue();
    length += value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  }
  return length;
}

}  // namespace

void PopupExcerpt::add(std::size_t number, const wxString& markup) {
  if (markup.empty()) return;
  const std::size_t length = utf8Length(markup);
  // bytes does not pass maxBytes, so the subtraction cannot wrap. A refused message does not end
  // the taking: a shorter one after it may still fit.
  if (taken == maxMessages || length > maxBytes - bytes) {
    leftOut.push_back(number);
    return;
  }
  messages += markup;
  bytes += length;
  ++taken;
}

wxString PopupExcerpt::page() const {
  // A count from leaveOut alone makes no page.
  if (taken == 0 && leftOut.empty()) return {};
  wxString page = excerptHead + messages;
  if (!leftOut.empty() || notGiven > 0) {
    wxString numbers;
    for (const std::size_t number : leftOut) {
      if (!numbers.empty()) numbers += ", ";
      numbers += wxString::Format(">>%zu", number);
    }
    wxString line;
    if (!numbers.empty()) {
      line = wxString::Format(
          tr("%s は大きすぎるため省きました"), numbers);
    }
    if (notGiven > 0) {
      if (!line.empty()) line += wxString::FromUTF8("。");
      line += wxString::Format(
          tr("ほかの %zu 件は省きました"), notGiven);
    }
    page += wxString::FromUTF8("<font color=\"#808080\">（") + line +
            wxString::FromUTF8("）</font><br>\n");
  }
  return page + excerptTail;
}

}  // namespace BBS::Coe
