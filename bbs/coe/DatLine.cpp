/*
 * Splits a stored line into views of its fields. split first takes the bold tags out, then records
 * where each separator stands, and cuts the fields by those positions; only a body with separators
 * inside, or a line too short to split, is copied to turn them into spaces. The views may point
 * into the caller's line, so that line must outlive their use as well.
 */
#include "bbs/coe/DatLine.h"

#include "bbs/text/MarkupSearch.h"

namespace BBS::Coe {

namespace {

constexpr auto none = std::wstring_view::npos;
constexpr std::wstring_view separator = L"<>";

std::wstring_view view(const wxString& text) {
  return std::wstring_view(text.wx_str(), text.length());
}

void append(wxString& out, std::wstring_view text) { out.append(text.data(), text.size()); }

// The text without any occurrence of what; text itself when there is none,
// otherwise a view of scratch.
std::wstring_view removeAll(std::wstring_view text, std::wstring_view what, wxString& scratch) {
  std::size_t found = findMarkup(text, what);
  if (found == none) return text;
  // The old content goes, so text must not be a view of scratch itself.
  scratch.clear();
  scratch.reserve(text.size());
  std::size_t copied = 0;
  for (; found != none; found = findMarkup(text, what, copied)) {
    append(scratch, text.substr(copied, found - copied));
    copied = found + what.size();
  }
  append(scratch, text.substr(copied));
  return view(scratch);
}

}  // namespace

std::wstring_view DatLine::titleOf(std::wstring_view firstLine) {
  const std::size_t last = firstLine.rfind(separator);
  return last == none ? std::wstring_view() : firstLine.substr(last + separator.size());
}

std::wstring_view DatLine::joined(std::wstring_view line, std::size_t from, std::size_t to) {
  scratch.clear();
  std::size_t copied = from;
  for (const std::size_t at : separators) {
    // Skips the separators outside the range; one standing exactly at its end is left out too.
    if (at < from || at >= to) continue;
    append(scratch, line.substr(copied, at - copied));
    scratch << L" ";
    copied = at + separator.size();
  }
  append(scratch, line.substr(copied, to - copied));
  return view(scratch);
}

void DatLine::split(std::wstring_view line) {
  // Each pass has a buffer of its own, because the second may read from the first one's result
  // while it writes.
  line = removeAll(line, L"</b>", withoutBoldEnd);
  line = removeAll(line, L"<b>", withoutBold);

  separators.clear();
  for (std::size_t at = findMarkup(line, separator); at != none;
       at = findMarkup(line, separator, at + separator.size())) {
    separators.push_back(at);
  }
  if (separators.size() < 3) {
    fields = false;
    nameField = mailField = dateField = std::wstring_view();
    bodyField = separators.empty() ? line : joined(line, 0, line.size());
    return;
  }
  fields = true;
  const std::size_t bodyStart = separators[2] + separator.size();
  // The fifth field is the title, and the fields between the date and the
  // last separator are the body; a line of four fields has no title.
  const std::size_t bodyEnd = separators.size() >= 4 ? separators.back() : line.size();
  nameField = line.substr(0, separators[0]);
  // The 2 is the separator's length: in "a<>b<>c<>d" the separators stand at 1, 4 and 7, so mail
  // starts at 3 and is 4 - 1 - 2 = 1 long.
  mailField = line.substr(separators[0] + separator.size(), separators[1] - separators[0] - 2);
  dateField = line.substr(separators[1] + separator.size(), separators[2] - separators[1] - 2);
  // With four separators the last one ends the body, so none is inside it; from five on there are
  // some to replace.
  bodyField = separators.size() > 4 ? joined(line, bodyStart, bodyEnd)
                                    : line.substr(bodyStart, bodyEnd - bodyStart);
}

}  // namespace BBS::Coe
