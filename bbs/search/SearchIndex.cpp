/*
 * Keeps the index file in step with the stored dat files and answers searches from it. Writing a
 * thread or a thread list goes through a Transaction, which opens a database transaction or joins
 * the open Batch, while ThreadWriter or ThreadListWriter does the work. Changes made here count up
 * ownChanges, by which catalogue() knows that its cached picture of the file is out of date. A
 * search parses the query, takes the catalogue and hands both to TitleSearch or MessageSearch.
 */
#include "bbs/search/SearchIndex.h"

#include <algorithm>
#include <unordered_map>

#include "bbs/LogFolder.h"
#include "bbs/search/DatLines.h"
#include "bbs/search/IndexCatalogue.h"
#include "bbs/search/IndexSchema.h"
#include "bbs/search/IndexSql.h"
#include "bbs/search/MessageSearch.h"
#include "bbs/search/SearchQuery.h"
#include "bbs/search/ThreadListWriter.h"
#include "bbs/search/ThreadWriter.h"
#include "bbs/search/TitleSearch.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteException.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

// A write of one operation: its own transaction, or a part of the batch
// that is open.
class SearchIndex::Transaction {
 public:
  explicit Transaction(SearchIndex& searchIndex)
      : index(searchIndex), own(!searchIndex.batchOpen) {
    // IMMEDIATE takes SQLite's write lock at once, so a rival writer is met here and not halfway
    // through the work.
    if (own) index.database.execute("BEGIN IMMEDIATE;");
  }
  ~Transaction() {
    // SQLite ends a transaction by itself after some failures, such as a full disk, and a ROLLBACK
    // would then fail; hence the question to the connection. Inside a batch nothing is sent, as
    // the batch decides what is kept.
    if (own && !committed && index.database.inTransaction()) {
      try {
        index.database.execute("ROLLBACK;");
      } catch (const SQLite::SQLiteException&) {
        // The failure that led here is the one to report.
      }
    }
    // Counted whether the write was kept or not: a needless reload of the catalogue is harmless, a
    // missed one is not.
    index.changed();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    if (own) index.database.execute("COMMIT;");
    // Set after COMMIT has succeeded; if that throws, the destructor still rolls back.
    committed = true;
  }

 private:
  SearchIndex& index;
  bool own;
  bool committed = false;
};

// Relies on the order in which the members are declared: database is constructed before opened,
// whose initializer uses it and path.
SearchIndex::SearchIndex(const LogFolder& logFolder)
    : folder(logFolder),
      path(logFolder.searchIndexPath()),
      opened(IndexSchema::open(database, path)) {}

// Defined here because the header only declares IndexCatalogue, and the unique_ptr needs the whole
// type to delete it.
SearchIndex::~SearchIndex() = default;

bool SearchIndex::isBroken(const SQLite::SQLiteException& failure) {
  return IndexSchema::isBroken(failure);
}

void SearchIndex::reset() {
  // The cached catalogue describes rows that are about to go, so it is dropped even if the reset
  // then throws.
  cachedCatalogue.reset();
  IndexSchema::reset(database, path);
  changed();
}

void SearchIndex::changed() { ++ownChanges; }

IndexOutcome SearchIndex::updateThread(const ThreadAddress& thread) {
  if (!IndexSql::addressable(thread)) return {IndexOutcome::Status::refused, false, 0};
  const wxString datPath = folder.datPath(thread.board().boardKey(), thread.threadKey());
  const std::optional<std::uint64_t> size = IndexSql::fileSize(datPath);
  if (!size) return {IndexOutcome::Status::unreadable, false, 0};
  const std::optional<ThreadWriter::Row> row = ThreadWriter(database, folder).row(thread);
  if (!row) return indexFrom(thread, 1, false);
  // The file only grew if the part already indexed is still there unaltered, which the fingerprint
  // of its first indexedBytes tells. Say 900 bytes of 950 were indexed: at 950 with the same
  // fingerprint nothing is done, at 1200 the messages after the last indexed one are added, and at
  // 800, or with another fingerprint, the thread is indexed anew.
  const bool grewOnly = *size >= row->indexedBytes &&
                        DatLines::fingerprint(datPath, row->indexedBytes) == row->fingerprint;
  if (grewOnly && *size == row->storedBytes) return {IndexOutcome::Status::unchanged, false, 0};
  return grewOnly ? indexFrom(thread, row->messages + 1, false) : indexFrom(thread, 1, true);
}

IndexOutcome SearchIndex::indexThread(const ThreadAddress& thread, std::size_t fromMessage) {
  // Both 0 and 1 mean the whole thread, so either one drops the earlier entries first.
  return indexFrom(thread, std::max<std::size_t>(fromMessage, 1), fromMessage <= 1);
}

