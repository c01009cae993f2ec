/*
 * Pins down how SQLiteConnection and the statements and cursors it leads to behave on real files:
 * exact error texts and codes, text and integer binding, cursor state, transactions, resetting,
 * locking and release of handles. A connection is opened first, createStatement prepares SQL on
 * it, values are bound by position, and the statement is then run either for its effect or through
 * a cursor. Most tests start from the fixture's table T with one NOT NULL text column, while tests
 * about opening, damage and handles set up their own files. Tests with two connections on one file
 * check what one sees or waits for while the other changes it.
 */
#include "sqlite/SQLiteConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "sqlite/SQLiteException.h"
#include "support/SqlRows.h"
#include "support/TempDir.h"

namespace {

using SQLite::ConnectionException;
using SQLite::QueryException;
using SQLite::SQLiteConnection;
using SQLite::SQLiteException;

// Prepares and runs in one expression without keeping the statement in a variable, so no half-run
// statement stays around to hold a lock in the two-connection tests.
void execute(SQLiteConnection& connection, const char* sql) {
  connection.createStatement(sql)->executeUpdate();
}

// Every row of a query, each column as text ("<null>" for NULL).
class SQLiteConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    connection.open(dir.file("test.db").c_str());
    // NOT NULL is relied on below: an unbound parameter counts as NULL and must be refused.
    execute(connection, "CREATE TABLE T(v TEXT NOT NULL);");
  }

  // Declared before the connection so that it is destroyed after it, when the file is no longer in
  // use.
  TempDir dir;
  SQLiteConnection connection;
};

// --- failures and their texts ---

TEST(SQLiteConnectionOpen, FolderThatDoesNotExistThrowsConnectionExceptionWithSqliteMessage) {
  TempDir dir;
  const std::string path = dir.file("missing/log_idx.db");
  SQLiteConnection connection;
  try {
    connection.open(path.c_str());
    FAIL() << "open succeeded";
  } catch (const ConnectionException& e) {
    EXPECT_STREQ(e.what(), "SQLiteConnection::open() : unable to open database file");
    // The same exception is read through both of its base types, since a handler may catch any of
    // the three and has to get the same text.
    const SQLiteException& base = e;
    const std::exception& standard = e;
    EXPECT_STREQ(base.what(), e.what());
    EXPECT_STREQ(standard.what(), e.what());
  }
  EXPECT_FALSE(fileExists(dir.file("missing")));

  // The connection keeps SQLite's handle, so statements fail with its message.
  try {
    connection.createStatement("SELECT 1;");
    FAIL() << "createStatement succeeded";
  } catch (const QueryException& e) {
    EXPECT_STREQ(e.what(), "SQLiteConnection::createStatement() : unable to open database file");
    // The code comes from the refused statement, while the text is still that of the failed open.
    EXPECT_EQ(e.code(), SQLITE_MISUSE);
  }
}

TEST(SQLiteConnectionOpen, ConnectionNeverOpenedRefusesStatements) {
  SQLiteConnection connection;
  try {
    connection.createStatement("SELECT 1;");
    FAIL() << "createStatement succeeded";
  } catch (const QueryException& e) {
    // With no failed open before it there is no earlier message to keep, so the text is SQLite's
    // general wording for SQLITE_MISUSE.
    EXPECT_STREQ(e.what(),
                 "SQLiteConnection::createStatement() : bad parameter or other API misuse");
    EXPECT_EQ(e.code(), SQLITE_MISUSE);
  }
}

TEST(SQLiteConnectionOpen, CreatesAMissingFileAndOpeningAgainMovesToTheNewFile) {
  TempDir dir;
  SQLiteConnection connection;
  connection.open(dir.file("first.db").c_str());
  execute(connection, "CREATE TABLE First(v TEXT);");
  connection.open(dir.file("second.db").c_str());
  // The file is there before the test has sent any statement to it.
  EXPECT_TRUE(fileExists(dir.file("second.db")));
  // An empty schema proves that statements now go to the second file; the first one holds a table.
  EXPECT_TRUE(queryRows(connection, "SELECT name FROM sqlite_master;").empty());
}

