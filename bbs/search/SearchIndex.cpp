#include "bbs/search/SearchIndex.h"

#include <sqlite3.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "bbs/LogFolder.h"
#include "bbs/coe/DatLine.h"
#include "bbs/search/DatLines.h"
#include "bbs/search/IndexCatalogue.h"
#include "bbs/search/ListedTitles.h"
#include "bbs/search/MessageSearch.h"
#include "bbs/search/MessageText.h"
#include "bbs/search/SearchQuery.h"
#include "bbs/search/TitleSearch.h"
#include "bbs/text/Cp932.h"
#include "bbs/text/TextFold.h"
#include "bbs/text/Utf8.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteException.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

namespace {

// "KsSI" as the file's application id: the file is ours.
constexpr int applicationId = 0x4B735349;
// A title longer than this is cut, as the thread view cuts it.
constexpr std::size_t maxTitleCharacters = 1024;

// The index holds the folded text of each message, split into runs of three
// characters; only where each run occurs (not the text, nor the places
// inside a message) is kept: a search reads each candidate from its dat
// file anyway.
const char* const schema[] = {
    "CREATE TABLE Board(id INTEGER PRIMARY KEY, url TEXT NOT NULL UNIQUE, "
    "listBytes INTEGER NOT NULL DEFAULT -1, listFingerprint INTEGER NOT NULL DEFAULT 0);",
    "CREATE TABLE Thread(id INTEGER PRIMARY KEY, board INTEGER NOT NULL, threadKey TEXT NOT NULL, "
    "title TEXT NOT NULL, foldedTitle TEXT NOT NULL, storedBytes INTEGER NOT NULL, "
    "indexedBytes INTEGER NOT NULL, messages INTEGER NOT NULL, fingerprint INTEGER NOT NULL, "
    "UNIQUE(board, threadKey));",
    "CREATE TABLE Block(ordinal INTEGER PRIMARY KEY AUTOINCREMENT, thread INTEGER NOT NULL, "
    "blockIndex INTEGER NOT NULL, UNIQUE(thread, blockIndex));",
    "CREATE TABLE ListedThread(board INTEGER NOT NULL, threadKey TEXT NOT NULL, "
    "title TEXT NOT NULL, foldedTitle TEXT NOT NULL, messages INTEGER NOT NULL, "
    "PRIMARY KEY(board, threadKey)) WITHOUT ROWID;",
    "CREATE TABLE Counter(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;",
    "INSERT INTO Counter VALUES('staleMessages', 0);",
    "CREATE VIRTUAL TABLE MessageText USING fts5(text, tokenize='trigram case_sensitive 1', "
    "content='', detail=none, columnsize=0);",
};
const char* const tables[] = {"Board", "Thread", "Block", "ListedThread", "Counter",
                              "MessageText"};

std::string utf8(const wxString& text) {
  const wxScopedCharBuffer buffer = text.utf8_str();
  return std::string(buffer.data(), buffer.length());
}

std::string foldedUtf8(const wxString& text) {
  std::string out;
  Utf8::append(out, TextFold::fold(text.ToStdWstring()));
  return out;
}

wxString text(const SQLite::SQLiteCursor& cursor, int column) {
  const char* value = cursor.getString(column);
  return value == nullptr ? wxString() : wxString::FromUTF8(value);
}

std::int64_t queryNumber(SQLite::SQLiteConnection& connection, const char* sql) {
  const auto statement = connection.createStatement(sql);
  const auto cursor = statement->executeQuery();
  return cursor->nextOrThrow() ? cursor->getInt64(0) : 0;
}

std::optional<std::uint64_t> fileSize(const wxString& path) {
  const wxULongLong size = wxFileName::GetSize(path);
  if (size == wxInvalidSize) return std::nullopt;
  return size.GetValue();
}

// A thread the index can find again: its board's address reads back as the
// same board, and its keys name a stored file.
bool addressable(const ThreadAddress& thread) {
  return isServerHostName(thread.board().host()) &&
         LogFolder::isSafeBoardKey(thread.board().boardKey()) &&
         LogFolder::isSafeThreadKey(thread.threadKey());
}


// The state of a thread as its row holds it.
struct ThreadRow {
  std::int64_t id = 0;
  std::uint64_t storedBytes = 0;
  std::uint64_t indexedBytes = 0;
  std::size_t messages = 0;
  std::uint64_t fingerprint = 0;
};

}  // namespace

