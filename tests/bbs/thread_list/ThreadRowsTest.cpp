// The rows of a board's thread list: each column's sort both ways, the
// folded title filter, what a fresh fill and a change in place keep, and
// what each cell shows.
#include "bbs/thread_list/ThreadRows.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using BBS::ThreadRow;
using BBS::ThreadRows;

// The default board of threadOf; it is http so that a test can tell its threads from those of the
// same board over https.
const BBS::BoardAddress board(BBS::BoardAddress::Scheme::http, "127.0.0.1", "news");

// The thread numbered n, by its key.
BBS::ThreadAddress threadOf(std::size_t n, const BBS::BoardAddress& of = board) {
  return BBS::ThreadAddress(of, wxString::Format("%zu", n));
}

// Four threads; the second and third were read. Each column orders them
// differently, and the unread ones have no value in the columns of a read.
std::vector<ThreadRow> sampleThreads() {
  // Row i gets the key i + 1, so the numbers in the expected orders are places in this list,
  // counted from 1.
  std::vector<ThreadRow> threads(4);
  const char* const titles[] = {"b スレ", "A スレ", "c スレ", "Ｄ スレ"};
  const std::int64_t counts[] = {30, 5, 120, 8};
  const double momentum[] = {2.5, 40.0, 0.5, -1};
  for (size_t i = 0; i < threads.size(); ++i) {
    threads[i].title = wxString::FromUTF8(titles[i]);
    threads[i].messages = counts[i];
    threads[i].thread = threadOf(i + 1);
    threads[i].momentum = momentum[i];
  }
  BBS::ThreadState& second = threads[1].state;
  second.read = true;
  second.storedMessages = 3;
  // Three messages are stored of the five listed, so this thread has 2 new ones; the third, with
  // 120 of 120, has 0, which still is a value and not a missing one.
  second.listCount = 5;
  second.lastFetched = 1714600000;
  second.newSince = 1714700000;
  second.lastPost = wxString::FromUTF8("2024/05/01(水) 12:00:00.00");
  BBS::ThreadState& third = threads[2].state;
  third.read = true;
  third.storedMessages = 120;
  third.listCount = 120;
  third.lastFetched = 1714500000;
  third.lastPost = wxString::FromUTF8("2024/04/30(火) 23:59");
  return threads;
}

// The rows' threads, in order, by the numbers of their keys.
std::vector<std::uint32_t> order(const ThreadRows& rows) {
  // The list holds shown rows only, so one comparison checks both the sort and the filter.
  std::vector<std::uint32_t> ids;
  for (std::size_t row = 0; row < rows.shown(); ++row) {
    unsigned long key = 0;
    rows.at(row).thread.threadKey().ToULong(&key);
    ids.push_back(static_cast<std::uint32_t>(key));
  }
  return ids;
}

TEST(ThreadRows, EachColumnSortsBothWaysWithRowsWithoutAValueLast) {
  ThreadRows rows;
  rows.setThreads(sampleThreads());
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{1, 2, 3, 4}));  // the service's order
  // A descending order is not the ascending one reversed. By lastFetched, threads 1 and 4 have no
  // value and stay last, as 1, 4, in both directions; only 2 and 3 change places. The fourth
  // thread's negative momentum is treated the same way.
  const struct {
    int column;
    std::vector<std::uint32_t> ascending;
    std::vector<std::uint32_t> descending;
  } cases[] = {
      {ThreadRows::title, {2, 1, 3, 4}, {4, 3, 1, 2}},  // as text: "A" < "b" < "c" < "Ｄ"
      {ThreadRows::count, {2, 4, 1, 3}, {3, 1, 4, 2}},  // 5, 8, 30, 120
      {ThreadRows::lastFetched, {3, 2, 1, 4}, {2, 3, 1, 4}},
      // A date without seconds lines up with one that has them.
      {ThreadRows::lastPost, {3, 2, 1, 4}, {2, 3, 1, 4}},
      {ThreadRows::newCount, {3, 2, 1, 4}, {2, 3, 1, 4}},  // 0, 2
      {ThreadRows::newTime, {2, 1, 3, 4}, {2, 1, 3, 4}},   // only the second has news
      {ThreadRows::momentum, {3, 1, 2, 4}, {2, 1, 3, 4}},  // 0.5, 2.5, 40
  };
  // One ThreadRows goes through all the cases, so each sort starts from the order the last one
  // left. Rows that tie must still come out in the service's order: newCount descending leaves 2,
  // 3, 1, 4, yet newTime after it expects 2, 1, 3, 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    rows.sortBy(c.column, true);
    EXPECT_EQ(order(rows), c.ascending);
    EXPECT_EQ(rows.sortColumn(), c.column);
    EXPECT_TRUE(rows.sortAscending());
    rows.sortBy(c.column, false);
    EXPECT_EQ(order(rows), c.descending);
    EXPECT_FALSE(rows.sortAscending());
  }
  // Column -1 means no sort and brings back the order in which the threads were set.
  rows.sortBy(-1, true);
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{1, 2, 3, 4}));
  // columnCount is one past the last column; such a number is taken as no sort, and sortColumn()
  // reports -1 instead of the number given.
  rows.sortBy(ThreadRows::columnCount, true);
  EXPECT_EQ(rows.sortColumn(), -1);
}

TEST(ThreadRows, EqualValuesKeepTheServicesOrder) {
  std::vector<ThreadRow> threads(5);
  for (std::size_t i = 0; i < threads.size(); ++i) {
    threads[i].thread = threadOf(i + 1);
    // Threads 1, 3 and 5 get 10 messages, threads 2 and 4 get 20.
    threads[i].messages = i % 2 == 0 ? 10 : 20;
  }
  ThreadRows rows;
  rows.setThreads(std::move(threads));
  rows.sortBy(ThreadRows::count, true);
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{1, 3, 5, 2, 4}));
  // Descending swaps the two groups but not the rows inside them: reversing the ascending result
  // would give 4, 2, 5, 3, 1 instead.
  rows.sortBy(ThreadRows::count, false);
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{2, 4, 1, 3, 5}));
}

