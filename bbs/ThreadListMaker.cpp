#include "bbs/ThreadListMaker.h"

#include <wx/regex.h>

#include "app/UiRequests.h"
#include "bbs/ShiftJisReader.h"

namespace BBS::ListMaker {

namespace {

bool isDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// The patterns of a "subject.txt" line, compiled once per file. Each is run
// only where a plain search shows it can match, and on the part of the line
// where its match must lie, which gives the same match as a search of the
// whole line at a fraction of the cost.
class SubjectLineParser {
 public:
  SubjectLineParser()
      : titlePattern("<>.*\\(", wxRE_EXTENDED),
        countPattern("\\([0-9]+\\)", wxRE_EXTENDED),
        keyPattern("[0-9]+\\.dat<>", wxRE_EXTENDED) {}

  // The title runs from the first "<>" to the last "(" of the line, both
  // left out, so a title holding parentheses is kept whole.
  bool title(const wxString& line, wxString& title) const {
    const size_t open = line.find("<>");
    if (open == wxString::npos) return false;
    const size_t paren = line.rfind('(');
    if (paren == wxString::npos || paren < open + 2) return false;
    const wxString candidate = line.substr(open, paren - open + 1);
    if (!titlePattern.Matches(candidate)) return false;
    size_t start = 0, length = 0;
    titlePattern.GetMatch(&start, &length);
    title = candidate.substr(start, length).substr(2);
    title.Truncate(title.rfind('('));
    return true;
  }

  // The count is the last parenthesised group of digits: the one after the
  // title, which may hold such groups of its own ("Part (2)").
  bool count(const wxString& line, wxString& count) const {
    for (size_t paren = line.rfind('('); paren != wxString::npos;
         paren = paren == 0 ? wxString::npos : line.rfind('(', paren - 1)) {
      const size_t close = line.find(')', paren);
      if (close == wxString::npos || close < paren + 2 || !isDigit(line[paren + 1])) continue;
      const wxString candidate = line.substr(paren, close - paren + 1);
      if (!countPattern.Matches(candidate)) continue;
      count = countPattern.GetMatch(candidate);
      count.Replace("(", "");
      count.Replace(")", "");
      return true;
    }
    return false;
  }

  bool key(const wxString& line, wxString& key) const {
    if (line.find(".dat<>") == wxString::npos || !keyPattern.Matches(line)) return false;
    key = keyPattern.GetMatch(line);
    key.Replace(".dat<>", "");
    return true;
  }

 private:
  wxRegEx titlePattern;
  wxRegEx countPattern;
  wxRegEx keyPattern;
};

}  // namespace

std::vector<ThreadInfo> ThreadListMaker::readList(const wxString& path) {
  const SubjectLineParser parser;
  const wxString caption = wxString::FromUTF8("えらー");
  for (const wxString& line : ShiftJisReader::readLines(path)) {
    ThreadInfo thread;
    if (!parser.title(line, thread.title)) uiRequests().showMessage(line, caption);
    if (!parser.count(line, thread.count)) uiRequests().showMessage(line, caption);
    threadList.push_back(std::move(thread));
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
    wxString lineTitle;
    if (parser.title(line, lineTitle) && lineTitle == title) {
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
