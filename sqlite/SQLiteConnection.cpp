#include "sqlite/SQLiteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

#include "sqlite/SQLiteException.h"

namespace SQLite {

void SQLiteConnection::Closer::operator()(sqlite3* connection) const {
  // The _v2 form also releases the handle when a statement outlives it, as
  // soon as that statement is finalised.
  sqlite3_close_v2(connection);
}

SQLiteConnection::SQLiteConnection() = default;

SQLiteConnection::~SQLiteConnection() = default;

void SQLiteConnection::open(const char* utf8Path, std::chrono::milliseconds busyTimeout) {
  handle.reset();
  sqlite3* opened = nullptr;
  // A new file is the user's alone, as every file of the reader's; SQLite
  // gives its journals the rights of the file.
  const std::string path(utf8Path);
  if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
    const int made = ::open(utf8Path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (made >= 0) ::close(made);
  }
  const int result = sqlite3_open(utf8Path, &opened);
  // SQLite hands back a handle even when opening fails, to carry its message.
  handle.reset(opened);
  if (result != SQLITE_OK) {
    throw ConnectionException(
        std::string("SQLiteConnection::open() : ") +
        (opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(result)));
  }
  sqlite3_busy_timeout(opened, static_cast<int>(busyTimeout.count()));
}

void SQLiteConnection::close() { handle.reset(); }

std::unique_ptr<SQLiteStatement> SQLiteConnection::createStatement(const char* utf8Sql) {
  sqlite3_stmt* prepared = nullptr;
  // The _v2 form prepares the statement again when another connection has
  // changed the schema since, instead of failing the step.
  const int result = sqlite3_prepare_v2(handle.get(), utf8Sql, -1, &prepared, nullptr);
  SQLiteStatement::Handle owned(prepared);
  if (result != SQLITE_OK) {
    // A connection never opened has no handle, and SQLite's message for a
    // null handle ("out of memory") would mislead.
    throw QueryException(std::string("SQLiteConnection::createStatement() : ") +
                             (handle ? sqlite3_errmsg(handle.get()) : sqlite3_errstr(result)),
                         result);
  }
  return std::make_unique<SQLiteStatement>(utf8Sql, std::move(owned), handle.get());
}

void SQLiteConnection::execute(const char* utf8Sql) { createStatement(utf8Sql)->executeUpdate(); }

bool SQLiteConnection::inTransaction() const {
  return handle && sqlite3_get_autocommit(handle.get()) == 0;
}

std::int64_t SQLiteConnection::lastInsertRowId() const {
  return handle ? sqlite3_last_insert_rowid(handle.get()) : 0;
}

void SQLiteConnection::resetDatabase() {
  // SQLite's own way of emptying a database, which works where the file's
  // pages no longer make sense to it: the flag lets VACUUM start afresh.
  sqlite3_db_config(handle.get(), SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
  try {
    execute("VACUUM;");
  } catch (const QueryException&) {
    sqlite3_db_config(handle.get(), SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    throw;
  }
  sqlite3_db_config(handle.get(), SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
}

}  // namespace SQLite