TEST_F(SQLiteConnectionTest, FailuresThrowQueryExceptionNamingTheOperation) {
  // The cases fail at three stages: preparing, binding and running. The prefix of the text tells
  // them apart only in part, as binding and running both report through checkResult().
  const struct {
    const char* what;
    std::function<void()> action;
    int code;
    std::string text;
  } cases[] = {
      {"syntax error", [&] { connection.createStatement("SELEC v FROM T;"); }, SQLITE_ERROR,
       "SQLiteConnection::createStatement() : near \"SELEC\": syntax error"},
      {"missing table", [&] { connection.createStatement("SELECT v FROM Missing;"); }, SQLITE_ERROR,
       "SQLiteConnection::createStatement() : no such table: Missing"},
      {"parameter 0",
       [&] { connection.createStatement("INSERT INTO T VALUES(?);")->setString(0, "a"); },
       SQLITE_RANGE, "SQLiteStatement::checkResult() : column index out of range"},
      {"parameter past the last",
       [&] { connection.createStatement("INSERT INTO T VALUES(?);")->setString(2, "a"); },
       SQLITE_RANGE, "SQLiteStatement::checkResult() : column index out of range"},
      {"unbound parameter into NOT NULL",
       [&] { connection.createStatement("INSERT INTO T VALUES(?);")->executeUpdate(); },
       SQLITE_CONSTRAINT, "SQLiteStatement::checkResult() : NOT NULL constraint failed: T.v"},
  };
  // The cases share one connection, so each also shows that the failure before it left the
  // connection usable.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      ADD_FAILURE() << "nothing thrown";
    } catch (const QueryException& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
  // None of the failed insertions may leave a row behind.
  EXPECT_TRUE(queryRows(connection, "SELECT v FROM T;").empty());
}

TEST_F(SQLiteConnectionTest, CheckResultAcceptsOk) {
  EXPECT_NO_THROW(connection.createStatement("SELECT 1;")->checkResult(SQLITE_OK));
}

// --- binding and reading text ---

TEST_F(SQLiteConnectionTest, TextIsStoredAsItsUtf8BytesAndReadBackUnchanged) {
  // The quote and DROP TABLE case would end the literal if it were pasted into the SQL; bound as a
  // parameter it is plain data, and its hex begins 27293B for the characters ');. The last case
  // must come back as empty text and not as NULL.
  const struct {
    std::string text;
    std::string hex;
  } cases[] = {
      {"ニュース速報", "E3838BE383A5E383BCE382B9E9809FE5A0B1"},
      {"①～\xF0\x9F\x98\x80", "E291A0EFBD9EF09F9880"},  // NEC extension, full-width tilde, emoji
      {"'); DROP TABLE T; --", "27293B2044524F50205441424C4520543B202D2D"},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto insert = connection.createStatement("INSERT INTO T VALUES(?);");
    insert->setString(1, c.text.c_str());
    insert->executeUpdate();
  }
  // Ordering by rowid gives insertion order, which lets row i be compared with case i.
  const auto rows = queryRows(connection, "SELECT v, hex(v), typeof(v) FROM T ORDER BY rowid;");
  // Stops the test on a mismatch, because the loop indexes the cases by row number.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], (std::vector<std::string>{cases[i].text, cases[i].hex, "text"}));
  }
}

TEST_F(SQLiteConnectionTest, BoundTextIsCopiedAtOnce) {
  std::string buffer = "first";
  auto insert = connection.createStatement("INSERT INTO T VALUES(?);");
  insert->setString(1, buffer.c_str());
  // Changes the buffer between binding and running. A binding that kept only the pointer would
  // store the new text or read memory that is no longer valid.
  buffer.assign("changed and longer than before");
  insert->executeUpdate();
  EXPECT_EQ(queryRows(connection, "SELECT v FROM T;"),
            (std::vector<std::vector<std::string>>{{"first"}}));
}

