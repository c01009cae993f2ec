/*
 * Matches the query's folded terms against the titles in two tables, ListedThread and Thread, and
 * merges the rows into one map keyed by board and thread key. The list's rows are read first,
 * because the second pass fills in a title only where none is set. The merged entries are then cut
 * at the request's resume position, sorted, and turned into hits until the page is full. Scope is
 * checked on each row as it is read, not in the SQL.
 */
#include "bbs/search/TitleSearch.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include "bbs/search/IndexCatalogue.h"
#include "bbs/search/ResultOrder.h"
#include "bbs/search/SearchQuery.h"
#include "bbs/search/SearchPage.h"
#include "bbs/search/SearchRequest.h"
#include "bbs/search/TermFinders.h"
#include "bbs/text/Utf8.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

namespace {

// The statement's text holds only placeholders, one per term; the terms
// themselves are bound as values.
std::string titleQuery(const char* head, std::size_t terms) {
  // With two terms this appends " WHERE instr(foldedTitle, ?1) > 0 AND instr(foldedTitle, ?2) >
  // 0", so a title must contain both. Without terms no condition is added and every row matches.
  std::string sql = head;
  for (std::size_t i = 1; i <= terms; ++i) {
    sql += i == 1 ? " WHERE " : " AND ";
    sql += "instr(foldedTitle, ?" + std::to_string(i) + ") > 0";
  }
  return sql + ";";
}

wxString text(const SQLite::SQLiteCursor& cursor, int column) {
  const char* value = cursor.getString(column);
  return value == nullptr ? wxString() : wxString::FromUTF8(value);
}

// A listedMessages of -1 means that no matching list row gave a count; run() then looks the count
// up.
struct Found {
  wxString title;
  std::int64_t listedMessages = -1;
  bool stored = false;
};

}  // namespace

TitleSearch::TitleSearch(SQLite::SQLiteConnection& database,
                         const IndexCatalogue& indexCatalogue)
    : connection(database), catalogue(indexCatalogue) {}

