#pragma once
// Reads the rows of a statement one step at a time. It owns nothing: the
// statement it reads must outlive it.

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {

class SQLiteCursor {
 public:
  SQLiteCursor(sqlite3* database, sqlite3_stmt* statement);
  virtual ~SQLiteCursor();
  SQLiteCursor(const SQLiteCursor&) = delete;
  SQLiteCursor& operator=(const SQLiteCursor&) = delete;

  // Moves to the next row and gives true, or gives false when the rows have
  // run out or the step failed; a failure ends the rows quietly and leaves
  // endReached() false.
  bool next();
  // The same, but a failed step throws QueryException with
  // "SQLiteCursor::next() : " and SQLite's message, for readers that must
  // not take a failure for the end of the rows.
  bool nextOrThrow();
  // The current row's column (counting from 0) as UTF-8 text, valid until
  // the next step; null for a NULL value, a column out of range or when there
  // is no current row.
  const char* getString(int column) const;
  // The current row's column as a number; 0 for NULL.
  std::int64_t getInt64(int column) const;

  bool endReached() const { return end; }
  int rowsRead() const { return rows; }
  int columnCount() const { return columns; }

 private:
  // One step: counts a row, marks the end, and gives SQLite's result.
  int step();

  bool end;
  int rows;
  int columns;
  // For the message of a failed step.
  sqlite3* database;
  sqlite3_stmt* statement;
};

}  // namespace SQLite