TEST_F(SQLiteConnectionTest, TextOfAnyBytesAndNumbersAreBoundAndReadBack) {
  execute(connection, "DROP TABLE T;");
  // The column has no type on purpose: in a TEXT column SQLite would turn the integer into text,
  // and typeof would not say "integer".
  execute(connection, "CREATE TABLE T(v);");
  auto insert = connection.createStatement("INSERT INTO T VALUES(?);");
  // setText gets the length along with the bytes. Passed as a C string, the value would end at the
  // zero byte and be stored as 61 instead of 610062.
  insert->setText(1, std::string("a\0b", 3));
  insert->executeUpdate();
  // SQLite refuses to bind to a statement that has been run until it is reset.
  insert->reset();
  // Written as a subtraction because 9223372036854775808 does not fit in a long long, so the
  // smallest value has no direct literal.
  insert->setInt64(1, -9223372036854775807LL - 1);
  insert->executeUpdate();
  // The text is read as hex so that its zero byte cannot cut it short; the integer is left in
  // decimal.
  EXPECT_EQ(queryRows(connection, "SELECT CASE typeof(v) WHEN 'text' THEN hex(v) ELSE v END, "
                                  "typeof(v) FROM T ORDER BY rowid;"),
            (SqlRows{{"610062", "text"}, {"-9223372036854775808", "integer"}}));
  const auto statement = connection.createStatement("SELECT v FROM T ORDER BY rowid DESC;");
  const auto cursor = statement->executeQuery();
  ASSERT_TRUE(cursor->nextOrThrow());
  EXPECT_EQ(cursor->getInt64(0), -9223372036854775807LL - 1);
  // The table was made anew, so the two insertions took rowids 1 and 2, and the SELECT in between
  // does not alter the number.
  EXPECT_EQ(connection.lastInsertRowId(), 2);
}

TEST_F(SQLiteConnectionTest, ExecuteUpdateOnAStatementThatReturnsRowsSucceeds) {
  execute(connection, "INSERT INTO T VALUES('a');");
  // Running a SELECT yields a row where an INSERT reports completion; executeUpdate has to take
  // both as success.
  EXPECT_NO_THROW(connection.createStatement("SELECT v FROM T;")->executeUpdate());
}

// --- cursors ---

TEST_F(SQLiteConnectionTest, CursorOverNoRowsEndsAtOnce) {
  const auto statement = connection.createStatement("SELECT v, length(v) FROM T;");
  const auto cursor = statement->executeQuery();
  // The number of columns is known from the prepared statement, before any row is read.
  EXPECT_EQ(cursor->columnCount(), 2);
  // The end is noticed by next(), not foreseen: even with no rows it is unknown until the first
  // call.
  EXPECT_FALSE(cursor->endReached());
  EXPECT_FALSE(cursor->next());
  EXPECT_TRUE(cursor->endReached());
  EXPECT_EQ(cursor->rowsRead(), 0);
}

TEST_F(SQLiteConnectionTest, CursorReadsEveryRowInOrderAndCountsThem) {
  for (const char* value : {"one", "two", "three"}) {
    auto insert = connection.createStatement("INSERT INTO T VALUES(?);");
    insert->setString(1, value);
    insert->executeUpdate();
  }
  const auto statement = connection.createStatement("SELECT v, NULL FROM T ORDER BY rowid;");
  const auto cursor = statement->executeQuery();
  std::vector<std::string> read;
  while (cursor->next()) {
    read.push_back(cursor->getString(0));
    // Columns count from 0, unlike parameters, which count from 1. A NULL value and a column that
    // does not exist both give a null pointer, so callers cannot tell them apart by it.
    EXPECT_EQ(cursor->getString(1), nullptr);
    EXPECT_EQ(cursor->getString(2), nullptr);  // past the last column
    // Holds on the third row too; it takes the fourth call of next() to find the end, and that
    // call is not counted in rowsRead().
    EXPECT_FALSE(cursor->endReached());
  }
  EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(cursor->endReached());
  EXPECT_EQ(cursor->rowsRead(), 3);
}

TEST_F(SQLiteConnectionTest, FailingStepEndsTheCursorQuietly) {
  execute(connection, "INSERT INTO T VALUES('a');");
  // abs() of the smallest integer overflows when the row is computed.
  const auto statement = connection.createStatement("SELECT abs(-9223372036854775807 - 1) FROM T;");
  const auto cursor = statement->executeQuery();
  EXPECT_FALSE(cursor->next());
  // This is how a caller of next() can tell a failure from the end of the rows: both return false,
  // but only a real end sets endReached().
  EXPECT_FALSE(cursor->endReached());
  EXPECT_EQ(cursor->rowsRead(), 0);
}