bool TitleSearch::run(const SearchQuery& query, const SearchRequest& request, SearchPage& page) {
  // A requested size of 0 becomes 1, so a page can always take a hit.
  const std::size_t pageSize =
      std::clamp<std::size_t>(request.pageSize, 1, SearchRequest::maxPageSize);
  const std::vector<std::wstring>& terms = query.foldedTerms();
  std::vector<std::string> utf8Terms;
  for (const std::wstring& term : terms) {
    utf8Terms.emplace_back();
    Utf8::append(utf8Terms.back(), term);
  }

  std::unordered_set<wxString> scopeThreads;  // "board id/key" of the scope's threads
  std::int64_t scopeBoard = 0;
  if (request.scope.kind == SearchScope::Kind::board) {
    const std::optional<std::int64_t> id = catalogue.boardId(request.scope.board);
    // A board the catalogue does not know has no titles to find: the search succeeds with nothing
    // added to the page.
    if (!id) return true;
    scopeBoard = *id;
  } else if (request.scope.kind == SearchScope::Kind::threads) {
    for (const ThreadAddress& address : request.scope.threads) {
      // Threads of unknown boards are left out. If none remain the set is empty, and admits() then
      // refuses every row rather than admitting all.
      if (const auto id = catalogue.boardId(address.board())) {
        scopeThreads.insert(wxString::Format("%lld/", static_cast<long long>(*id)) +
                            address.threadKey());
      }
    }
  }
  auto admits = [&](std::int64_t board, const wxString& key) {
    switch (request.scope.kind) {
      case SearchScope::Kind::allBoards:
        return true;
      case SearchScope::Kind::board:
        return board == scopeBoard;
      case SearchScope::Kind::threads:
        return scopeThreads.count(wxString::Format("%lld/", static_cast<long long>(board)) + key) >
               0;
    }
    return false;
  };

  // By board and key; each thread once, with its list's title when its
  // list names it.
  std::map<std::pair<std::int64_t, wxString>, Found> found;
  // Runs one of the two queries and merges its rows into found; false means cancelled. The columns
  // must come in the order board, key, title, and also messages when listed is true.
  auto readMatches = [&](const char* head, bool listed) {
    const auto statement = connection.createStatement(titleQuery(head, utf8Terms.size()).c_str());
    for (std::size_t i = 0; i < utf8Terms.size(); ++i) {
      statement->setText(static_cast<int>(i + 1), utf8Terms[i]);
    }
    const auto cursor = statement->executeQuery();
    std::size_t rows = 0;
    while (cursor->nextOrThrow()) {
      // Rows are counted before the scope check, so a narrow scope that skips nearly all of them
      // still notices a cancel every 4096 rows.
      if (++rows % 4096 == 0 && request.cancel != nullptr && request.cancel->load()) return false;
      const std::int64_t board = cursor->getInt64(0);
      const wxString key = text(*cursor, 1);
      if (!admits(board, key)) continue;
      Found& entry = found[{board, key}];
      if (listed) {
        entry.title = text(*cursor, 2);
        entry.listedMessages = cursor->getInt64(3);
      } else {
        if (entry.title.empty()) entry.title = text(*cursor, 2);
        entry.stored = true;
      }
    }
    return true;
  };
  if (!readMatches("SELECT board, threadKey, title, messages FROM ListedThread", true) ||
      !readMatches("SELECT board, threadKey, title FROM Thread", false)) {
    return false;
  }

  std::vector<std::pair<std::pair<std::int64_t, wxString>, Found>> ordered;
  for (auto& [place, entry] : found) {
    // Drops what earlier pages showed. The position uses message 0, as does lastShown below, so
    // both compare alike.
    if (request.after && !comesAfter(place.second, place.first, 0, *request.after)) continue;
    ordered.emplace_back(place, std::move(entry));
  }
  // Greater keys come first, and equal keys go by ascending board id. This has to agree with
  // comesAfter(), or paging would skip or repeat threads.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    const int keys = IndexCatalogue::compareKeys(a.first.second, b.first.second);
    if (keys != 0) return keys > 0;
    return a.first.first < b.first.first;
  });

  const TermFinders finders(terms);
  // A stored thread whose list names it by another title is listed too.
  const auto listedCount = connection.createStatement(
      "SELECT messages FROM ListedThread WHERE board = ? AND threadKey = ?;");
  SearchPosition lastShown;
  for (auto& [place, entry] : ordered) {
    const BoardAddress* board = catalogue.board(place.first);
    if (board == nullptr) continue;
    // Tested only once a further entry with a known board turns up, so next is set only when
    // another hit exists. With a page size of 2 and three such entries, next is the position of
    // the second.
    if (page.titles.size() == pageSize) {
      page.next = lastShown;
      break;
    }
    TitleHit hit;
    hit.thread = ThreadAddress(*board, place.second);
    hit.title = entry.title;
    hit.snippet = SearchSnippet::of(entry.title.ToStdWstring(), finders);
    // An entry found only through its list may still be stored under a title that did not match,
    // so the catalogue is asked as well.
    hit.stored = entry.stored || catalogue.threadId(place.first, place.second).has_value();
    hit.listedMessages = entry.listedMessages;
    if (hit.listedMessages < 0) {
      // The one statement serves all hits and must be reset before new values are bound. Without a
      // list row the count stays -1.
      listedCount->reset();
      listedCount->setInt64(1, place.first);
      listedCount->setText(2, place.second.utf8_str().data());
      const auto cursor = listedCount->executeQuery();
      if (cursor->nextOrThrow()) hit.listedMessages = cursor->getInt64(0);
    }
    page.titles.push_back(std::move(hit));
    lastShown = SearchPosition{place.second, place.first, 0};
  }
  return true;
}

}  // namespace BBS::Search
