#include "bbs/search/ListedTitles.h"

#include <string>
#include <string_view>

#include "bbs/list_maker/ListPatterns.h"
#include "bbs/text/ShiftJisBlockReader.h"
#include "bbs/text/TextLines.h"

namespace BBS::Search {

namespace ListPatterns = ListMaker::ListPatterns;

namespace {

// The digits as a number; -1 for more than any thread holds.
std::int64_t countOf(std::wstring_view digits) {
  if (digits.size() > 12) return -1;
  std::int64_t count = 0;
  for (const wchar_t digit : digits) count = count * 10 + (digit - L'0');
  return count;
}

}  // namespace

std::optional<std::vector<ListedTitle>> readListedTitles(const wxString& path) {
  ShiftJisBlockReader reader(path);
  std::vector<ListedTitle> titles;
  std::wstring text;
  while (reader.nextText(text)) {
    forEachLine(text, [&titles](std::wstring_view line) {
      const ListPatterns::Match key = ListPatterns::key(line);
      const ListPatterns::Match title = ListPatterns::title(line);
      // A thread is its key; the list's title is the text between its
      // "<>" and the "(" of the count, without the space before it.
      if (!key || !title) return;
      std::wstring_view titleText = title->substr(2, title->size() - 3);
      while (!titleText.empty() && titleText.back() == L' ') titleText.remove_suffix(1);
      ListedTitle listed;
      listed.key.assign(key->data(), key->size() - 6);  // without its ".dat<>"
      listed.title.assign(titleText.data(), titleText.size());
      if (const ListPatterns::Match count = ListPatterns::lastCount(line)) {
        listed.messages = countOf(count->substr(1, count->size() - 2));
      }
      titles.push_back(std::move(listed));
    });
  }
  if (reader.failed()) return std::nullopt;
  return titles;
}

}  // namespace BBS::Search