TEST_F(SQLiteConnectionTest, AFailingStepThrowsWhenTheReaderAsksForIt) {
  execute(connection, "INSERT INTO T VALUES('a');");
  const auto statement = connection.createStatement("SELECT abs(-9223372036854775807 - 1) FROM T;");
  const auto cursor = statement->executeQuery();
  try {
    // Same failing query as in the test above, but here the step reports its error as an exception
    // with SQLite's text and code.
    cursor->nextOrThrow();
    FAIL() << "the step succeeded";
  } catch (const QueryException& e) {
    EXPECT_STREQ(e.what(), "SQLiteCursor::next() : integer overflow");
    EXPECT_EQ(e.code(), SQLITE_ERROR);
  }
}

TEST_F(SQLiteConnectionTest, TransactionsAreToldOpenUntilEnded) {
  EXPECT_FALSE(connection.inTransaction());
  connection.execute("BEGIN;");
  EXPECT_TRUE(connection.inTransaction());
  connection.execute("ROLLBACK;");
  EXPECT_FALSE(connection.inTransaction());
}

TEST(SQLiteConnectionReset, ADamagedDatabaseIsEmptiedInPlace) {
  TempDir dir;
  const std::string path = dir.file("damaged.db");
  {
    SQLiteConnection connection;
    connection.open(path.c_str());
    connection.execute("CREATE TABLE T(v TEXT);");
    connection.execute("BEGIN;");
    // Each row holds 200 hex digits, so 2000 rows make 400,000 characters and spread over roughly
    // a hundred 4096-byte blocks. The surrounding transaction commits them once instead of 2000
    // times.
    for (int i = 0; i < 2000; ++i) connection.execute("INSERT INTO T VALUES(hex(randomblob(100)));");
    connection.execute("COMMIT;");
  }
  std::string bytes = readFileBytes(path);
  // Leaves the first 4096 bytes alone, which hold SQLite's file header, so the file still opens as
  // a database. After that, the first 64 bytes of each block are overwritten and the size stays
  // the same.
  for (std::size_t at = 4096; at < bytes.size(); at += 4096) bytes.replace(at, 64, 64, '\xff');
  writeFileBytes(path, bytes);

  SQLiteConnection connection;
  connection.open(path.c_str());
  // Stays open across the reset. It must see the emptied database and later the new table, which
  // shows that the file was reused and not replaced behind its back.
  SQLiteConnection other;
  other.open(path.c_str());
  EXPECT_NE(queryRows(connection, "PRAGMA integrity_check;"), (SqlRows{{"ok"}}));
  connection.resetDatabase();
  EXPECT_TRUE(queryRows(connection, "SELECT name FROM sqlite_master;").empty());
  EXPECT_TRUE(queryRows(other, "SELECT name FROM sqlite_master;").empty());
  connection.execute("CREATE TABLE U(v TEXT);");
  EXPECT_EQ(queryRows(other, "PRAGMA integrity_check;"), (SqlRows{{"ok"}}));

  // So is a file that is no database at all.
  writeFileBytes(dir.file("garbage.db"), std::string(4096, 'x'));
  SQLiteConnection garbage;
  garbage.open(dir.file("garbage.db").c_str());
  // Opening succeeds because SQLite does not check the content until it first needs it; the query
  // is what discovers that this is no database.
  EXPECT_THROW(queryRows(garbage, "SELECT name FROM sqlite_master;"), QueryException);
  garbage.resetDatabase();
  EXPECT_TRUE(queryRows(garbage, "SELECT name FROM sqlite_master;").empty());
}

// --- two connections on one file ---

TEST_F(SQLiteConnectionTest, WriterWaitsForAnotherConnectionsLock) {
  SQLiteConnection other;
  other.open(dir.file("test.db").c_str());
  // IMMEDIATE takes the write lock at once instead of at the first write.
  execute(other, "BEGIN IMMEDIATE;");
  execute(other, "INSERT INTO T VALUES('other');");

  // Tells that the task is running, not that it has met the lock, hence the pause further down.
  // Until write.get() returns, the fixture's connection is left to the task.
  std::promise<void> started;
  auto write = std::async(std::launch::async, [&] {
    started.set_value();
    auto insert = connection.createStatement("INSERT INTO T VALUES('waiting');");
    insert->executeUpdate();
  });
  started.get_future().wait();
  // Give the writer time to meet the lock; without a busy timeout it fails
  // at once with "database is locked".
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  execute(other, "COMMIT;");
  // get() rethrows whatever the task threw, so a "database is locked" failure in the other thread
  // shows up here.
  EXPECT_NO_THROW(write.get());
  // The order proves the wait: the second row could not be written before the first was committed.
  EXPECT_EQ(queryRows(connection, "SELECT v FROM T ORDER BY rowid;"),
            (std::vector<std::vector<std::string>>{{"other"}, {"waiting"}}));
}

