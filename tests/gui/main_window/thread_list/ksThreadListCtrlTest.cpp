// A thread list on a real window: sorting by each column both ways, the
// header's direction, filtering, and what a new fill keeps.
#include "gui/main_window/thread_list/ksThreadListCtrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// Four threads; the second and third were read. Each column orders them
// differently, and the unread ones have no value in the columns of a read.
const BBS::BoardAddress board(BBS::BoardAddress::Scheme::http, "127.0.0.1", "news");

std::vector<ksGuiMgr::ThreadEntry> sampleThreads() {
  std::vector<ksGuiMgr::ThreadEntry> threads(4);
  const char* const titles[] = {"b スレ", "A スレ", "c スレ", "Ｄ スレ"};
  const std::int64_t counts[] = {30, 5, 120, 8};
  const double momentum[] = {2.5, 40.0, 0.5, -1};
  for (size_t i = 0; i < threads.size(); ++i) {
    threads[i].title = wxString::FromUTF8(titles[i]);
    threads[i].messages = counts[i];
    threads[i].count = wxString::Format("%lld", static_cast<long long>(counts[i]));
    threads[i].thread = BBS::ThreadAddress(board, wxString::Format("%zu", i + 1));
    threads[i].momentum = momentum[i];
  }
  BBS::ThreadState& second = threads[1].state;
  second.read = true;
  second.storedMessages = 3;
  second.listCount = 5;
  second.lastFetched = 1714600000;
  second.newSince = 1714700000;
  second.lastPost = wxString::FromUTF8("2024/05/01(水) 12:00:00.00");
  BBS::ThreadState& third = threads[2].state;
  third.read = true;
  third.storedMessages = 120;
  third.listCount = 120;
  third.lastFetched = 1714500000;
  third.lastPost = wxString::FromUTF8("2024/04/30(火) 23:59:59.99");
  return threads;
}

class ksThreadListCtrlTest : public testing::Test {
 protected:
  ksThreadListCtrlTest() {
    frame = new wxFrame(nullptr, wxID_ANY, "list");
    list = new ksThreadListCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
    frame->Show();
    list->setThreads(sampleThreads());
  }
  ~ksThreadListCtrlTest() override { frame->Destroy(); }

  // The rows' threads, in order, by the number of their keys.
  std::vector<std::uint32_t> order() const {
    std::vector<std::uint32_t> ids;
    for (long row = 0; row < list->GetItemCount(); ++row) {
      unsigned long key = 0;
      list->threadAt(row)->thread.threadKey().ToULong(&key);
      ids.push_back(static_cast<std::uint32_t>(key));
    }
    return ids;
  }
  // What a click on a column header sends.
  void clickHeader(int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_col = column;
    list->GetEventHandler()->ProcessEvent(click);
  }

  wxFrame* frame;
  ksThreadListCtrl* list;
};

TEST_F(ksThreadListCtrlTest, EachColumnSortsBothWaysWithRowsWithoutAValueLast) {
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 2, 3, 4}));  // the service's order
  const std::vector<std::pair<int, std::vector<std::uint32_t>>> ascending = {
      {0, {2, 1, 3, 4}},  // titles as text
      {1, {2, 4, 1, 3}},  // counts as numbers: 5, 8, 30, 120
      {2, {3, 2, 1, 4}},  // last download
      {3, {3, 2, 1, 4}},  // last message's date
      {4, {3, 2, 1, 4}},  // new messages: 0, 2
      {5, {2, 1, 3, 4}},  // new since: only the second has news
      {6, {3, 1, 2, 4}},  // momentum: 0.5, 2.5, 40
  };
  for (const auto& [column, rows] : ascending) {
    clickHeader(column);
    if (column == 6) {
      // By momentum the fastest come first; the second click turns it.
      EXPECT_FALSE(list->IsAscendingSortIndicator());
      EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 1, 3, 4}));
      clickHeader(column);
    }
    EXPECT_EQ(order(), rows) << column;
    EXPECT_EQ(list->GetSortIndicator(), column);
    EXPECT_TRUE(list->IsAscendingSortIndicator());
    clickHeader(column);
    EXPECT_FALSE(list->IsAscendingSortIndicator());
    std::vector<std::uint32_t> reversed = order();
    // Descending: the rows with values reversed, those without still last.
    std::vector<std::uint32_t> expected;
    const size_t withValues = column == 0 || column == 1 ? 4
                              : column == 5              ? 1
                              : column == 6              ? 3
                                                         : 2;
    expected.assign(rows.rbegin() + static_cast<long>(rows.size() - withValues), rows.rend());
    expected.insert(expected.end(), rows.begin() + static_cast<long>(withValues), rows.end());
    EXPECT_EQ(reversed, expected) << column;
  }
}

TEST_F(ksThreadListCtrlTest, EveryColumnStaysOnScreenInANarrowList) {
  wxListItem header;
  header.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(1, header);
  EXPECT_EQ(utf8(header.GetText()), "レス数");  // the list's count, which it shows
  // The list of the main window at 800x600 and at 900x720, and a wide one.
  for (const int width : {560, 1100}) {
    SCOPED_TRACE(width);
    list->SetSize(width, 400);
    int right = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
      right += list->GetColumnWidth(column);
      EXPECT_GE(list->GetColumnWidth(column), 30) << column;
    }
    EXPECT_LE(right, list->GetClientSize().x);
    EXPECT_GE(list->GetColumnWidth(0), 120);
    if (width == 1100) {
      EXPECT_GE(list->GetColumnWidth(0), 250);
    }
  }
}

TEST_F(ksThreadListCtrlTest, ColumnsShowTheRecordAndMarksShowWhatIsNew) {
  const std::vector<std::vector<std::string>> shown = {
      {"b スレ", "30", "", "", "", "", "2.5"},
      {"A スレ", "5", utf8(wxDateTime(time_t(1714600000)).Format("%Y/%m/%d %H:%M")),
       "2024/05/01(水) 12:00:00.00", "2",
       utf8(wxDateTime(time_t(1714700000)).Format("%Y/%m/%d %H:%M")), "40.0"},
      {"c スレ", "120", utf8(wxDateTime(time_t(1714500000)).Format("%Y/%m/%d %H:%M")),
       "2024/04/30(火) 23:59:59.99", "0", "", "0.5"},
      {"Ｄ スレ", "8", "", "", "", "", ""}};
  for (long row = 0; row < 4; ++row) {
    for (int column = 0; column < 7; ++column) {
      EXPECT_EQ(utf8(list->GetItemText(row, column)), shown[row][column]) << row << "," << column;
    }
  }
  EXPECT_FALSE(list->isBold(0) || list->isMuted(0));
  EXPECT_TRUE(list->isBold(1));
  EXPECT_TRUE(list->isMuted(2));
  EXPECT_EQ(list->rowAttr(3), nullptr);
}

TEST_F(ksThreadListCtrlTest, AFreshFillKeepsTheSortAndTheFilter) {
  clickHeader(1);
  clickHeader(1);
  list->setFilter(wxString::FromUTF8("ｽﾚ"));
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{3, 1, 4, 2}));
  list->setFilter(wxString::FromUTF8("ａ"));
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{2}));
  std::vector<ksGuiMgr::ThreadEntry> again = sampleThreads();
  again[0].title = wxString::FromUTF8("a 新しい題");
  list->setThreads(std::move(again));
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(list->GetSortIndicator(), 1);
  EXPECT_FALSE(list->IsAscendingSortIndicator());
  list->setFilter(wxString());
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{3, 1, 4, 2}));
}

}  // namespace