TEST(ThreadRows, TheFilterKeepsTitlesThatHoldItFoldedAndAFreshFillKeepsSortAndFilter) {
  ThreadRows rows;
  rows.setThreads(sampleThreads());
  rows.sortBy(ThreadRows::count, false);
  rows.setFilter(wxString::FromUTF8("ｽﾚ"));  // half-width finds full-width
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{3, 1, 4, 2}));
  rows.setFilter(wxString::FromUTF8("ａ"));  // full-width, lower case finds "A"
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{2}));
  rows.setFilter("d");
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{4}));
  // total() counts the threads the filter hides too, while rowOf() gives a place among the shown
  // rows, and -1 for a hidden thread.
  EXPECT_EQ(rows.total(), 4u);
  EXPECT_EQ(rows.rowOf(threadOf(4)), 0);
  EXPECT_EQ(rows.rowOf(threadOf(1)), -1);

  // The filter is set before the refill, which has to apply it to the new titles: thread 1 now
  // matches "a" and, with 30 messages against 5, comes before thread 2.
  rows.setFilter("a");
  std::vector<ThreadRow> again = sampleThreads();
  again[0].title = wxString::FromUTF8("a 新しい題");
  rows.setThreads(std::move(again));
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{1, 2}));  // the new title is searched
  EXPECT_EQ(rows.sortColumn(), ThreadRows::count);
  EXPECT_FALSE(rows.sortAscending());
  EXPECT_EQ(rows.filter(), "a");
  // An empty filter shows every thread again, still sorted by count downwards: 120, 30, 8, 5.
  rows.setFilter(wxString());
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{3, 1, 4, 2}));
}

TEST(ThreadRows, AChangeInPlaceKeepsTheRowsUntilTheNextSort) {
  ThreadRows rows;
  rows.setThreads(sampleThreads());
  rows.sortBy(ThreadRows::count, true);
  EXPECT_TRUE(rows.update(threadOf(2), [](ThreadRow& thread) { thread.messages = 500; }));
  // For a thread that is not in the list the callback must not run at all, and update() returns
  // false.
  EXPECT_FALSE(rows.update(threadOf(99), [](ThreadRow&) { ADD_FAILURE(); }));
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{2, 4, 1, 3}));
  EXPECT_EQ(rows.at(0).messages, 500);
  // Asking for the same column and direction again must sort anew, not return early: the counts
  // are now 8, 30, 120 and 500, so thread 2 goes from first to last.
  rows.sortBy(ThreadRows::count, true);
  EXPECT_EQ(order(rows), (std::vector<std::uint32_t>{4, 1, 3, 2}));
}

// The same thread over another scheme is another thread; a board that moved
// takes its rows along.
TEST(ThreadRows, RowsAreFoundByTheirThreadsAddressesAndFollowTheirBoard) {
  ThreadRows rows;
  rows.setThreads(sampleThreads());
  const BBS::BoardAddress moved = board.withScheme(BBS::BoardAddress::Scheme::https);
  EXPECT_EQ(rows.rowOf(threadOf(3, moved)), -1);
  // The move rewrites the address of each row, so lookups by the old scheme fail from here on,
  // while the rows keep their places.
  rows.moveToBoard(moved);
  EXPECT_EQ(rows.rowOf(threadOf(3, moved)), 2);
  EXPECT_EQ(rows.rowOf(threadOf(3)), -1);
  EXPECT_TRUE(rows.update(threadOf(3, moved), [](ThreadRow& thread) { thread.messages = 1; }));
  EXPECT_EQ(rows.at(2).messages, 1);
}

// The std::string copies the bytes before the buffer that utf8_str() may return is gone at the end
// of the statement.
std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The expected text is formatted in the local time zone, so the test holds in whatever zone it
// runs.
std::string localTime(std::int64_t seconds) {
  return utf8(wxDateTime(static_cast<time_t>(seconds)).Format("%Y/%m/%d %H:%M"));
}

TEST(ThreadRows, CellsShowTheRecordOfAReadThreadOnly) {
  std::vector<ThreadRow> threads = sampleThreads();
  // The count cell shows the text in count, not the number in messages: the third and fourth
  // threads have messages but no count text, and their cells stay empty.
  threads[0].count = "30";
  threads[1].count = "5";
  // From 123.4 the cell shows "123", without a decimal, while 40.0 and 2.5 keep one.
  threads[2].momentum = 123.4;
  const std::vector<std::vector<std::string>> shown = {
      {"b スレ", "30", "", "", "", "", "2.5"},
      {"A スレ", "5", localTime(1714600000), "2024/05/01(水) 12:00:00.00", "2",
       localTime(1714700000), "40.0"},
      {"c スレ", "", localTime(1714500000), "2024/04/30(火) 23:59", "0", "", "123"},
      {"Ｄ スレ", "", "", "", "", "", ""}};
  for (std::size_t row = 0; row < shown.size(); ++row) {
    for (int column = 0; column < ThreadRows::columnCount; ++column) {
      EXPECT_EQ(utf8(ThreadRows::cellText(threads[row], column)),
                shown[row][static_cast<std::size_t>(column)])
          << row << "," << column;
    }
    // A column past the last one gives an empty text.
    EXPECT_EQ(utf8(ThreadRows::cellText(threads[row], ThreadRows::columnCount)), "");
  }
}

}  // namespace
