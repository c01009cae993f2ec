#include "bbs/coe/MessageExcerpt.h"

#include "bbs/coe/PopupExcerpt.h"
#include "bbs/coe/Translator.h"

namespace BBS::Coe {

namespace {

const wxString messageStart = Translator::messageStart;
const wxString bodyEnd = "</body>";

// Message number's markup, from its link target up to the next message or
// the end of the body; empty when the page has no such message.
wxString messageMarkup(const wxString& page, std::size_t number) {
  const wxString target = messageStart + wxString::Format("%zu\"", number);
  const size_t start = page.find(target);
  if (start == wxString::npos) return {};
  size_t end = page.find(messageStart, start + target.length());
  if (end == wxString::npos) end = page.find(bodyEnd, start);
  if (end == wxString::npos) end = page.length();
  return page.substr(start, end - start);
}

}  // namespace

wxString messageExcerpt(const wxString& page, const std::vector<std::size_t>& numbers,
                        std::size_t namedInAll) {
  PopupExcerpt excerpt;
  for (const std::size_t number : numbers) excerpt.add(number, messageMarkup(page, number));
  if (namedInAll > numbers.size()) excerpt.leaveOut(namedInAll - numbers.size());
  return excerpt.page();
}

}  // namespace BBS::Coe
