/*
 * Creates the two log tables and appends rows to them over the connection the object owns.
 * Creation looks through SQLite's catalogue first and throws when the table cannot be made, while
 * insertion turns a standard exception into false and keeps its text for lastInsertError. The
 * tables must exist before a row is inserted, as insertRow does not create them.
 */
#include "sqlite/SQLMgr.h"

#include <cstring>
#include <exception>

#include "sqlite/SQLiteException.h"

namespace SQLite {

namespace {

// The text SQLite keeps in its catalogue, blanks included.
const char* const createThreadListSql =
    "CREATE TABLE ThreadListTable(name TEXT NOT NULL, hostKey TEXT NOT NULL, boardKey TEXT NOT "
    "NULL, last_mod TEXT NOT NULL, eTag TEXT NOT NULL, size TEXT NOT NULL);";
const char* const createThreadSql =
    "CREATE TABLE ThreadTable(threadId  TEXT NOT NULL, name TEXT NOT NULL,  threadKey TEXT NOT "
    "NULL, last_mod TEXT NOT NULL, eTag TEXT NOT NULL, size      TEXT NOT NULL);";
// No columns are named, so values land by position: their order in the insert methods must follow
// the CREATE texts above.
const char* const insertThreadListSql = "INSERT INTO ThreadListTable VALUES(?, ?, ?, ?, ?, ?);";
const char* const insertThreadSql = "INSERT INTO ThreadTable VALUES(?, ?, ?, ?, ?, ?);";

}  // namespace

SQLMgr::SQLMgr() = default;

SQLMgr::~SQLMgr() = default;

SQLiteConnection& SQLMgr::getConnection() { return connection; }

bool SQLMgr::tableExists(const char* utf8Name) {
  const auto statement =
      connection.createStatement("SELECT name FROM sqlite_master WHERE type='table';");
  const auto cursor = statement->executeQuery();
  while (cursor->next()) {
    const char* name = cursor->getString(0);
    if (name != nullptr && std::strcmp(name, utf8Name) == 0) return true;
  }
  return false;
}

// The name must equal the one in the CREATE text, or a second call would miss the existing table
// and fail.
void SQLMgr::createThreadListTable() { createTable("ThreadListTable", createThreadListSql); }

void SQLMgr::createThreadTable() { createTable("ThreadTable", createThreadSql); }

bool SQLMgr::insertThreadList(const wxString& name, const wxString& hostKey,
                              const wxString& boardKey, const wxString& lastMod,
                              const wxString& eTag, const wxString& size) {
  return insertRow(insertThreadListSql, {&name, &hostKey, &boardKey, &lastMod, &eTag, &size});
}

bool SQLMgr::insertThread(const wxString& threadId, const wxString& name, const wxString& threadKey,
                          const wxString& lastMod, const wxString& eTag, const wxString& size) {
  return insertRow(insertThreadSql, {&threadId, &name, &threadKey, &lastMod, &eTag, &size});
}

void SQLMgr::createTable(const char* name, const char* createSql) {
  if (tableExists(name)) return;
  try {
    connection.createStatement(createSql)->executeUpdate();
  } catch (const QueryException&) {
    // Another download into the same board may have created the table between
    // the look and the CREATE; that is not a failure.
    if (tableExists(name)) return;
    // Still no table of this exact name, so the failure is real.
    throw;
  }
}

bool SQLMgr::insertRow(const char* insertSql, const wxString* const (&values)[6]) {
  // Cleared first, so that an earlier failure's text does not outlast a successful insertion.
  insertError.clear();
  try {
    const auto statement = connection.createStatement(insertSql);
    // SQLite numbers parameters from 1, so the six values go to 1 through 6.
    int index = 1;
    for (const wxString* value : values) statement->setString(index++, value->utf8_str().data());
    statement->executeUpdate();
    return true;
  } catch (const std::exception& failure) {
    insertError = failure.what();
    return false;
  }
}

}  // namespace SQLite
