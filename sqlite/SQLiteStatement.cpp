#include "sqlite/SQLiteStatement.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

#include "sqlite/SQLiteException.h"

namespace SQLite {

void SQLiteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SQLiteStatement::SQLiteStatement(std::string sqlText, Handle statementHandle, sqlite3* connection)
    : sql(std::move(sqlText)), handle(std::move(statementHandle)), database(connection) {}

SQLiteStatement::~SQLiteStatement() = default;

void SQLiteStatement::setString(int index, const char* utf8Text) {
  // A null text binds NULL, which the index's NOT NULL columns then refuse.
  const int length = utf8Text != nullptr ? static_cast<int>(std::strlen(utf8Text)) : 0;
  checkResult(sqlite3_bind_text(handle.get(), index, utf8Text, length, SQLITE_TRANSIENT));
}

void SQLiteStatement::setText(int index, std::string_view utf8Text) {
  // A view of nothing may have no data; SQLite takes a null text as NULL.
  static const char empty = 0;
  checkResult(sqlite3_bind_text64(handle.get(), index,
                                  utf8Text.data() != nullptr ? utf8Text.data() : &empty,
                                  utf8Text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SQLiteStatement::setInt64(int index, std::int64_t value) {
  checkResult(sqlite3_bind_int64(handle.get(), index, value));
}

void SQLiteStatement::executeUpdate() {
  const int result = sqlite3_step(handle.get());
  if (result != SQLITE_ROW && result != SQLITE_DONE) checkResult(result);
}

void SQLiteStatement::reset() {
  // The step's own failure has been thrown already; reset repeats its code.
  sqlite3_reset(handle.get());
}

void SQLiteStatement::checkResult(int resultCode) {
  if (resultCode == SQLITE_OK) return;
  throw QueryException(std::string("SQLiteStatement::checkResult() : ") + sqlite3_errmsg(database),
                       resultCode);
}

std::unique_ptr<SQLiteCursor> SQLiteStatement::executeQuery() {
  return std::make_unique<SQLiteCursor>(database, handle.get());
}

}  // namespace SQLite
