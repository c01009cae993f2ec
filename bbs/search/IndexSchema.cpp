/*
 * Opens the index database and sees to it that it holds the tables the index needs. An empty file
 * gets the schema, a matching one is kept, and one that does not match or that SQLite reports as
 * corrupt is emptied and built again; the returned Opening tells the caller which of these
 * happened. The journal mode is set before the tables are made, and create makes them in one
 * transaction, so that no half-made schema is left behind.
 */
#include "bbs/search/IndexSchema.h"

#include <sqlite3.h>
#include <wx/filename.h>

#include <cstdio>
#include <string>

#include "bbs/search/IndexSql.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteException.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

namespace {

// "KsSI" as the file's application id: the file is ours.
constexpr int applicationId = 0x4B735349;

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
// The names matches() looks for. It checks names only, so a changed column in schema goes
// unnoticed unless version changes too.
const char* const tables[] = {"Board", "Thread", "Block", "ListedThread", "Counter", "MessageText"};

// Must run outside a transaction, as SQLite does not switch to or from WAL inside one.
void setJournal(SQLite::SQLiteConnection& database) {
  // Readers then never wait for the writer, nor it for them.
  database.execute("PRAGMA journal_mode=WAL;");
  // With WAL, a power cut can then cost the last commits but does not corrupt the file.
  database.execute("PRAGMA synchronous=NORMAL;");
}

}  // namespace

bool IndexSchema::isBroken(const SQLite::SQLiteException& failure) {
  const auto* query = dynamic_cast<const SQLite::QueryException*>(&failure);
  if (query == nullptr) return false;
  // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xFF is 11, SQLITE_CORRUPT.
  const int primary = query->code() & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

IndexSchema::Opening IndexSchema::open(SQLite::SQLiteConnection& database, const wxString& path) {
  const wxFileName file(path);
  if (!file.GetPath().empty() && !wxFileName::DirExists(file.GetPath())) {
    wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
  // Stands before the try, so a failure to open goes to the caller and does not lead to a reset.
  database.open(IndexSql::utf8(path).c_str());
  try {
    setJournal(database);
    if (IndexSql::queryNumber(database, "SELECT COUNT(*) FROM sqlite_master;") == 0) {
      create(database);
      return Opening::created;
    }
    if (matches(database)) return Opening::existing;
    reset(database, path);
    return Opening::rebuilt;
  } catch (const SQLite::SQLiteException& failure) {
    // Other failures, such as a locked database or a full disk, say nothing against the file's
    // content, so they go to the caller and the index is kept.
    if (!isBroken(failure)) throw;
  }
  reset(database, path);
  return Opening::rebuilt;
}

bool IndexSchema::matches(SQLite::SQLiteConnection& database) {
  if (IndexSql::queryNumber(database, "PRAGMA application_id;") != applicationId ||
      IndexSql::queryNumber(database, "PRAGMA user_version;") != version) {
    return false;
  }
  const auto statement =
      database.createStatement("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?;");
  for (const char* table : tables) {
    // The query of the round before was not read to its end, and SQLite refuses to bind a value to
    // a statement that is still running.
    statement->reset();
    statement->setString(1, table);
    const auto cursor = statement->executeQuery();
    if (!cursor->nextOrThrow() || cursor->getInt64(0) != 1) return false;
  }
  return true;
}

void IndexSchema::create(SQLite::SQLiteConnection& database) {
  database.execute("BEGIN IMMEDIATE;");
  try {
    for (const char* sql : schema) database.execute(sql);
    database.execute(("PRAGMA application_id=" + std::to_string(applicationId) + ";").c_str());
    database.execute(("PRAGMA user_version=" + std::to_string(version) + ";").c_str());
    database.execute("COMMIT;");
  } catch (const SQLite::SQLiteException&) {
    // SQLite ends the transaction by itself on some errors; a ROLLBACK would then fail and its
    // exception would replace the one that tells the cause.
    if (database.inTransaction()) database.execute("ROLLBACK;");
    throw;
  }
}

void IndexSchema::reset(SQLite::SQLiteConnection& database, const wxString& path) {
  try {
    database.resetDatabase();
  } catch (const SQLite::SQLiteException&) {
    // A file SQLite cannot read as a database at all is made anew.
    database.close();
    // The empty suffix is the database file itself. The side files go with it, as they hold pages
    // of the old database and must not be met by the new one.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::remove((IndexSql::utf8(path) + suffix).c_str());
    }
    database.open(IndexSql::utf8(path).c_str());
  }
  // Needed again here: the file may be new, and synchronous belongs to the connection, which may
  // have been reopened.
  setJournal(database);
  create(database);
}

}  // namespace BBS::Search