IndexOutcome SearchIndex::reindexThread(const ThreadAddress& thread) {
  return indexFrom(thread, 1, true);
}

IndexOutcome SearchIndex::indexFrom(const ThreadAddress& thread, std::size_t fromMessage,
                                    bool anew) {
  if (!IndexSql::addressable(thread)) return {IndexOutcome::Status::refused, false, 0};
  Transaction transaction(*this);
  const IndexOutcome outcome = ThreadWriter(database, folder).write(thread, fromMessage, anew);
  // An unreadable file leaves the transaction without a commit, so outside a batch whatever the
  // writer did is rolled back.
  if (outcome.status != IndexOutcome::Status::unreadable) transaction.commit();
  return outcome;
}

void SearchIndex::removeThread(const ThreadAddress& thread) {
  Transaction transaction(*this);
  if (ThreadWriter(database, folder).remove(thread)) transaction.commit();
}

void SearchIndex::indexThreadList(const BoardAddress& board) {
  if (!isServerHostName(board.host()) || !LogFolder::isSafeBoardKey(board.boardKey())) return;
  ThreadListWriter lists(database, folder);
  // The list is read before the transaction begins, so outside a batch the write lock is not held
  // while the file is read.
  const ThreadListWriter::Listing listing = lists.read(board);
  Transaction transaction(*this);
  lists.write(board, listing);
  transaction.commit();
}

bool SearchIndex::threadListPending(const BoardAddress& board) {
  return ThreadListWriter(database, folder).pending(board);
}

// Compares sizes alone and opens no dat file. A board's rows are fetched when its first candidate
// comes up and kept in known, so many candidates of one board cost one query.
std::vector<PendingThread> SearchIndex::pendingThreads(
    const std::vector<ThreadAddress>& candidates) {
  // Every known thread's stored size, board by board as they come.
  std::unordered_map<BoardAddress, std::unordered_map<wxString, std::uint64_t>> known;
  const auto select = database.createStatement(
      "SELECT threadKey, storedBytes FROM Thread WHERE board = (SELECT id FROM Board WHERE url = ?);");
  std::vector<PendingThread> pending;
  for (const ThreadAddress& thread : candidates) {
    if (!IndexSql::addressable(thread)) continue;
    auto board = known.find(thread.board());
    if (board == known.end()) {
      board = known.emplace(thread.board(), std::unordered_map<wxString, std::uint64_t>()).first;
      // SQLite takes no new binding on a statement that has been stepped until it is reset.
      select->reset();
      select->setText(1, IndexSql::utf8(thread.board().url()));
      const auto cursor = select->executeQuery();
      while (cursor->nextOrThrow()) {
        board->second[IndexSql::text(*cursor, 0)] = static_cast<std::uint64_t>(cursor->getInt64(1));
      }
    }
    const std::optional<std::uint64_t> size =
        IndexSql::fileSize(folder.datPath(thread.board().boardKey(), thread.threadKey()));
    // A candidate whose file has no readable size is left out: there is nothing to index.
    if (!size) continue;
    const auto found = board->second.find(thread.threadKey());
    if (found == board->second.end()) {
      pending.push_back({thread, false});
    } else if (found->second != *size) {
      // Any difference counts, a smaller file as much as a larger one; updateThread() later finds
      // out which case it is.
      pending.push_back({thread, true});
    }
  }
  // Lower keys come first. Equal keys, as two boards may have, keep the order of candidates.
  std::stable_sort(pending.begin(), pending.end(), [](const PendingThread& a, const PendingThread& b) {
    return IndexCatalogue::compareKeys(a.thread.threadKey(), b.thread.threadKey()) < 0;
  });
  return pending;
}

std::optional<IndexedThread> SearchIndex::indexedThread(const ThreadAddress& thread) {
  // Reads all rows of the board to find one, so indexedThreads() is the better call for many
  // threads. The list is a temporary, which is why the match can be moved out of it.
  for (IndexedThread& indexed : indexedThreads(thread.board())) {
    if (indexed.thread == thread) return std::move(indexed);
  }
  return std::nullopt;
}

std::vector<IndexedThread> SearchIndex::indexedThreads(const BoardAddress& board) {
  std::vector<IndexedThread> threads;
  const auto select = database.createStatement(
      "SELECT threadKey, title, storedBytes, indexedBytes, messages FROM Thread "
      "WHERE board = (SELECT id FROM Board WHERE url = ?) ORDER BY id;");
  select->setText(1, IndexSql::utf8(board.url()));
  const auto cursor = select->executeQuery();
  while (cursor->nextOrThrow()) {
    IndexedThread indexed;
    indexed.thread = ThreadAddress(board, IndexSql::text(*cursor, 0));
    indexed.title = IndexSql::text(*cursor, 1);
    indexed.storedBytes = static_cast<std::uint64_t>(cursor->getInt64(2));
    indexed.indexedBytes = static_cast<std::uint64_t>(cursor->getInt64(3));
    indexed.messages = static_cast<std::size_t>(cursor->getInt64(4));
    threads.push_back(std::move(indexed));
  }
  return threads;
}

