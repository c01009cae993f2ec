/*
 * Turns a query into one page of message hits in two stages. The full-text index first gives the
 * rowids that may match; these are grouped into runs by block, narrowed to the scope and sorted
 * into result order. The runs are then walked from their highest message down, and a candidate is
 * checked against its line in the dat file before it becomes a hit. The walk stops at the first
 * hit beyond a full page, which leaves the files of later runs unread.
 */
#include "bbs/search/MessageSearch.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "bbs/LogFolder.h"
#include "bbs/coe/DatLine.h"
#include "bbs/coe/MessageFilter.h"
#include "bbs/search/DatLines.h"
#include "bbs/search/IndexCatalogue.h"
#include "bbs/search/MessageText.h"
#include "bbs/search/ResultOrder.h"
#include "bbs/search/SearchQuery.h"
#include "bbs/search/SearchPage.h"
#include "bbs/search/SearchRequest.h"
#include "bbs/search/TermFinders.h"
#include "bbs/text/Cp932.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

namespace {

bool cancelled(const SearchRequest& request) {
  // Relaxed order is enough, as the flag guards no other data; a request may at most be seen a
  // little late.
  return request.cancel != nullptr && request.cancel->load(std::memory_order_relaxed);
}

// The entries of one block, a stretch of the rowids found.
struct Run {
  // Both pointers lead into the catalogue, which must outlive the run. The entries are
  // rowids[begin] up to but not including rowids[end].
  const IndexCatalogue::Block* block;
  const IndexCatalogue::Thread* thread;
  std::size_t begin;
  std::size_t end;
};

// Which threads a scope lets through.
class ScopeFilter {
 public:
  ScopeFilter(const SearchScope& scope, const IndexCatalogue& catalogue) : kind(scope.kind) {
    if (kind == SearchScope::Kind::board) {
      board = catalogue.boardId(scope.board).value_or(0);
    } else if (kind == SearchScope::Kind::threads) {
      for (const ThreadAddress& address : scope.threads) {
        const std::optional<std::int64_t> boardId = catalogue.boardId(address.board());
        // An address the catalogue does not know is skipped, so a scope of unknown threads alone
        // lets nothing through.
        if (!boardId) continue;
        if (const auto id = catalogue.threadId(*boardId, address.threadKey())) threads.insert(*id);
      }
    }
  }

  bool admits(std::int64_t threadId, const IndexCatalogue::Thread& thread) const {
    switch (kind) {
      case SearchScope::Kind::allBoards:
        return true;
      case SearchScope::Kind::board:
        return thread.board == board;
      case SearchScope::Kind::threads:
        return threads.count(threadId) > 0;
    }
    return false;
  }

 private:
  SearchScope::Kind kind;
  std::int64_t board = 0;
  std::unordered_set<std::int64_t> threads;
};

// The stored file of the thread read last: a thread's messages come
// together, so each file is read once per search.
class ThreadFiles {
 public:
  explicit ThreadFiles(const LogFolder& logFolder) : folder(logFolder) {}

  // Gives the thread's lines, or null when its keys or file cannot be used. A failure is
  // remembered like a success, so further runs of the same thread do not try the file again. The
  // pointer leads to one shared object, whose content is replaced when another thread is asked
  // for.
  const DatLines* lines(std::int64_t threadId, const BoardAddress& board, const wxString& key) {
    if (threadId != loaded) {
      loaded = threadId;
      readable = LogFolder::isSafeBoardKey(board.boardKey()) && LogFolder::isSafeThreadKey(key) &&
                 file.read(folder.datPath(board.boardKey(), key));
    }
    return readable ? &file : nullptr;
  }

 private:
  const LogFolder& folder;
  DatLines file;
  std::int64_t loaded = -1;
  bool readable = false;
};

wxString toString(std::wstring_view text) { return wxString(text.data(), text.size()); }

}  // namespace

MessageSearch::MessageSearch(SQLite::SQLiteConnection& database,
                             const IndexCatalogue& indexCatalogue, const LogFolder& logFolder)
    : connection(database), catalogue(indexCatalogue), folder(logFolder) {}

