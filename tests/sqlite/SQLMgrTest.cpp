/*
 * Runs SQLMgr against real SQLite files in a temporary folder, covering its tables, stored rows,
 * failures and several managers on one file. A Download bundles what differs between the two
 * tables, so the parameterised tests run the same steps on both. The record() helper plays one
 * whole download with a manager of its own, while the fixture keeps a second manager open on the
 * same path; many tests write through the first and look through the second. Results are read back
 * with plain SQL through queryRows, so an insertion is judged by what the file holds as well as by
 * its return value.
 */
#include "sqlite/SQLMgr.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sqlite/SQLiteException.h"
#include "support/SqlRows.h"
#include "support/TempDir.h"

namespace {

using SQLite::QueryException;
using SQLite::SQLMgr;
using Rows = std::vector<std::vector<std::string>>;

// Goes through FromUTF8 so that the Japanese literals are decoded the same way whatever the locale
// of the machine running the tests.
wxString utf8(const char* text) { return wxString::FromUTF8(text); }

// One download as the board manager records it: a fresh manager on the
// board's file, the table made when missing, one row.
struct Download {
  const char* table;
  const char* columns;
  // SQLite copies the statement's text from the table name onwards, spacing included, so the
  // doubled spaces in the ThreadTable text below have to stay.
  std::string storedCreate;  // as SQLite keeps it in sqlite_master
  // Takes the manager as an argument, so one Download can be used with the fixture's manager, with
  // a fresh one, or from two threads.
  std::function<void(SQLMgr&)> create;
  std::function<bool(SQLMgr&, const wxString& key, const wxString& name)> insert;
};

const Download threadListDownload{
    "ThreadListTable", "name, hostKey, boardKey, last_mod, eTag, size",
    "CREATE TABLE ThreadListTable(name TEXT NOT NULL, hostKey TEXT NOT NULL, boardKey TEXT NOT "
    "NULL, last_mod TEXT NOT NULL, eTag TEXT NOT NULL, size TEXT NOT NULL)",
    [](SQLMgr& m) { m.createThreadListTable(); },
    [](SQLMgr& m, const wxString& key, const wxString& name) {
      // The key lands in boardKey here; this table has no id column, and the host is a fixed
      // value.
      return m.insertThreadList(name, "host.example", key, "Mon, 01 Jan 2024 00:00:00 GMT",
                                "\"etag\"", "1234");
    }};

const Download threadDownload{
    "ThreadTable", "threadId, name, threadKey, last_mod, eTag, size",
    "CREATE TABLE ThreadTable(threadId  TEXT NOT NULL, name TEXT NOT NULL,  threadKey TEXT NOT "
    "NULL, last_mod TEXT NOT NULL, eTag TEXT NOT NULL, size      TEXT NOT NULL)",
    [](SQLMgr& m) { m.createThreadTable(); },
    [](SQLMgr& m, const wxString& key, const wxString& name) {
      // The key is passed twice, as threadId and as threadKey.
      return m.insertThread(key, name, key, "Mon, 01 Jan 2024 00:00:00 GMT", "\"etag\"", "1234");
    }};

// Returns what the insertion returned, but lets exceptions from opening the file or creating the
// table through, so callers see two kinds of failure. The manager is local and goes away on
// return, so the next call starts with a new connection.
bool record(const std::string& path, const Download& download, const wxString& key,
            const wxString& name) {
  SQLMgr manager;
  manager.getConnection().open(path.c_str());
  download.create(manager);
  return download.insert(manager, key, name);
}

class SQLMgrTest : public testing::Test {
 protected:
  void SetUp() override { manager.getConnection().open(path.c_str()); }

