#pragma once
// Failures of the index database layer. Each text names the operation that
// failed, then " : " and SQLite's own message for the handle, so that a
// message shown to the user or written to the log says where it came from.

#include <exception>
#include <string>
#include <utility>

namespace SQLite {

class SQLiteException : public std::exception {
 public:
  explicit SQLiteException(std::string text) : message(std::move(text)) {}
  const char* what() const noexcept override { return message.c_str(); }

 private:
  std::string message;
};

// Preparing, binding or stepping a statement failed; code() is SQLite's
// result code (SQLITE_ERROR for a syntax error, SQLITE_BUSY for a lock that
// was not released in time, ...).
class QueryException : public SQLiteException {
 public:
  QueryException(std::string text, int code) : SQLiteException(std::move(text)), result(code) {}
  int code() const { return result; }

 private:
  int result;
};

// The database file could not be opened.
class ConnectionException : public SQLiteException {
 public:
  using SQLiteException::SQLiteException;
};

}  // namespace SQLite
