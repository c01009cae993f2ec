/*
 * Steps a prepared statement and reads the columns of its current row. Both ways of advancing go
 * through step(), so the row count and the end mark stay right whichever a reader uses; they
 * differ only in what they do with a failed step.
 */
#include "sqlite/SQLiteCursor.h"

#include <sqlite3.h>

#include <string>

#include "sqlite/SQLiteException.h"

namespace SQLite {

// The column count comes from the prepared statement, so it is known before the first step.
SQLiteCursor::SQLiteCursor(sqlite3* connection, sqlite3_stmt* prepared)
    : end(false),
      rows(0),
      columns(sqlite3_column_count(prepared)),
      database(connection),
      statement(prepared) {}

SQLiteCursor::~SQLiteCursor() = default;

int SQLiteCursor::step() {
  const int result = sqlite3_step(statement);
  if (result == SQLITE_ROW) ++rows;
  if (result == SQLITE_DONE) end = true;
  return result;
}

bool SQLiteCursor::next() { return step() == SQLITE_ROW; }

bool SQLiteCursor::nextOrThrow() {
  const int result = step();
  if (result == SQLITE_ROW || result == SQLITE_DONE) return result == SQLITE_ROW;
  throw QueryException(std::string("SQLiteCursor::next() : ") + sqlite3_errmsg(database), result);
}

std::int64_t SQLiteCursor::getInt64(int column) const {
  return sqlite3_column_int64(statement, column);
}

const char* SQLiteCursor::getString(int column) const {
  return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
}

}  // namespace SQLite
