#include "bbs/coe/ReplyAnchorRemover.h"

#include <wx/regex.h>
#include <wx/string.h>

#include "bbs/text/MarkupSearch.h"

namespace BBS::Coe {

namespace {

// Exactly the service's anchor; its groups are not used.
const wchar_t* const anchorPattern =
    LR"re((<a href="\.\./test/read.cgi/([a-z]+)/([0-9]+)/([0-9]+)" target="_blank">&gt;&gt;([0-9]+)</a>+))re";

// Every anchor starts with this text and contains exactly one anchorClose,
// followed by the run of ">" that ends it, so the pattern only has to be tried
// on the stretch from each start to the end of that run.
constexpr std::wstring_view anchorStart = L"<a href=\"../test/read";
constexpr std::wstring_view anchorClose = L"</a";

}  // namespace

ReplyAnchorRemover::ReplyAnchorRemover()
    : pattern(std::make_unique<wxRegEx>(anchorPattern, wxRE_EXTENDED)) {}

ReplyAnchorRemover::~ReplyAnchorRemover() = default;

std::wstring_view ReplyAnchorRemover::remove(std::wstring_view text, wxString& scratch) const {
  constexpr auto none = std::wstring_view::npos;
  std::size_t candidate = findMarkup(text, anchorStart);
  if (candidate == none || !pattern->IsValid()) return text;

  scratch.clear();
  scratch.reserve(text.size());
  std::size_t copied = 0;
  std::size_t close = 0;
  bool closeSearched = false;
  while (candidate != none) {
    const std::size_t next = findMarkup(text, anchorStart, candidate + 1);
    // The close found for an earlier start serves every start before it,
    // which keeps a line of many unclosed starts linear.
    if (!closeSearched || close < candidate) {
      close = findMarkup(text, anchorClose, candidate + anchorStart.size());
      closeSearched = true;
    }
    if (close == none) break;
    if (next != none && next < close) {
      candidate = next;
      continue;
    }
    std::size_t end = close + anchorClose.size();
    while (end < text.size() && text[end] == L'>') ++end;
    const std::wstring_view stretch = text.substr(candidate, end - candidate);
    std::size_t start = 0;
    std::size_t length = 0;
    if (end > close + anchorClose.size() && pattern->Matches(stretch.data(), 0, stretch.size()) &&
        pattern->GetMatch(&start, &length)) {
      scratch.append(text.data() + copied, candidate + start - copied);
      copied = candidate + start + length;
    }
    candidate = next;
  }
  if (copied == 0) return text;
  scratch.append(text.data() + copied, text.size() - copied);
  return std::wstring_view(scratch.wx_str(), scratch.length());
}

}  // namespace BBS::Coe
