#pragma once
// One prepared statement, owning SQLite's statement handle, made by
// SQLiteConnection::createStatement and used by one operation: bind the
// parameters, then either execute it once or read its rows through a cursor.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sqlite/SQLiteCursor.h"

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {

class SQLiteStatement {
 public:
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Handle = std::unique_ptr<sqlite3_stmt, Finalizer>;

  // Takes over a prepared handle of the database `database` (not owned).
  SQLiteStatement(std::string sql, Handle handle, sqlite3* database);
  virtual ~SQLiteStatement();
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;

  const std::string& getSql() const { return sql; }

  // Binds UTF-8 text to a parameter, counting from 1; SQLite keeps its own
  // copy of the text.
  void setString(int index, const char* utf8Text);
  // Binds UTF-8 text of the given length, which may hold any byte.
  void setText(int index, std::string_view utf8Text);
  void setInt64(int index, std::int64_t value);
  // Runs one step; a step that yields a row or finishes both succeed.
  void executeUpdate();
  // Makes the statement ready to run again, with new bindings, without
  // preparing it afresh (many rows in one transaction).
  void reset();
  // Throws QueryException with "SQLiteStatement::checkResult() : " and
  // SQLite's message unless `resultCode` is SQLITE_OK.
  void checkResult(int resultCode);
  // A cursor over this statement's rows; destroy it before the statement.
  std::unique_ptr<SQLiteCursor> executeQuery();

 private:
  std::string sql;
  Handle handle;
  sqlite3* database;
};

}  // namespace SQLite