bool MessageSearch::run(const SearchQuery& query, const SearchRequest& request,
                        SearchPage& page) {
  // A page size of 0 becomes 1, so a page has room for a hit, and one above maxPageSize is cut to
  // it.
  const std::size_t pageSize =
      std::clamp<std::size_t>(request.pageSize, 1, SearchRequest::maxPageSize);
  const ScopeFilter scope(request.scope, catalogue);

  std::vector<std::int64_t> rowids;
  {
    const auto statement = connection.createStatement(
        "SELECT rowid FROM MessageText WHERE MessageText MATCH ? ORDER BY rowid;");
    statement->setText(1, query.matchExpression());
    const auto cursor = statement->executeQuery();
    while (cursor->nextOrThrow()) {
      rowids.push_back(cursor->getInt64(0));
      // The cancel flag is looked at once in 65536 rows, which keeps the check cheap while a very
      // common term is read.
      if (rowids.size() % 65536 == 0 && cancelled(request)) return false;
    }
  }

  // The entries come by rowid; blocks are put in the order of results.
  std::vector<Run> runs;
  // Neighbours with the same ordinal form one run, which relies on the query's ORDER BY rowid.
  // With ordinals 3, 3, 3, 5 the runs are 0 to 3 and 3 to 4, the end not included.
  for (std::size_t at = 0; at < rowids.size();) {
    const std::int64_t ordinal = IndexCatalogue::ordinalOf(rowids[at]);
    std::size_t end = at + 1;
    while (end < rowids.size() && IndexCatalogue::ordinalOf(rowids[end]) == ordinal) ++end;
    const IndexCatalogue::Block* block = catalogue.block(ordinal);
    const IndexCatalogue::Thread* thread = block ? catalogue.thread(block->thread) : nullptr;
    // Entries whose block or thread the catalogue does not hold are dropped here, before any file
    // is read.
    if (thread != nullptr && scope.admits(block->thread, *thread)) {
      runs.push_back({block, thread, at, end});
    }
    at = end;
  }
  // This order must agree with comesAfter(), or a following page would skip or repeat hits: higher
  // key first, then lower board id, then higher block index.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    const int keys = IndexCatalogue::compareKeys(a.thread->key, b.thread->key);
    if (keys != 0) return keys > 0;
    if (a.thread->board != b.thread->board) return a.thread->board < b.thread->board;
    return a.block->blockIndex > b.block->blockIndex;
  });

  const TermFinders terms(query.foldedTerms());
  ThreadFiles files(folder);
  Coe::DatLine fields;
  MessageText text;
  std::wstring decoded;
  std::vector<std::wstring_view> folded(3);
  SearchPosition lastShown;
  for (const Run& run : runs) {
    if (cancelled(request)) return false;
    const BoardAddress* board = catalogue.board(run.thread->board);
    if (board == nullptr) continue;
    // Counts down without passing below zero: for begin 4 and end 7 it visits 6, 5 and 4, the
    // newest message first.
    for (std::size_t at = run.end; at-- > run.begin;) {
      const std::size_t message = IndexCatalogue::messageOf(*run.block, rowids[at]);
      // Hits of earlier pages are passed over by position alone, before their file is read.
      if (request.after && !comesAfter(run.thread->key, run.thread->board,
                                       static_cast<std::int64_t>(message), *request.after)) {
        continue;
      }
      const DatLines* lines = files.lines(run.block->thread, *board, run.thread->key);
      if (lines == nullptr) break;
      // Message numbers start at 1 and lines at 0. The file may hold fewer lines now than when it
      // was indexed.
      if (message == 0 || message > lines->count()) continue;
      const std::string_view bytes = lines->line(message - 1);
      decoded.clear();
      Cp932::appendDecoded(bytes.data(), bytes.size(), decoded);
      fields.split(decoded);
      text.read(fields);
      const std::vector<std::wstring>& foldedTexts = text.folded();
      // The views point into text and are set again for each message, as the next read() and
      // folded() replace what they show.
      for (std::size_t i = 0; i < 3; ++i) folded[i] = foldedTexts[i];
      if (!terms.eachInOneOf(folded)) continue;
      if (request.filter != nullptr && fields.hasFields() &&
          request.filter->hides(fields.name(), fields.mail(), fields.date(), fields.body())) {
        continue;
      }
      // Tested after the terms and the filter, so next is set only when a further hit can really
      // be shown. With a page size of 20, the 21st hit sets next to the position of the 20th; with
      // exactly 20 hits the loops run out and next stays unset.
      if (page.messages.size() == pageSize) {
        // One more is there: the next page starts after the last one shown.
        page.next = lastShown;
        return true;
      }
      MessageHit hit;
      hit.thread = ThreadAddress(*board, run.thread->key);
      hit.threadTitle = run.thread->title;
      hit.message = message;
      hit.date = toString(text.date());
      hit.name = toString(text.name());
      // The snippet comes from the body if a term occurs there, else from the date, else from the
      // name. The test uses the folded text, the snippet the unfolded one.
      const std::wstring* snippetText = &text.body();
      if (!terms.anyIn(folded[2])) snippetText = terms.anyIn(folded[1]) ? &text.date() : &text.name();
      hit.snippet = SearchSnippet::of(*snippetText, terms);
      page.messages.push_back(std::move(hit));
      lastShown = SearchPosition{run.thread->key, run.thread->board,
                                 static_cast<std::int64_t>(message)};
    }
  }
  return true;
}

}  // namespace BBS::Search