IndexStats SearchIndex::stats() {
  IndexStats stats;
  stats.boards = static_cast<std::size_t>(IndexSql::queryNumber(database, "SELECT COUNT(*) FROM Board;"));
  stats.threads = static_cast<std::size_t>(IndexSql::queryNumber(database, "SELECT COUNT(*) FROM Thread;"));
  // SUM over no rows is NULL in SQL; coalesce makes it 0 for an empty index.
  stats.messages = static_cast<std::size_t>(
      IndexSql::queryNumber(database, "SELECT coalesce(SUM(messages), 0) FROM Thread;"));
  stats.staleMessages = static_cast<std::size_t>(
      IndexSql::queryNumber(database, "SELECT value FROM Counter WHERE name = 'staleMessages';"));
  stats.listedThreads =
      static_cast<std::size_t>(IndexSql::queryNumber(database, "SELECT COUNT(*) FROM ListedThread;"));
  return stats;
}

SearchIndex::Batch::Batch(SearchIndex& searchIndex) : index(searchIndex) {
  index.database.execute("BEGIN IMMEDIATE;");
  // Set after BEGIN has succeeded: if that throws, no destructor runs to clear the flag, and later
  // writes would join a batch that does not exist.
  index.batchOpen = true;
}

SearchIndex::Batch::~Batch() {
  if (!open) return;
  index.batchOpen = false;
  if (index.database.inTransaction()) {
    try {
      index.database.execute("ROLLBACK;");
    } catch (const SQLite::SQLiteException&) {
      // Nothing of the batch is kept either way.
    }
  }
  // A catalogue loaded during the batch may hold rows that are now rolled back, so it must be
  // loaded again.
  index.changed();
}

void SearchIndex::Batch::commit() {
  open = false;
  index.batchOpen = false;
  index.changed();
  index.database.execute("COMMIT;");
}

void SearchIndex::optimize() {
  // FTS5 takes an insert into the column named like the table as a command, not as text to index.
  database.execute("INSERT INTO MessageText(MessageText) VALUES('optimize');");
  changed();
}

IndexCatalogue& SearchIndex::catalogue() {
  // Other connections' writes show in data_version, this one's in ownChanges.
  const std::uint64_t version =
      static_cast<std::uint64_t>(IndexSql::queryNumber(database, "PRAGMA data_version;"));
  // SQLite's data_version stays the same for this connection's own commits, so both numbers must
  // match. The reference given out holds until a later call finds a change and replaces the
  // catalogue.
  if (!cachedCatalogue || version != catalogueVersion || ownChanges != catalogueChanges) {
    cachedCatalogue = std::make_unique<IndexCatalogue>(database);
    // The version was read before the catalogue was loaded. If another connection writes in
    // between, the older number is kept, and the next call loads again.
    catalogueVersion = version;
    catalogueChanges = ownChanges;
  }
  return *cachedCatalogue;
}

SearchPage SearchIndex::search(const SearchRequest& request) {
  SearchPage page;
  const SearchQuery query = SearchQuery::parse(request.text.ToStdWstring());
  // A refused query returns before the catalogue is loaded and carries its reason in notice.
  if (query.refused()) {
    page.status = SearchPage::Status::refused;
    page.notice = query.refusalReason();
    return page;
  }
  page.terms = query.terms();
  const IndexCatalogue& known = catalogue();
  bool finished = true;
  if (request.target == SearchRequest::Target::titles) {
    page.titlesOnly = true;
    finished = TitleSearch(database, known).run(query, request, page);
  } else if (!query.usesIndex()) {
    page.titlesOnly = true;
    page.notice = wxString::Format(
        wxString::FromUTF8("%zu 文字に満たない語だけでは本文を検索できないため、スレタイから探しました。"),
        SearchQuery::shortestIndexedTerm);
    finished = TitleSearch(database, known).run(query, request, page);
  } else {
    finished = MessageSearch(database, known, folder).run(query, request, page);
  }
  if (!finished) {
    page.status = SearchPage::Status::cancelled;
    // Hits found before the cancel stay in the page, but it offers no position to go on from.
    page.next.reset();
  }
  return page;
}

}  // namespace BBS::Search
