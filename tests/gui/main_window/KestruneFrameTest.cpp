// The main window on real controls in the running event loop, against the
// sample service on loopback.
#include "gui/main_window/KestruneFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <chrono>
#include <functional>

#include "gui/settings/Setting.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/main_window/ksThreadListCtrl.h"
#include "gui/main_window/ksTreeItemData.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/Ticker.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace std::chrono_literals;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// Lets the toolkit finish deferred work: pending events, idle handlers and
// the deletion of destroyed windows.
void settle() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

bool isTopLevelWindow(const wxWindow* window) {
  for (const wxWindow* top : wxTopLevelWindows) {
    if (top == window) return true;
  }
  return false;
}


class KestruneFrameTest : public SampleServiceFixture {
 protected:
  ~KestruneFrameTest() override {
    // Whatever a test left open goes, as when the user quits.
    if (manager.mainWindow != nullptr) manager.mainWindow->Close(true);
    settle();
    if (manager.threadWindow != nullptr) manager.threadWindow->Destroy();
    settle();
  }

  KestruneFrame& open() {
    manager.OpenMainWindow(nullptr, -1);
    return *manager.mainWindow;
  }
  template <typename T>
  T& find(const char* name) {
    wxWindow* window = wxWindow::FindWindowByName(name, manager.mainWindow);
    EXPECT_NE(window, nullptr) << name;
    return dynamic_cast<T&>(*window);
  }
  wxTreeCtrl& tree() { return find<wxTreeCtrl>("ID_TREECTRL1"); }
  wxNotebook& threadLists() { return find<wxNotebook>("ID_NOTEBOOK3"); }

  // The id of a menu item by its menu's and its own label.
  int menuItem(const char* menu, const char* item) {
    return manager.mainWindow->GetMenuBar()->FindMenuItem(wxString::FromUTF8(menu),
                                                          wxString::FromUTF8(item));
  }
  void choose(const char* menu, const char* item) {
    const int id = menuItem(menu, item);
    ASSERT_NE(id, wxNOT_FOUND) << item;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(manager.mainWindow);
    manager.mainWindow->GetEventHandler()->ProcessEvent(event);
  }

  // The tree as text: one line per item, indented by depth, with its board
  // id when it has one.
  std::vector<std::string> treeLines() {
    std::vector<std::string> lines;
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item, int depth) {
      const auto* data = static_cast<ksTreeItemData*>(tree().GetItemData(item));
      lines.push_back(std::string(depth * 2, ' ') + utf8(tree().GetItemText(item)) +
                      (data != nullptr && data->boardId != 0 ? " #" : ""));
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = tree().GetFirstChild(item, cookie); child.IsOk();
           child = tree().GetNextChild(item, cookie)) {
        walk(child, depth + 1);
      }
    };
    if (tree().GetRootItem().IsOk()) walk(tree().GetRootItem(), 0);
    return lines;
  }
  // The tree the sample service's board list gives.
  static std::vector<std::string> sampleTreeLines() {
    std::vector<std::string> lines{"2ch.net"};
    for (const auto& category : SampleService::sampleCategories()) {
      lines.push_back("  " + category.name);
      for (const auto& board : category.boards) lines.push_back("    " + board.name + " #");
    }
    return lines;
  }
  wxTreeItemId item(const std::string& label) {
    std::function<wxTreeItemId(const wxTreeItemId&)> search =
        [&](const wxTreeItemId& from) -> wxTreeItemId {
      if (utf8(tree().GetItemText(from)) == label) return from;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = tree().GetFirstChild(from, cookie); child.IsOk();
           child = tree().GetNextChild(from, cookie)) {
        if (const wxTreeItemId found = search(child); found.IsOk()) return found;
      }
      return wxTreeItemId();
    };
    return search(tree().GetRootItem());
  }
  void selectBoard(const std::string& label) {
    const wxTreeItemId found = item(label);
    ASSERT_TRUE(found.IsOk()) << label;
    tree().SelectItem(found);
  }
  std::vector<std::string> tabTitles() {
    std::vector<std::string> titles;
    for (size_t i = 0; i < threadLists().GetPageCount(); ++i) {
      titles.push_back(utf8(threadLists().GetPageText(i)));
    }
    return titles;
  }
  ksThreadListCtrl& listOfPage(size_t page) {
    auto* list = dynamic_cast<ksThreadListCtrl*>(
        wxWindow::FindWindowByName("listCtrl", threadLists().GetPage(page)));
    EXPECT_NE(list, nullptr);
    return *list;
  }
  // Sends what a click on a row sends.
  void selectRow(wxListCtrl& list, long row) {
    wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list.GetId());
    event.SetEventObject(&list);
    event.m_itemIndex = row;
    list.GetEventHandler()->ProcessEvent(event);
  }
  // The sources of every page the thread view holds, joined.
  std::string threadViewPages() {
    std::string pages;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
      if (auto* html = dynamic_cast<wxHtmlWindow*>(window)) {
        pages += utf8(*html->GetParser()->GetSource());
      }
      for (wxWindow* child : window->GetChildren()) walk(child);
    };
    walk(manager.threadWindow);
    return pages;
  }
  // Writes the service's board list to "2ch.brd" as a refresh would.
  void storeBoardList() {
    ksGuiMgr other;
    other.GetBoardList(false);
  }

  RecordingUiRequests ui;
  ksGuiMgr manager;
};