  // The order of these members matters: path is computed from dir, and destruction runs backwards,
  // so the manager is gone before the folder object is.
  TempDir dir;
  std::string path = dir.file("log_idx.db");
  SQLMgr manager;
};

class SQLMgrDownloadTest : public SQLMgrTest, public testing::WithParamInterface<Download> {};

// The table name becomes the suffix of the test name, which must be unique and made of characters
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(Tables, SQLMgrDownloadTest,
                         testing::Values(threadListDownload, threadDownload),
                         [](const auto& test) { return std::string(test.param.table); });

// --- tables ---

TEST_P(SQLMgrDownloadTest, FirstDownloadCreatesTheTableAndTheSecondOnlyInserts) {
  const Download& download = GetParam();
  // Asked before the first download, so this manager has already looked at the empty file when
  // another connection adds the table. The second question below must not be answered from that
  // earlier look.
  EXPECT_FALSE(manager.tableExists(download.table));
  EXPECT_TRUE(record(path, download, "1000000001", "a"));
  EXPECT_TRUE(manager.tableExists(download.table));
  EXPECT_TRUE(record(path, download, "1000000002", "b"));
  // Exactly one entry is expected in the whole schema: the second download must not add a table,
  // and a UNIQUE or PRIMARY KEY constraint would show up as an extra index row or as different
  // text.
  EXPECT_EQ(queryRows(manager.getConnection(), "SELECT name, sql FROM sqlite_master;"),
            (Rows{{download.table, download.storedCreate}}));
  EXPECT_EQ(queryRows(manager.getConnection(),
                      std::string("SELECT count(*) FROM ") + download.table + ";"),
            (Rows{{"2"}}));
}

TEST_P(SQLMgrDownloadTest, SameDownloadTwiceGivesTwoRows) {
  const Download& download = GetParam();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(record(path, download, "1000000001", "same"));
  // Naming the columns makes the query itself fail if one is missing; the count of 2 shows that
  // equal rows are neither merged nor refused.
  EXPECT_EQ(queryRows(manager.getConnection(),
                      std::string("SELECT ") + download.columns + " FROM " + download.table + ";")
                .size(),
            2u);
}

TEST_P(SQLMgrDownloadTest, InsertWithoutTheTableGivesFalseAndSaysWhy) {
  const Download& download = GetParam();
  // The fixture opened the file but made no table, so the statement cannot even be prepared. The
  // insertion turns that exception into false and keeps its text for lastInsertError().
  EXPECT_FALSE(download.insert(manager, "1000000001", "a"));
  EXPECT_EQ(manager.lastInsertError(),
            std::string("SQLiteConnection::createStatement() : no such table: ") + download.table);
  EXPECT_FALSE(manager.tableExists(download.table));
  download.create(manager);
  EXPECT_TRUE(download.insert(manager, "1000000001", "a"));
  // A successful insertion clears the earlier text, so an old error cannot be taken for a new one.
  EXPECT_EQ(manager.lastInsertError(), "");
}

// SQLite ignores ASCII letter case when it compares table names, but tableExists compares exactly.
// With threadtable in the file, ThreadTable is reported as absent and yet cannot be created.
TEST_F(SQLMgrTest, TableNameInOtherLetterCaseIsNotFoundAndCreateThenThrows) {
  manager.getConnection().createStatement("CREATE TABLE threadtable(x TEXT);")->executeUpdate();
  EXPECT_TRUE(manager.tableExists("threadtable"));
  // Two names differ in case, one lacks the last letter and one has a trailing space, so neither a
  // prefix nor a padded name may match.
  for (const char* name : {"ThreadTable", "THREADTABLE", "threadtabl", "threadtable "}) {
    EXPECT_FALSE(manager.tableExists(name)) << name;
  }
  try {
    manager.createThreadTable();
    FAIL() << "createThreadTable succeeded";
  } catch (const QueryException& e) {
    // The message spells the table as the failing statement did, not as the file has it.
    EXPECT_EQ(std::string(e.what()),
              "SQLiteConnection::createStatement() : table ThreadTable already exists");
    EXPECT_EQ(e.code(), 1);
  }
  EXPECT_EQ(queryRows(manager.getConnection(), "SELECT name FROM sqlite_master;"),
            (Rows{{"threadtable"}}));
}

// --- rows ---

TEST_F(SQLMgrTest, ThreadRowHoldsEachValueInItsColumnAsUtf8) {
  manager.createThreadTable();
  const wxString title = utf8("【速報】テスト①～スレ");
  ASSERT_TRUE(manager.insertThread("1234567890", title, "1234567890",
                                   "Mon, 01 Jan 2024 00:00:00 GMT", "\"abc-123\"", "4567"));
  // The hex column shows the stored bytes themselves: 【 must be E38090 and ① must be E291A0.
  // Reading the text alone could hide a wrong conversion that is undone on the way back.
  EXPECT_EQ(queryRows(manager.getConnection(),
                      "SELECT threadId, name, hex(name), threadKey, last_mod, eTag, size FROM "
                      "ThreadTable;"),
            (Rows{{"1234567890", "【速報】テスト①～スレ",
                   "E38090E9809FE5A0B1E38091E38386E382B9E38388E291A0EFBD9EE382B9E383AC",
                   "1234567890", "Mon, 01 Jan 2024 00:00:00 GMT", "\"abc-123\"", "4567"}}));
}

TEST_F(SQLMgrTest, ThreadListRowHoldsEachValueInItsColumnAsUtf8) {
  manager.createThreadListTable();
  ASSERT_TRUE(manager.insertThreadList(utf8("ニュース速報"), "host.example", "news",
                                       "Mon, 01 Jan 2024 00:00:00 GMT", "\"e\"", "89"));
  EXPECT_EQ(queryRows(manager.getConnection(),
                      "SELECT name, hostKey, boardKey, last_mod, eTag, size FROM ThreadListTable;"),
            (Rows{{"ニュース速報", "host.example", "news", "Mon, 01 Jan 2024 00:00:00 GMT", "\"e\"",
                   "89"}}));
}

TEST_F(SQLMgrTest, MissingValidatorsAreStoredAsEmptyText) {
  manager.createThreadTable();
  manager.createThreadListTable();
  ASSERT_TRUE(manager.insertThread("1", "t", "1", wxString(), wxString(), "0"));
  ASSERT_TRUE(manager.insertThreadList(wxString(), "h", "b", wxString(), wxString(), "0"));
  // typeof tells empty text from NULL, which the NOT NULL columns would refuse. UNION ALL is
  // needed because the two rows are equal and a plain UNION would merge them into one.
  EXPECT_EQ(queryRows(manager.getConnection(),
                      "SELECT last_mod, typeof(last_mod), eTag, typeof(eTag) FROM ThreadTable "
                      "UNION ALL SELECT last_mod, typeof(last_mod), eTag, typeof(eTag) FROM "
                      "ThreadListTable;"),
            (Rows{{"", "text", "", "text"}, {"", "text", "", "text"}}));
  EXPECT_EQ(queryRows(manager.getConnection(), "SELECT name FROM ThreadListTable;"), (Rows{{""}}));
}

// --- a database that could not be opened ---

TEST(SQLMgrUnopened, EveryOperationFailsTheDocumentedWay) {
  // SQLite creates a missing file but not a missing folder, which makes this open fail. A manager
  // whose open failed and one that was never opened must then behave alike: table operations
  // throw, insertions return false.
  TempDir dir;
  const std::string path = dir.file("missing/log_idx.db");
  SQLMgr failed;
  EXPECT_ANY_THROW(failed.getConnection().open(path.c_str()));
  SQLMgr neverOpened;
  for (SQLMgr* manager : {&failed, &neverOpened}) {
    EXPECT_THROW(manager->tableExists("ThreadTable"), QueryException);
    EXPECT_THROW(manager->createThreadTable(), QueryException);
    EXPECT_THROW(manager->createThreadListTable(), QueryException);
    EXPECT_FALSE(manager->insertThread("1", "t", "1", "", "", "0"));
    EXPECT_FALSE(manager->insertThreadList("n", "h", "b", "", "", "0"));
  }
  EXPECT_FALSE(fileExists(dir.file("missing")));
}

// --- downloads of one board finishing together ---

TEST_F(SQLMgrTest, TableMadeByAnotherManagerMeanwhileDoesNotCostARow) {
  manager.createThreadTable();
  // Another download changes the file's schema after this manager read it.
  EXPECT_TRUE(record(path, threadListDownload, "news", "b"));
  // The schema this connection has cached is out of date by now; the insertion must still succeed,
  // since the caller would otherwise lose the row.
  EXPECT_TRUE(manager.insertThread("1", "t", "1", "", "", "0"));
  // The table already exists under exactly this name, so creating it again has to be harmless.
  EXPECT_NO_THROW(manager.createThreadListTable());
  EXPECT_TRUE(manager.insertThreadList("n", "h", "b", "", "", "0"));
  EXPECT_EQ(queryRows(manager.getConnection(), "SELECT count(*) FROM ThreadTable;"), (Rows{{"1"}}));
  // Two rows: "b" from the other manager and "n" from this one.
  EXPECT_EQ(queryRows(manager.getConnection(), "SELECT count(*) FROM ThreadListTable;"),
            (Rows{{"2"}}));
}

TEST(SQLMgrConcurrency, TwoWorkersWritingOneNewFileBothGetTheirRows) {
  // Each round starts on a new file, so the two workers also race to create
  // the tables; one writes both kinds of row, the other only thread rows.
  constexpr int rounds = 10;
  constexpr int downloadsPerWorker = 6;
  TempDir dir;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    const std::string path = dir.file("log_idx" + std::to_string(round) + ".db");
    // One counter per worker, sized before the threads start, so each thread writes its own
    // element and no lock is needed. The counters are read after both joins.
    std::vector<int> failures(2, 0);
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 2; ++worker) {
      // The worker number is captured by value because the loop changes it while the threads run.
      // The rest is captured by reference and outlives them, as they are joined within the round.
      workers.emplace_back([&, worker] {
        for (int i = 0; i < downloadsPerWorker; ++i) {
          // Worker 0 writes list rows for i = 1, 3, 5 and thread rows for i = 0, 2, 4; worker 1
          // writes six thread rows. That gives 3 + 6 = 9 thread rows and 3 list rows per file.
          const Download& download =
              worker == 0 && i % 2 == 1 ? threadListDownload : threadDownload;
          // The worker's number leads the key, so keys do not collide: worker 1 with i = 3 gives
          // "2003".
          const wxString key = wxString::Format("%d%03d", worker + 1, i);
          // An exception leaving a thread's function would end the whole process, so it is counted
          // as a failure instead.
          try {
            if (!record(path, download, key, utf8("スレ"))) ++failures[worker];
          } catch (const std::exception&) {
            ++failures[worker];
          }
        }
      });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(failures, (std::vector<int>{0, 0}));
    SQLMgr reader;
    reader.getConnection().open(path.c_str());
    EXPECT_EQ(queryRows(reader.getConnection(), "SELECT count(*) FROM ThreadTable;"),
              (Rows{{"9"}}));
    EXPECT_EQ(queryRows(reader.getConnection(), "SELECT count(*) FROM ThreadListTable;"),
              (Rows{{"3"}}));
  }
}

}  // namespace
