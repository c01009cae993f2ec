#include "bbs/list_maker/ThreadListMaker.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/UiRequests.h"
#include "bbs/list_maker/ListPatterns.h"
#include "bbs/text/ShiftJisBlockReader.h"
#include "bbs/text/TextFinder.h"
#include "bbs/text/TextLines.h"
#include "bbs/list_maker/ThreadLineCounter.h"
#include "bbs/list_maker/UnreadableLines.h"

namespace BBS::ListMaker {

namespace {

wxString toString(std::wstring_view text) { return wxString(text.data(), text.size()); }

// The title is the match of "<>.*\(" without its "<>" and its last "(",
// so it keeps the space before the count.
std::optional<std::wstring_view> titleOf(std::wstring_view line) {
  const ListPatterns::Match match = ListPatterns::title(line);
  if (!match) return std::nullopt;
  return match->substr(2, match->size() - 3);
}

bool parseTitle(std::wstring_view line, wxString& title) {
  const std::optional<std::wstring_view> text = titleOf(line);
  if (!text) return false;
  title.assign(text->data(), text->size());
  return true;
}

// The count is the digits of the last "(digits)" group, without "(" and ")".
bool parseCount(std::wstring_view line, wxString& count) {
  const ListPatterns::Match match = ListPatterns::lastCount(line);
  if (!match) return false;
  count.assign(match->data() + 1, match->size() - 2);
  return true;
}

// The key is the digits before ".dat<>"; a line without them keeps none.
void parseKey(std::wstring_view line, wxString& key) {
  if (const ListPatterns::Match match = ListPatterns::key(line)) {
    key.assign(match->data(), match->size() - 6);  // without its ".dat<>"
  }
}

}  // namespace

std::vector<ThreadInfo> ThreadListMaker::readList(const wxString& path) & {
  appendThreads(path);
  return threadList;
}

std::vector<ThreadInfo> ThreadListMaker::readList(const wxString& path) && {
  appendThreads(path);
  return std::move(threadList);
}

void ThreadListMaker::appendThreads(const wxString& path) {
  const wxString caption = wxString::FromUTF8("えらー");
  UnreadableLines unreadable(wxString::Format("@ThreadListMaker::readList%d", __LINE__));
  // Room for every thread at once, the records being large and slow to move,
  // and for nothing else.
  threadList.reserve(threadList.size() + countThreadLines(path));
  ShiftJisBlockReader reader(path);
  std::wstring text;
  ThreadInfo thread;  // empty whenever a line begins: it is moved out or never filled
  while (reader.nextText(text)) {
    forEachLine(text, [&](std::wstring_view line) {
      const bool hasTitle = parseTitle(line, thread.title);
      if (!hasTitle) unreadable.failed(line, caption);
      const bool hasCount = parseCount(line, thread.count);
      if (!hasCount) unreadable.failed(line, caption);
      // A line that gives neither a title nor a count is no thread: it gets
      // no record, and so no blank row.
      if (hasTitle || hasCount) {
        parseKey(line, thread.key);
        threadList.push_back(std::move(thread));
      }
      unreadable.endLine();
    });
  }
  if (std::optional<Problem> notShown = unreadable.finish()) {
    problemsFound.push_back(std::move(*notShown));
  }
}

wxString ThreadListMaker::findThreadKey(const wxString& path, const wxString& title) {
  // A title that is part of an earlier, longer title must still open its own
  // thread, so an exact title wins over a line that merely contains it.
  const std::wstring_view wanted(title.wc_str(), title.length());
  const TextFinder finder(wanted);
  std::wstring found;
  bool foundAny = false;
  bool foundExact = false;
  ShiftJisBlockReader reader(path);
  std::wstring text;
  while (!foundExact && reader.nextText(text)) {
    forEachLine(text, [&](std::wstring_view line) {
      if (foundExact || !finder.isIn(line)) return;
      // A line whose title does not parse has an empty title, as readList shows it.
      foundExact = titleOf(line).value_or(std::wstring_view()) == wanted;
      if (foundExact || !foundAny) found.assign(line);
      foundAny = true;
    });
  }
  key.clear();
  if (!foundAny) return key;
  if (const ListPatterns::Match match = ListPatterns::key(found)) {
    key = toString(match->substr(0, match->size() - 6));  // without its ".dat<>"
  } else {
    uiRequests().showMessage(toString(found), wxString::FromUTF8("えらー！"));
  }
  return key;
}

}  // namespace BBS::ListMaker
