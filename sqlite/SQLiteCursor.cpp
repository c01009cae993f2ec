#include "sqlite/SQLiteCursor.h"

#include <sqlite3.h>

namespace SQLite {

SQLiteCursor::SQLiteCursor(sqlite3* database, sqlite3_stmt* statement)
    : end(false),
      rows(0),
      columns(sqlite3_column_count(statement)),
      database(database),
      statement(statement) {}

SQLiteCursor::~SQLiteCursor() = default;

bool SQLiteCursor::next() {
  switch (sqlite3_step(statement)) {
    case SQLITE_ROW:
      ++rows;
      return true;
    case SQLITE_DONE:
      end = true;
      return false;
    default:
      return false;
  }
}

const char* SQLiteCursor::getString(int column) const {
  return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
}

}  // namespace SQLite