TEST_F(SQLiteConnectionTest, WriterGivesUpAfterTheBusyTimeoutItWasOpenedWith) {
  SQLiteConnection other;
  other.open(dir.file("test.db").c_str());
  execute(other, "BEGIN IMMEDIATE;");
  execute(other, "INSERT INTO T VALUES('other');");
  SQLiteConnection impatient;
  // The other connection keeps its lock until the end of the test, so waiting cannot succeed and
  // the timeout is the only way out.
  impatient.open(dir.file("test.db").c_str(), std::chrono::milliseconds(100));

  const auto started = std::chrono::steady_clock::now();
  try {
    execute(impatient, "INSERT INTO T VALUES('impatient');");
    FAIL() << "the insertion did not wait for the lock";
  } catch (const QueryException& e) {
    EXPECT_EQ(e.code(), SQLITE_BUSY) << e.what();
  }
  const auto waited = std::chrono::steady_clock::now() - started;

  // At least 100 ms shows that the insertion did wait; less than the default shows that the value
  // given to open() was used.
  EXPECT_GE(waited, std::chrono::milliseconds(100));
  EXPECT_LT(waited, SQLiteConnection::defaultBusyTimeout);
  execute(other, "COMMIT;");
}

TEST_F(SQLiteConnectionTest, SchemaChangedByAnotherConnectionDoesNotFailTheNextStatement) {
  queryRows(connection, "SELECT name FROM sqlite_master;");  // this connection reads the schema
  SQLiteConnection other;
  other.open(dir.file("test.db").c_str());
  execute(other, "CREATE TABLE U(v TEXT);");
  // SQLite notices that the schema in the file is newer than the one it has cached and prepares
  // the statement again, which must stay hidden from the caller.
  EXPECT_NO_THROW(execute(connection, "INSERT INTO T VALUES('after');"));
  EXPECT_EQ(queryRows(connection, "SELECT name FROM sqlite_master ORDER BY name;"),
            (std::vector<std::vector<std::string>>{{"T"}, {"U"}}));
}

// --- ownership ---

TEST(SQLiteConnectionHandles, EveryHandleIsReleased) {
  TempDir dir;
  // Walks through the paths where a handle is easily lost: a failed open, a refused statement, a
  // second open on one connection and an unfinished cursor. The locals are destroyed in reverse
  // order, cursor first, then statement, then connection, and SQLite cannot fully release a
  // connection while one of its statements remains.
  const auto useEverything = [&] {
    SQLiteConnection failed;
    EXPECT_THROW(failed.open(dir.file("missing/x.db").c_str()), ConnectionException);
    EXPECT_THROW(failed.createStatement("SELECT 1;"), QueryException);

    SQLiteConnection connection;
    connection.open(dir.file("first.db").c_str());
    connection.open(dir.file("handles.db").c_str());  // closes the first handle
    EXPECT_THROW(connection.createStatement("SELEC 1;"), QueryException);
    // IF NOT EXISTS is needed because the function runs twice on the same file.
    execute(connection, "CREATE TABLE IF NOT EXISTS T(v TEXT);");
    execute(connection, "INSERT INTO T VALUES('a'), ('b');");
    auto statement = connection.createStatement("SELECT v FROM T;");
    auto cursor = statement->executeQuery();
    EXPECT_TRUE(cursor->next());  // left in the middle of the rows
  };
  useEverything();  // SQLite sets up its process-wide state on first use
  // Counts the bytes SQLite has allocated and not yet freed in the whole process. A handle left
  // over from the second run would make the final number larger than this one.
  const sqlite3_int64 before = sqlite3_memory_used();
  useEverything();
  EXPECT_EQ(sqlite3_memory_used(), before);
}

}  // namespace