TEST_F(KestruneFrameTest, StartsWithTheStoredBoardListCollapsedAndDownloadsNothing) {
  storeBoardList();
  // A download now would fail and show a box.
  RefusingPort nothing;
  ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
  KestruneFrame& frame = open();
  EXPECT_TRUE(frame.IsShown());
  EXPECT_EQ(utf8(frame.GetTitle()), "板＆スレッドリスト - Kestrune");
  EXPECT_EQ(frame.GetClientSize(), wxSize(900, 673));
  EXPECT_EQ(treeLines(), sampleTreeLines());
  EXPECT_FALSE(tree().IsExpanded(tree().GetRootItem()));
  wxTreeItemIdValue cookie;
  for (wxTreeItemId category = tree().GetFirstChild(tree().GetRootItem(), cookie);
       category.IsOk(); category = tree().GetNextChild(tree().GetRootItem(), cookie)) {
    EXPECT_FALSE(tree().IsExpanded(category));
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(wxDir::Exists(wxString::FromUTF8(wd.file("Log"))));
}

TEST_F(KestruneFrameTest, StartsWithAnEmptyTreeWithoutAStoredList) {
  open();
  EXPECT_TRUE(treeLines().empty());
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(wd.file("2ch.brd"))));
}

TEST_F(KestruneFrameTest, LayoutHasEveryNamedControlAndPage) {
  open();
  const std::vector<std::pair<const char*, std::vector<std::string>>> notebooks = {
      {"ID_NOTEBOOK1", {"チャンネル一覧", "お気に入り", "履歴"}},
      {"ID_NOTEBOOK2", {"2ch", "まちBBS", "外部板", "ユーザー定義"}},
      {"ID_NOTEBOOK3", {"なんにもないよ"}}};
  for (const auto& [name, pages] : notebooks) {
    auto& notebook = find<wxNotebook>(name);
    std::vector<std::string> titles;
    for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
      titles.push_back(utf8(notebook.GetPageText(i)));
    }
    EXPECT_EQ(titles, pages) << name;
  }
  const std::vector<std::tuple<const char*, wxPoint, wxSize>> placed = {
      {"ID_NOTEBOOK1", {8, 48}, {256, 576}},  {"ID_NOTEBOOK2", {8, 8}, {232, 536}},
      {"ID_TREECTRL1", {8, 8}, {208, 496}},   {"ID_TREECTRL2", {8, 8}, {208, 496}},
      {"ID_TREECTRL3", {8, 8}, {208, 496}},   {"ID_TREECTRL4", {8, 8}, {208, 496}},
      {"ID_TREECTRL5", {8, 8}, {232, 536}},   {"ID_TREECTRL6", {8, 8}, {232, 536}},
      {"ID_NOTEBOOK3", {272, 48}, {616, 576}}};
  for (const auto& [name, position, size] : placed) {
    wxWindow& window = find<wxWindow>(name);
    EXPECT_EQ(window.GetPosition(), position) << name;
    EXPECT_EQ(window.GetSize(), size) << name;
  }
  EXPECT_EQ(find<wxWindow>("ID_PANEL1").GetSize(), wxSize(900, 673));
  EXPECT_EQ(find<wxStatusBar>("ID_STATUSBAR1").GetFieldsCount(), 1);
}

