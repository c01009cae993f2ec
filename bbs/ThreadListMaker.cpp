#include "bbs/ThreadListMaker.h"

#include <wx/regex.h>

#include "app/UiRequests.h"
#include "bbs/ShiftJisBlockReader.h"
#include "bbs/ShiftJisReader.h"

namespace BBS::ListMaker {

namespace {

bool isDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// The patterns of a "subject.txt" line, compiled once per file. Each is run
// only where a plain search shows it can match; the count, which must be the
// last match rather than the first, is searched for from the line's end.
class SubjectLineParser {
 public:
  SubjectLineParser()
      : titlePattern("<>.*\\(", wxRE_EXTENDED),
        countPattern("\\([0-9]+\\)", wxRE_EXTENDED),
        keyPattern("[0-9]+\\.dat<>", wxRE_EXTENDED) {}

  // The title runs from the first "<>" to the last "(" of the line, both
  // left out, so a title holding parentheses is kept whole.
  bool title(const wxString& line, wxString& title) const {
    const size_t open = line.find(L"<>");
    if (open == wxString::npos) return false;
    const size_t paren = line.rfind(L'(');
    if (paren == wxString::npos || paren < open + 2 || !titlePattern.Matches(line)) return false;
    // The match ends with its last "(", which is cut off with the "<>".
    size_t start = 0, length = 0;
    titlePattern.GetMatch(&start, &length);
    title.assign(line, start + 2, length - 3);
    return true;
  }

  // The count is the last parenthesised group of digits: the one after the
  // title, which may hold such groups of its own ("Part (2)").
  bool count(const wxString& line, wxString& count) const {
    const size_t last = line.rfind(L'(');
    if (last == wxString::npos) return false;
    // With one "(" on the line the first match is also the last, and the
    // whole line can be searched as it is.
    if (last == 0 || line.rfind(L'(', last - 1) == wxString::npos) {
      return last + 1 < line.length() && isDigit(line[last + 1]) && takeCount(line, count);
    }
    // Each "(" from the end is checked for digits and a ")" after them, so a
    // hostile line of many "(" costs no more than one pass over it.
    for (size_t paren = last; paren != wxString::npos;
         paren = paren == 0 ? wxString::npos : line.rfind(L'(', paren - 1)) {
      size_t end = paren + 1;
      while (end < line.length() && isDigit(line[end])) ++end;
      if (end == paren + 1 || end == line.length() || line[end] != ')') continue;
      if (takeCount(line.substr(paren, end - paren + 1), count)) return true;
    }
    return false;
  }

  bool key(const wxString& line, wxString& key) const {
    if (line.find(L".dat<>") == wxString::npos || !keyPattern.Matches(line)) return false;
    size_t start = 0, length = 0;
    keyPattern.GetMatch(&start, &length);
    key.assign(line, start, length - 6);  // without its ".dat<>"
    return true;
  }

 private:
  // The match without its "(" and ")".
  bool takeCount(const wxString& text, wxString& count) const {
    if (!countPattern.Matches(text)) return false;
    size_t start = 0, length = 0;
    countPattern.GetMatch(&start, &length);
    count.assign(text, start + 1, length - 2);
    return true;
  }

  wxRegEx titlePattern;
  wxRegEx countPattern;
  wxRegEx keyPattern;
};

}  // namespace

std::vector<ThreadInfo> ThreadListMaker::readList(const wxString& path) {
  const SubjectLineParser parser;
  const wxString caption = wxString::FromUTF8("えらー");
  ShiftJisBlockReader reader(path);
  std::vector<wxString> lines;
  while (reader.next(lines)) {
    for (const wxString& line : lines) {
      ThreadInfo& thread = threadList.emplace_back();
      if (!parser.title(line, thread.title)) uiRequests().showMessage(line, caption);
      if (!parser.count(line, thread.count)) uiRequests().showMessage(line, caption);
    }
  }
  return threadList;
}

wxString ThreadListMaker::findThreadKey(const wxString& path, const wxString& title) {
  // A title that is part of an earlier, longer title must still open its own
  // thread, so an exact title wins over a line that merely contains it.
  const SubjectLineParser parser;
  const std::vector<wxString> lines = ShiftJisReader::readLines(path);
  const wxString* found = nullptr;
  for (const wxString& line : lines) {
    if (line.find(title) == wxString::npos) continue;
    wxString lineTitle;  // empty where the line has none, as readList shows it
    parser.title(line, lineTitle);
    if (lineTitle == title) {
      found = &line;
      break;
    }
    if (found == nullptr) found = &line;
  }
  key.clear();
  if (found == nullptr) return key;
  if (!parser.key(*found, key)) uiRequests().showMessage(*found, wxString::FromUTF8("えらー！"));
  return key;
}

}  // namespace BBS::ListMaker
