/*
 * Runs one query and copies its rows into strings, so the result outlives the statement and
 * cursor.
 */
#include "support/SqlRows.h"

#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

SqlRows queryRows(SQLite::SQLiteConnection& connection, const std::string& sql) {
  const auto statement = connection.createStatement(sql.c_str());
  const auto cursor = statement->executeQuery();
  SqlRows rows;
  while (cursor->next()) {
    std::vector<std::string> row;
    for (int column = 0; column < cursor->columnCount(); ++column) {
      const char* text = cursor->getString(column);
      // A std::string cannot be built from a null pointer, so NULL needs a marker of its own.
      row.push_back(text != nullptr ? text : "<null>");
    }
    rows.push_back(row);
  }
  return rows;
}