TEST_F(KestruneFrameTest, RefreshingTwiceShowsTheListOnce) {
  open();
  choose("板(&B)", "板一覧を取得＆更新");
  choose("板(&B)", "板一覧を取得＆更新");
  EXPECT_EQ(treeLines(), sampleTreeLines());
  EXPECT_TRUE(wxFileExists(wxString::FromUTF8(wd.file("2ch.brd"))));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, OnlyBoardsLoadTheirThreadListsIntoTabs) {
  storeBoardList();
  open();
  const auto& categories = SampleService::sampleCategories();
  tree().SelectItem(tree().GetRootItem());
  selectBoard(categories[0].name);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{"なんにもないよ"}));
  EXPECT_EQ(wxWindow::FindWindowByName("listCtrl", &threadLists()), nullptr);

  const std::string first = categories[0].boards[0].name;
  const std::string second = categories[1].boards[0].name;
  selectBoard(first);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{first}));
  EXPECT_EQ(threadLists().GetPage(0)->GetName(), "ID_PANEL9");
  selectBoard(second);
  selectBoard(first);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{first, second, first}));
  EXPECT_EQ(threadLists().GetSelection(), 2);

  ksThreadListCtrl& list = listOfPage(0);
  EXPECT_EQ(list.GetPosition(), wxPoint(8, 8));
  EXPECT_EQ(list.GetSize(), wxSize(592, 536));
  ASSERT_EQ(list.GetColumnCount(), 7);
  const char* const columns[] = {"タイトル", "取得件数", "最新取得日時", "最終書き込み",
                                 "新着件数", "新着日時", "勢い"};
  for (int c = 0; c < 7; ++c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list.GetColumn(c, column);
    EXPECT_EQ(utf8(column.GetText()), columns[c]);
  }
  const std::vector<std::string> keys = threadKeys(categories[0].boards[0].key);
  ASSERT_EQ(list.GetItemCount(), static_cast<int>(keys.size()));
  for (long row = 0; row < list.GetItemCount(); ++row) {
    EXPECT_FALSE(list.GetItemText(row, 0).empty());
    EXPECT_FALSE(list.GetItemText(row, 1).empty());
    for (int c = 2; c < 7; ++c) EXPECT_TRUE(list.GetItemText(row, c).empty());
    EXPECT_NE(list.threadIdAt(row), 0u);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, SelectingARowOpensTheThreadAndSelectingItAgainFetchesAgain) {
  storeBoardList();
  open();
  const auto& board = SampleService::sampleCategories()[0].boards[0];
  selectBoard(board.name);
  ksThreadListCtrl& list = listOfPage(0);
  selectRow(list, 0);
  ASSERT_NE(manager.threadWindow, nullptr);
  EXPECT_TRUE(manager.threadWindow->IsShown());
  EXPECT_EQ(utf8(manager.threadWindow->GetTitle()), "スレッド - Kestrune");
  const std::string firstPages = threadViewPages();
  EXPECT_NE(firstPages.find("<html"), std::string::npos);
  EXPECT_EQ(firstPages.find("書き換えた本文"), std::string::npos);

  // The service's copy changes; the same row fetches it again.
  const std::string key = threadKeys(board.key)[0];
  const std::string path = "/" + board.key + "/dat/" + key + ".dat";
  service->replace(path, std::make_shared<SampleService::SampleDocument>(
                             SampleService::makeSampleDocument(
                                 "text/plain; charset=Shift_JIS",
                                 "名無し<>sage<>2024/05/01<> 書き換えた本文 <>新しい題\n",
                                 1714521600)));
  selectRow(list, 1);
  selectRow(list, 0);
  EXPECT_NE(threadViewPages().find("書き換えた本文"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, DisabledAndUnboundMenuItemsDoNothing) {
  open();
  wxMenuBar* menus = manager.mainWindow->GetMenuBar();
  EXPECT_FALSE(menus->IsEnabled(menuItem("ファイル(&F)", "データのインポート")));
  EXPECT_FALSE(menus->IsEnabled(menuItem("ファイル(&F)", "データのエクスポート")));
  EXPECT_TRUE(menus->IsEnabled(menuItem("スレッド一覧(&T)", "スレッド一覧を更新する")));
  choose("スレッド一覧(&T)", "スレッド一覧を更新する");
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{"なんにもないよ"}));
  EXPECT_EQ(manager.threadWindow, nullptr);
  EXPECT_TRUE(ui.messages.empty());
  const wxMenuItem* quit = menus->FindItem(menuItem("ファイル(&F)", "終了"));
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(utf8(quit->GetHelp()), "Quit the application");
}

TEST_F(KestruneFrameTest, MenusOpenTheThreadViewAndSettingsWindows) {
  open();
  choose("ヘルプ(&F)", "リリースノートを見る...");
  ASSERT_NE(manager.threadWindow, nullptr);
  TVWindow* threadWindow = manager.threadWindow;
  choose("ファイル(&F)", "スレッドウィンドウを表示...");
  EXPECT_EQ(manager.threadWindow, threadWindow);

  const size_t before = wxTopLevelWindows.size();
  choose("設定(&S)", "設定を行う...");
  choose("設定(&S)", "設定を行う...");
  EXPECT_EQ(wxTopLevelWindows.size(), before + 2);
  for (wxWindow* window : wxTopLevelWindows) {
    if (dynamic_cast<Setting*>(window) != nullptr) {
      EXPECT_TRUE(window->IsShown());
      window->Destroy();
    }
  }
  settle();
}

