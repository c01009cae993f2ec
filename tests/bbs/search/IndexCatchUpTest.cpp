/*
 * Runs the catch-up job against dat files in a temporary log folder and reads the result back
 * through SearchIndex. Each test stores threads, calls findPending() to gather the work and then
 * step() until it returns false. The cases cover which files count as pending, the order of the
 * work, going on with a new index object, and a database that runs out of room part way.
 */
#include "bbs/search/IndexCatchUp.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bbs/LogFolder.h"
#include "sqlite/SQLiteException.h"
#include "support/ShiftJisText.h"
#include "support/SqlRows.h"
#include "support/TempDir.h"

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;
using BBS::Search::IndexCatchUp;
using BBS::Search::SearchIndex;
using BBS::Search::SearchRequest;

void writeFile(const wxString& path, const std::string& bytes) {
  const std::string name(path.utf8_str());
  std::filesystem::create_directories(std::filesystem::path(name).parent_path());
  writeFileBytes(name, bytes);
}

class IndexCatchUpTest : public testing::Test {
 protected:
  // Writes whole dat files for count consecutive keys. Storing a key again with more messages
  // gives a grown thread, since its earlier lines come out the same.
  void store(const std::string& boardKey, int firstKey, int count, int messages = 3) {
    for (int i = 0; i < count; ++i) {
      const std::string key = std::to_string(firstKey + i);
      std::string dat;
      for (int m = 1; m <= messages; ++m) {
        // Numbers that differ from message to message, for an index that
        // grows with every thread.
        const unsigned long long mixed = (std::stoull(key) * 2654435761ull + m * 40503ull) % 1000000007ull;
        dat += toShiftJis(u8"名無し<>sage<>2024/01/02<> 追いつく索引 " + key + " の " +
                          std::to_string(m) + " " + std::to_string(mixed) + u8" <>" + (m == 1 ? u8"題" : "")) +
               "\n";
      }
      writeFile(folder.datPath(boardKey, key), dat);
    }
  }

  // Counts the hits of one result page, so an expected count must fit the default page size; the
  // largest here is 120.
  std::size_t found(SearchIndex& searched, const std::string& text) {
    SearchRequest request;
    request.text = wxString::FromUTF8(text);
    return searched.search(request).messages.size();
  }

  // Gives nullopt for a key missing from boards, which keeps the threads of "gone" out of the
  // count. The lambda holds this, so the fixture must outlive the job.
  IndexCatchUp::BoardOf knownBoards() {
    return [this](const wxString& key) -> std::optional<BoardAddress> {
      const auto board = boards.find(std::string(key.utf8_str()));
      if (board == boards.end()) return std::nullopt;
      return board->second;
    };
  }

  TempDir directory;
  const BBS::LogFolder folder{wxString::FromUTF8(directory.path().c_str())};
  std::map<std::string, BoardAddress> boards{
      {"news", BoardAddress(BoardAddress::Scheme::https, "hayabusa.example", "news")},
      {"live", BoardAddress(BoardAddress::Scheme::http, "mi.example", "live")}};
};

TEST_F(IndexCatchUpTest, StoredThreadsOfKnownBoardsAreIndexedStepByStepOldestFirst) {
  store("news", 1700000000, 20);
  store("live", 1600000000, 5);
  store("gone", 1500000000, 3);  // a board the reader no longer knows
  // Thread 1800000000 has no dat file, so only its title can be indexed. Neither the .part file
  // nor the dat under 9999 may add to the 25 pending threads, 20 of news and 5 of live.
  writeFile(folder.subjectPath("news"), toShiftJis(u8"1800000000.dat<>まだ開いていない索引のスレ (3)") + "\n");
  writeFile(folder.datPath("news", "1700000000") + ".1234-1.part", "left over");
  writeFile(folder.boardFolder("news") + "/9999/1700000099.dat", "misplaced");

  SearchIndex index(folder);
  IndexCatchUp catchUp(index, knownBoards());
  EXPECT_EQ(catchUp.findPending(), 25u);
  EXPECT_TRUE(catchUp.step());  // the thread list first
  SearchRequest titles;
  titles.target = SearchRequest::Target::titles;
  titles.text = wxString::FromUTF8(u8"開いていない索引");
  EXPECT_EQ(index.search(titles).titles.size(), 1u);

  EXPECT_TRUE(catchUp.step());
  EXPECT_EQ(catchUp.doneThreads(), IndexCatchUp::threadsPerStep);
  EXPECT_EQ(found(index, u8"追いつく索引 16000000"), 5u * 3u);  // the oldest came first
  EXPECT_EQ(found(index, u8"追いつく索引 17000000"), (IndexCatchUp::threadsPerStep - 5) * 3);
  while (catchUp.step()) {
  }
  EXPECT_EQ(catchUp.pendingThreads(), 0u);
  EXPECT_EQ(found(index, u8"追いつく索引"), 25u * 3u);
  EXPECT_EQ(catchUp.findPending(), 0u);
  EXPECT_FALSE(catchUp.step());

  // Downloads since: a grown thread and a new one.
  store("news", 1700000019, 2, 5);
  // Key 1700000019 was the last of the first 20 and now has five messages instead of three;
  // 1700000020 is new.
  EXPECT_EQ(catchUp.findPending(), 2u);
}

TEST_F(IndexCatchUpTest, AJobStoppedPartWayGoesOnAtTheNextStart) {
  store("news", 1700000000, 40);
  {
    // The block destroys the first job and its index after one step. No subject file is stored, so
    // that step goes straight to threads.
    SearchIndex index(folder);
    IndexCatchUp catchUp(index, knownBoards());
    catchUp.findPending();
    catchUp.step();
  }
  SearchIndex index(folder);
  IndexCatchUp catchUp(index, knownBoards());
  EXPECT_EQ(catchUp.findPending(), 40u - IndexCatchUp::threadsPerStep);
  while (catchUp.step()) {
  }
  EXPECT_EQ(found(index, u8"追いつく索引"), 40u * 3u);
}

TEST_F(IndexCatchUpTest, AFullDiskLeavesTheFailedStepPendingForLater) {
  store("news", 1700000000, 60, 60);
  SearchIndex index(folder);
  IndexCatchUp catchUp(index, knownBoards());
  catchUp.findPending();
  const int pages = std::stoi(queryRows(index.connection(), "PRAGMA page_count;")[0][0]);
  index.connection().execute(("PRAGMA max_page_count=" + std::to_string(pages + 8) + ";").c_str());
  std::size_t before = 0;
  try {
    while (true) {
      // Taken ahead of each step, so after the throw it holds the count left by the last step that
      // succeeded.
      before = catchUp.doneThreads();
      if (!catchUp.step()) break;
    }
    FAIL() << "the disk never filled";
  } catch (const SQLite::QueryException& failure) {
    EXPECT_EQ(failure.code() & 0xFF, SQLITE_FULL);
  }
  EXPECT_EQ(catchUp.doneThreads(), before);
  EXPECT_EQ(index.stats().threads, before);
  index.connection().execute("PRAGMA max_page_count=1073741823;");
  while (catchUp.step()) {
  }
  EXPECT_EQ(index.stats().threads, 60u);
}

}  // namespace
