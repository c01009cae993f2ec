#pragma once
// One connection to a database file, owning SQLite's database handle.
//
// A connection is not shared between threads: each worker that writes the
// index opens its own. Two connections on one file wait for each other's
// locks for a while (the busy timeout, given when the file is opened) rather
// than failing at once, so that two downloads finishing together both get
// their index rows.

#include <chrono>
#include <cstdint>
#include <memory>

#include "sqlite/SQLiteStatement.h"

struct sqlite3;

namespace SQLite {

class SQLiteConnection {
 public:
  // How long a statement waits for another connection's lock on the file,
  // unless the opener says otherwise.
  static constexpr std::chrono::milliseconds defaultBusyTimeout{5000};

  // Created closed.
  SQLiteConnection();
  virtual ~SQLiteConnection();
  SQLiteConnection(const SQLiteConnection&) = delete;
  SQLiteConnection& operator=(const SQLiteConnection&) = delete;

  // Opens (and creates when missing) the database file at a UTF-8 path, read
  // and write, closing a handle opened before; its statements wait up to
  // busyTimeout for another connection's lock. Throws ConnectionException
  // with "SQLiteConnection::open() : " and SQLite's message. After a failure
  // the connection keeps SQLite's handle, on which every later statement
  // fails with its own exception; the destructor closes it.
  void open(const char* utf8Path, std::chrono::milliseconds busyTimeout = defaultBusyTimeout);
  // Closes the database; statements made on it must be gone.
  void close();

  // Prepares one statement from UTF-8 SQL text with "?" for each parameter.
  // Throws QueryException with "SQLiteConnection::createStatement() : ",
  // SQLite's message and the result code. The statement must be destroyed
  // before the connection.
  std::unique_ptr<SQLiteStatement> createStatement(const char* utf8Sql);
  // Prepares and runs one statement that gives no rows to read (a pragma,
  // BEGIN, a table's creation); throws as createStatement and
  // executeUpdate do.
  void execute(const char* utf8Sql);

  // Whether a transaction begun on this connection is still open; SQLite
  // ends one by itself after some failures (a full disk among them).
  bool inTransaction() const;
  // The rowid of the last row this connection inserted.
  std::int64_t lastInsertRowId() const;
  // Empties the database file in place, whatever it holds, a damaged file
  // or one that is no database at all included; connections of other
  // threads see an empty database. Throws QueryException when the file
  // cannot be rewritten.
  void resetDatabase();

 private:
  struct Closer {
    void operator()(sqlite3* connection) const;
  };
  std::unique_ptr<sqlite3, Closer> handle;
};

}  // namespace SQLite