// A write of one operation: its own transaction, or a part of the batch
// that is open.
class SearchIndex::Transaction {
 public:
  explicit Transaction(SearchIndex& searchIndex)
      : index(searchIndex), own(!searchIndex.batchOpen) {
    if (own) index.database.execute("BEGIN IMMEDIATE;");
  }
  ~Transaction() {
    if (own && !committed && index.database.inTransaction()) {
      try {
        index.database.execute("ROLLBACK;");
      } catch (const SQLite::SQLiteException&) {
        // The failure that led here is the one to report.
      }
    }
    index.changed();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    if (own) index.database.execute("COMMIT;");
    committed = true;
  }

 private:
  SearchIndex& index;
  bool own;
  bool committed = false;
};

bool SearchIndex::isBroken(const SQLite::SQLiteException& failure) {
  const auto* query = dynamic_cast<const SQLite::QueryException*>(&failure);
  if (query == nullptr) return false;
  const int primary = query->code() & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SearchIndex::SearchIndex(const LogFolder& logFolder)
    : folder(logFolder), path(logFolder.searchIndexPath()) {
  openFile();
}

SearchIndex::~SearchIndex() = default;

void SearchIndex::openFile() {
  const wxFileName file(path);
  if (!file.GetPath().empty() && !wxFileName::DirExists(file.GetPath())) {
    wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
  database.open(utf8(path).c_str());
  try {
    // Readers then never wait for the writer, nor it for them.
    database.execute("PRAGMA journal_mode=WAL;");
    database.execute("PRAGMA synchronous=NORMAL;");
    if (queryNumber(database, "SELECT COUNT(*) FROM sqlite_master;") == 0) {
      createSchema();
      opened = Opening::created;
    } else if (!schemaMatches()) {
      reset();
      opened = Opening::rebuilt;
    } else {
      opened = Opening::existing;
    }
  } catch (const SQLite::SQLiteException& failure) {
    if (!isBroken(failure)) throw;
    reset();
    opened = Opening::rebuilt;
  }
}

bool SearchIndex::schemaMatches() {
  if (queryNumber(database, "PRAGMA application_id;") != applicationId ||
      queryNumber(database, "PRAGMA user_version;") != schemaVersion) {
    return false;
  }
  const auto statement =
      database.createStatement("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?;");
  for (const char* table : tables) {
    statement->reset();
    statement->setString(1, table);
    const auto cursor = statement->executeQuery();
    if (!cursor->nextOrThrow() || cursor->getInt64(0) != 1) return false;
  }
  return true;
}

void SearchIndex::createSchema() {
  database.execute("BEGIN IMMEDIATE;");
  try {
    for (const char* sql : schema) database.execute(sql);
    database.execute(("PRAGMA application_id=" + std::to_string(applicationId) + ";").c_str());
    database.execute(("PRAGMA user_version=" + std::to_string(schemaVersion) + ";").c_str());
    database.execute("COMMIT;");
  } catch (const SQLite::SQLiteException&) {
    if (database.inTransaction()) database.execute("ROLLBACK;");
    throw;
  }
  changed();
}

void SearchIndex::reset() {
  cachedCatalogue.reset();
  try {
    database.resetDatabase();
  } catch (const SQLite::SQLiteException&) {
    // A file SQLite cannot read as a database at all is made anew.
    database.close();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::remove((utf8(path) + suffix).c_str());
    }
    database.open(utf8(path).c_str());
  }
  database.execute("PRAGMA journal_mode=WAL;");
  database.execute("PRAGMA synchronous=NORMAL;");
  createSchema();
}

void SearchIndex::changed() { ++ownChanges; }

std::int64_t SearchIndex::boardId(const BoardAddress& board, bool create) {
  const std::string url = utf8(board.url());
  {
    const auto select = database.createStatement("SELECT id FROM Board WHERE url = ?;");
    select->setText(1, url);
    const auto cursor = select->executeQuery();
    if (cursor->nextOrThrow()) return cursor->getInt64(0);
  }
  if (!create) return 0;
  const auto insert = database.createStatement("INSERT INTO Board(url) VALUES(?);");
  insert->setText(1, url);
  insert->executeUpdate();
  return database.lastInsertRowId();
}

namespace {

std::optional<ThreadRow> readThreadRow(SQLite::SQLiteConnection& database, std::int64_t board,
                                       const wxString& threadKey) {
  const auto select = database.createStatement(
      "SELECT id, storedBytes, indexedBytes, messages, fingerprint FROM Thread "
      "WHERE board = ? AND threadKey = ?;");
  select->setInt64(1, board);
  select->setText(2, utf8(threadKey));
  const auto cursor = select->executeQuery();
  if (!cursor->nextOrThrow()) return std::nullopt;
  ThreadRow row;
  row.id = cursor->getInt64(0);
  row.storedBytes = static_cast<std::uint64_t>(cursor->getInt64(1));
  row.indexedBytes = static_cast<std::uint64_t>(cursor->getInt64(2));
  row.messages = static_cast<std::size_t>(cursor->getInt64(3));
  row.fingerprint = static_cast<std::uint64_t>(cursor->getInt64(4));
  return row;
}

void dropBlocks(SQLite::SQLiteConnection& database, const ThreadRow& row) {
  const auto stale = database.createStatement(
      "UPDATE Counter SET value = value + ? WHERE name = 'staleMessages';");
  stale->setInt64(1, static_cast<std::int64_t>(row.messages));
  stale->executeUpdate();
  const auto drop = database.createStatement("DELETE FROM Block WHERE thread = ?;");
  drop->setInt64(1, row.id);
  drop->executeUpdate();
}

}  // namespace

IndexOutcome SearchIndex::updateThread(const ThreadAddress& thread) {
  if (!addressable(thread)) return {IndexOutcome::Status::refused, false, 0};
  const wxString datPath = folder.datPath(thread.board().boardKey(), thread.threadKey());
  const std::optional<std::uint64_t> size = fileSize(datPath);
  if (!size) return {IndexOutcome::Status::unreadable, false, 0};
  const std::int64_t board = boardId(thread.board(), false);
  const std::optional<ThreadRow> row =
      board != 0 ? readThreadRow(database, board, thread.threadKey()) : std::nullopt;
  if (!row) return indexFrom(thread, 1, false);
  const bool grewOnly = *size >= row->indexedBytes &&
                        DatLines::fingerprint(datPath, row->indexedBytes) == row->fingerprint;
  if (grewOnly && *size == row->storedBytes) return {IndexOutcome::Status::unchanged, false, 0};
  return grewOnly ? indexFrom(thread, row->messages + 1, false) : indexFrom(thread, 1, true);
}

IndexOutcome SearchIndex::indexThread(const ThreadAddress& thread, std::size_t fromMessage) {
  return indexFrom(thread, std::max<std::size_t>(fromMessage, 1), fromMessage <= 1);
}

IndexOutcome SearchIndex::reindexThread(const ThreadAddress& thread) {
  return indexFrom(thread, 1, true);
}

IndexOutcome SearchIndex::indexFrom(const ThreadAddress& thread, std::size_t fromMessage,
                                    bool anew) {
  if (!addressable(thread)) return {IndexOutcome::Status::refused, false, 0};
  const wxString datPath = folder.datPath(thread.board().boardKey(), thread.threadKey());
  Transaction transaction(*this);
  const std::int64_t existingBoard = boardId(thread.board(), false);
  std::optional<ThreadRow> row =
      existingBoard != 0 ? readThreadRow(database, existingBoard, thread.threadKey())
                         : std::nullopt;

  // Where to read from: after what is indexed, when the file still begins
  // with it; otherwise from the start, skipping the messages before
  // fromMessage unless the thread is indexed anew.
  std::size_t firstNumber = 1;
  std::uint64_t offset = 0;
  if (row && !anew) {
    fromMessage = std::min(fromMessage, row->messages + 1);
    if (fromMessage == row->messages + 1 && row->indexedBytes > 0) {
      if (DatLines::fingerprint(datPath, row->indexedBytes) == row->fingerprint) {
        firstNumber = row->messages + 1;
        offset = row->indexedBytes;
      } else {
        anew = true;  // the file was rewritten since
      }
    }
  }
  if (!row || anew) fromMessage = 1;
  anew = anew && row.has_value();

  DatLines lines;
  if (!lines.read(datPath, offset)) return {IndexOutcome::Status::unreadable, false, 0};

  const std::int64_t board = existingBoard != 0 ? existingBoard : boardId(thread.board(), true);
  if (!row) {
    const auto insert = database.createStatement(
        "INSERT INTO Thread(board, threadKey, title, foldedTitle, storedBytes, indexedBytes, "
        "messages, fingerprint) VALUES(?, ?, '', '', 0, 0, 0, 0);");
    insert->setInt64(1, board);
    insert->setText(2, utf8(thread.threadKey()));
    insert->executeUpdate();
    row = ThreadRow();
    row->id = database.lastInsertRowId();
  } else if (anew && row->messages + row->indexedBytes > 0) {
    dropBlocks(database, *row);
  }
  if (anew) {
    row->indexedBytes = 0;
    row->messages = 0;
  }

  // The thread's blocks, made as its messages reach them.
  std::unordered_map<std::int64_t, std::int64_t> ordinals;
  {
    const auto select = database.createStatement("SELECT blockIndex, ordinal FROM Block WHERE thread = ?;");
    select->setInt64(1, row->id);
    const auto cursor = select->executeQuery();
    while (cursor->nextOrThrow()) ordinals[cursor->getInt64(0)] = cursor->getInt64(1);
  }
  const auto insertBlock =
      database.createStatement("INSERT INTO Block(thread, blockIndex) VALUES(?, ?);");
  const auto insertText =
      database.createStatement("INSERT INTO MessageText(rowid, text) VALUES(?, ?);");
  auto ordinalFor = [&](std::size_t message) {
    const std::int64_t blockIndex = IndexCatalogue::blockIndexOf(message);
    const auto found = ordinals.find(blockIndex);
    if (found != ordinals.end()) return found->second;
    insertBlock->reset();
    insertBlock->setInt64(1, row->id);
    insertBlock->setInt64(2, blockIndex);
    insertBlock->executeUpdate();
    return ordinals[blockIndex] = database.lastInsertRowId();
  };

  std::optional<wxString> title;
  std::wstring decoded;
  std::string indexText;
  Coe::DatLine fields;
  MessageText message;
  std::size_t added = 0;
  std::uint64_t indexedBytes = row->indexedBytes;
  std::size_t messages = row->messages;
  for (std::size_t i = 0; i < lines.count(); ++i) {
    const std::size_t number = firstNumber + i;
    if (number > maxMessagesPerThread) break;
    if (number >= fromMessage) {
      const std::string_view bytes = lines.line(i);
      decoded.clear();
      Cp932::appendDecoded(bytes.data(), bytes.size(), decoded);
      if (number == 1) {
        const std::wstring_view shown =
            Coe::DatLine::titleOf(decoded).substr(0, maxTitleCharacters);
        title = wxString(shown.data(), shown.size());
      }
      fields.split(decoded);
      message.read(fields);
      indexText.clear();
      // Text of fewer than three characters holds no run to be found by.
      if (message.appendIndexText(indexText) >= SearchQuery::shortestIndexedTerm) {
        insertText->reset();
        insertText->setInt64(1, IndexCatalogue::rowidOf(ordinalFor(number), number));
        insertText->setText(2, indexText);
        insertText->executeUpdate();
        ++added;
      }
    }
    // A line that appending could still change is read again next time.
    if (lines.settled(i)) {
      indexedBytes = lines.endOf(i);
      messages = number;
    }
  }

  const std::optional<std::uint64_t> fingerprint = DatLines::fingerprint(datPath, indexedBytes);
  const auto update = database.createStatement(
      "UPDATE Thread SET storedBytes = ?, indexedBytes = ?, messages = ?, fingerprint = ?, "
      "title = coalesce(?, title), foldedTitle = coalesce(?, foldedTitle) WHERE id = ?;");
  update->setInt64(1, static_cast<std::int64_t>(lines.fileSize()));
  update->setInt64(2, static_cast<std::int64_t>(indexedBytes));
  update->setInt64(3, static_cast<std::int64_t>(messages));
  update->setInt64(4, static_cast<std::int64_t>(fingerprint.value_or(0)));
  if (title) {
    update->setText(5, utf8(*title));
    update->setText(6, foldedUtf8(*title));
  }
  update->setInt64(7, row->id);
  update->executeUpdate();
  transaction.commit();
  return {added > 0 ? IndexOutcome::Status::indexed : IndexOutcome::Status::unchanged, anew, added};
}

void SearchIndex::removeThread(const ThreadAddress& thread) {
  Transaction transaction(*this);
  const std::int64_t board = boardId(thread.board(), false);
  const std::optional<ThreadRow> row =
      board != 0 ? readThreadRow(database, board, thread.threadKey()) : std::nullopt;
  if (!row) return;
  dropBlocks(database, *row);
  const auto drop = database.createStatement("DELETE FROM Thread WHERE id = ?;");
  drop->setInt64(1, row->id);
  drop->executeUpdate();
  transaction.commit();
}

void SearchIndex::indexThreadList(const BoardAddress& board) {
  if (!isServerHostName(board.host()) || !LogFolder::isSafeBoardKey(board.boardKey())) return;
  const wxString listPath = folder.subjectPath(board.boardKey());
  const std::optional<std::vector<ListedTitle>> titles = readListedTitles(listPath);
  // -1: no list is stored.
  std::int64_t listBytes = -1;
  std::uint64_t listFingerprint = 0;
  if (titles) {
    if (const std::optional<std::uint64_t> size = fileSize(listPath)) {
      listBytes = static_cast<std::int64_t>(*size);
      listFingerprint = DatLines::fingerprint(listPath, *size).value_or(0);
    }
  }
  Transaction transaction(*this);
  const std::int64_t id = boardId(board, true);
  const auto drop = database.createStatement("DELETE FROM ListedThread WHERE board = ?;");
  drop->setInt64(1, id);
  drop->executeUpdate();
  if (titles) {
    const auto insert = database.createStatement(
        "INSERT OR REPLACE INTO ListedThread(board, threadKey, title, foldedTitle, messages) "
        "VALUES(?, ?, ?, ?, ?);");
    for (const ListedTitle& listed : *titles) {
      insert->reset();
      insert->setInt64(1, id);
      insert->setText(2, utf8(listed.key));
      insert->setText(3, utf8(listed.title));
      insert->setText(4, foldedUtf8(listed.title));
      insert->setInt64(5, listed.messages);
      insert->executeUpdate();
    }
  }
  const auto update = database.createStatement(
      "UPDATE Board SET listBytes = ?, listFingerprint = ? WHERE id = ?;");
  update->setInt64(1, listBytes);
  update->setInt64(2, static_cast<std::int64_t>(listFingerprint));
  update->setInt64(3, id);
  update->executeUpdate();
  transaction.commit();
}

bool SearchIndex::threadListPending(const BoardAddress& board) {
  if (!LogFolder::isSafeBoardKey(board.boardKey())) return false;
  const wxString listPath = folder.subjectPath(board.boardKey());
  const std::optional<std::uint64_t> size = fileSize(listPath);
  const auto select =
      database.createStatement("SELECT listBytes, listFingerprint FROM Board WHERE url = ?;");
  select->setText(1, utf8(board.url()));
  const auto cursor = select->executeQuery();
  if (!cursor->nextOrThrow()) return size.has_value();
  const std::int64_t listBytes = cursor->getInt64(0);
  if (!size) return listBytes >= 0;
  return listBytes != static_cast<std::int64_t>(*size) ||
         static_cast<std::uint64_t>(cursor->getInt64(1)) !=
             DatLines::fingerprint(listPath, *size).value_or(0);
}

std::vector<PendingThread> SearchIndex::pendingThreads(
    const std::vector<ThreadAddress>& candidates) {
  // Every known thread's stored size, board by board as they come.
  std::unordered_map<BoardAddress, std::unordered_map<wxString, std::uint64_t>> known;
  const auto select = database.createStatement(
      "SELECT threadKey, storedBytes FROM Thread WHERE board = (SELECT id FROM Board WHERE url = ?);");
  std::vector<PendingThread> pending;
  for (const ThreadAddress& thread : candidates) {
    if (!addressable(thread)) continue;
    auto board = known.find(thread.board());
    if (board == known.end()) {
      board = known.emplace(thread.board(), std::unordered_map<wxString, std::uint64_t>()).first;
      select->reset();
      select->setText(1, utf8(thread.board().url()));
      const auto cursor = select->executeQuery();
      while (cursor->nextOrThrow()) {
        board->second[text(*cursor, 0)] = static_cast<std::uint64_t>(cursor->getInt64(1));
      }
    }
    const std::optional<std::uint64_t> size = fileSize(folder.datPath(thread.board().boardKey(), thread.threadKey()));
    if (!size) continue;
    const auto found = board->second.find(thread.threadKey());
    if (found == board->second.end()) {
      pending.push_back({thread, false});
    } else if (found->second != *size) {
      pending.push_back({thread, true});
    }
  }
  std::stable_sort(pending.begin(), pending.end(), [](const PendingThread& a, const PendingThread& b) {
    return IndexCatalogue::compareKeys(a.thread.threadKey(), b.thread.threadKey()) < 0;
  });
  return pending;
}

std::optional<IndexedThread> SearchIndex::indexedThread(const ThreadAddress& thread) {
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
  select->setText(1, utf8(board.url()));
  const auto cursor = select->executeQuery();
  while (cursor->nextOrThrow()) {
    IndexedThread indexed;
    indexed.thread = ThreadAddress(board, text(*cursor, 0));
    indexed.title = text(*cursor, 1);
    indexed.storedBytes = static_cast<std::uint64_t>(cursor->getInt64(2));
    indexed.indexedBytes = static_cast<std::uint64_t>(cursor->getInt64(3));
    indexed.messages = static_cast<std::size_t>(cursor->getInt64(4));
    threads.push_back(std::move(indexed));
  }
  return threads;
}

IndexStats SearchIndex::stats() {
  IndexStats stats;
  stats.boards = static_cast<std::size_t>(queryNumber(database, "SELECT COUNT(*) FROM Board;"));
  stats.threads = static_cast<std::size_t>(queryNumber(database, "SELECT COUNT(*) FROM Thread;"));
  stats.messages = static_cast<std::size_t>(
      queryNumber(database, "SELECT coalesce(SUM(messages), 0) FROM Thread;"));
  stats.staleMessages = static_cast<std::size_t>(
      queryNumber(database, "SELECT value FROM Counter WHERE name = 'staleMessages';"));
  stats.listedThreads =
      static_cast<std::size_t>(queryNumber(database, "SELECT COUNT(*) FROM ListedThread;"));
  return stats;
}

SearchIndex::Batch::Batch(SearchIndex& searchIndex) : index(searchIndex) {
  index.database.execute("BEGIN IMMEDIATE;");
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
  index.changed();
}

void SearchIndex::Batch::commit() {
  open = false;
  index.batchOpen = false;
  index.changed();
  index.database.execute("COMMIT;");
}

void SearchIndex::optimize() {
  database.execute("INSERT INTO MessageText(MessageText) VALUES('optimize');");
  changed();
}

IndexCatalogue& SearchIndex::catalogue() {
  // Other connections' writes show in data_version, this one's in ownChanges.
  const std::uint64_t version =
      static_cast<std::uint64_t>(queryNumber(database, "PRAGMA data_version;"));
  if (!cachedCatalogue || version != catalogueVersion || ownChanges != catalogueChanges) {
    cachedCatalogue = std::make_unique<IndexCatalogue>(database);
    catalogueVersion = version;
    catalogueChanges = ownChanges;
  }
  return *cachedCatalogue;
}

SearchPage SearchIndex::search(const SearchRequest& request) {
  SearchPage page;
  const SearchQuery query = SearchQuery::parse(request.text.ToStdWstring());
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
    page.next.reset();
  }
  return page;
}

}  // namespace BBS::Search