TEST_F(KestruneFrameTest, SecondOpenOnlyFocusesTheWindow) {
  KestruneFrame& frame = open();
  const size_t before = wxTopLevelWindows.size();
  manager.OpenMainWindow(nullptr, -1);
  EXPECT_EQ(manager.mainWindow, &frame);
  EXPECT_EQ(wxTopLevelWindows.size(), before);
}

TEST_F(KestruneFrameTest, QuittingClosesTheThreadViewToo) {
  open();
  choose("ファイル(&F)", "スレッドウィンドウを表示...");
  TVWindow* threadWindow = manager.threadWindow;
  KestruneFrame* frame = manager.mainWindow;
  choose("ファイル(&F)", "終了");
  settle();
  EXPECT_FALSE(isTopLevelWindow(frame));
  EXPECT_FALSE(isTopLevelWindow(threadWindow));
}

TEST_F(KestruneFrameTest, QuittingWithoutTheThreadViewClosesOnlyThisWindow) {
  KestruneFrame* frame = &open();
  choose("ファイル(&F)", "終了");
  settle();
  EXPECT_FALSE(isTopLevelWindow(frame));
  EXPECT_EQ(manager.threadWindow, nullptr);
}

TEST_F(KestruneFrameTest, StatusBarSaysWhatIsFetchedWhileAJobRuns) {
  storeBoardList();
  open();
  const auto& board = SampleService::sampleCategories()[0].boards[0];
  service->delay("/" + board.key + "/subject.txt", 800ms);
  std::string during;
  bool busyDuring = false;
  Ticker look([&] {
    during = utf8(manager.mainWindow->GetStatusBar()->GetStatusText());
    busyDuring = wxIsBusy();
  });
  look.StartOnce(300);
  selectBoard(board.name);
  EXPECT_EQ(during, "「" + board.name + "」のスレッド一覧を取得しています...");
  EXPECT_TRUE(busyDuring);
  EXPECT_EQ(utf8(manager.mainWindow->GetStatusBar()->GetStatusText()), "");
  EXPECT_FALSE(wxIsBusy());
}

TEST_F(KestruneFrameTest, StatusBarClearsWhenAFetchFails) {
  storeBoardList();
  open();
  RefusingPort nothing;
  ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
  selectBoard(SampleService::sampleCategories()[0].boards[0].name);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "通信えらー！再試行してくだはい。。。");
  EXPECT_EQ(utf8(manager.mainWindow->GetStatusBar()->GetStatusText()), "");
  EXPECT_FALSE(wxIsBusy());
}

// A refresh chosen while the tree's own key handler waits for a board's list
// rebuilds the tree only after that handler has returned.
TEST_F(KestruneFrameTest, RefreshDuringAKeySelectionWaitsForTheTreeHandler) {
  storeBoardList();
  open();
  const auto& category = SampleService::sampleCategories()[0];
  service->delay("/" + category.boards[0].key + "/subject.txt", 600ms);
  tree().SetFocus();
  tree().Expand(item(category.name));
  tree().SelectItem(item(category.name));
  settle();
  const auto pressDown = [&] {
    wxKeyEvent down(wxEVT_CHAR);
    down.m_keyCode = WXK_DOWN;
    down.SetEventObject(&tree());
    tree().GetEventHandler()->ProcessEvent(down);
  };
  Ticker refresh([&] { choose("板(&B)", "板一覧を取得＆更新"); });
  refresh.StartOnce(200);
  pressDown();  // selects the first board, whose list is slow
  settle();
  EXPECT_EQ(treeLines(), sampleTreeLines());
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{category.boards[0].name}));
  pressDown();  // moves on in the rebuilt tree
  settle();
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, QuittingClosesOpenSettingsWindows) {
  open();
  choose("設定(&S)", "設定を行う...");
  choose("ファイル(&F)", "終了");
  settle();
  for (wxWindow* window : wxTopLevelWindows) {
    EXPECT_EQ(dynamic_cast<Setting*>(window), nullptr);
  }
}

// Closing the window while a handler of it waits for a job hides it at once
// and destroys it only when the job has ended.
TEST_F(KestruneFrameTest, ClosingDuringAJobWaitsForTheJobToEnd) {
  storeBoardList();
  KestruneFrame* frame = &open();
  const auto& board = SampleService::sampleCategories()[0].boards[0];
  service->delay("/" + board.key + "/subject.txt", 600ms);
  Ticker closeNow([&] { frame->Close(); });
  closeNow.StartOnce(200);
  selectBoard(board.name);
  EXPECT_FALSE(frame->IsShown());
  EXPECT_TRUE(isTopLevelWindow(frame));
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{board.name}));
  settle();
  EXPECT_FALSE(isTopLevelWindow(frame));
}

}  // namespace
