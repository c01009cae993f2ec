// The main window on real controls in the running event loop, against the
// sample service on loopback.
#include "gui/main_window/KestruneFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>

#include "bbs/marks/Favourites.h"
#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/thread_list/ksThreadRowMenu.h"
#include "gui/main_window/trees/ksTreeItemData.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/settings/Setting.h"
#include "gui/support/EventPump.h"
#include "gui/support/MainWindowDriver.h"
#include "gui/support/Ticker.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using namespace MainWindowDriver;

// The pointer is compared with the list's entries and never followed, so a test can ask about a
// window that has since been destroyed. A window waiting for its delayed deletion is still in the
// list and counts as one.
bool isTopLevelWindow(const wxWindow* window) {
  for (const wxWindow* top : wxTopLevelWindows) {
    if (top == window) return true;
  }
  return false;
}

// Whether the keyboard is in the control or in a window of its own.
bool holdsFocus(const wxWindow& control) {
  // The toolkit names the innermost window with the keyboard, which for a composite control can be
  // a child such as the list's rows window. Walking up the parents finds the control from there.
  // The walk ends at null, giving false, when the focus is elsewhere or nowhere.
  const wxWindow* focus = wxWindow::FindFocus();
  while (focus != nullptr && focus != &control) focus = focus->GetParent();
  return focus == &control;
}

// The path under which the service counts, delays and replaces a board's thread list. A key of
// "abc" gives "/abc/subject.txt".
std::string subjectPath(const std::string& boardKey) { return "/" + boardKey + "/subject.txt"; }

// The fixture turns the window's state into strings and request counts, so that one comparison
// with a whole vector also catches an extra, missing or misplaced entry.
class KestruneFrameTest : public MainWindowTest {
 protected:
  // The tree as text: one line per item, indented by depth, marked when it
  // names a board.
  std::vector<std::string> treeLines() {
    std::vector<std::string> lines;
    // A std::function, because the lambda has to call itself by name. An item is written before
    // its children, so the lines come in the order the tree shows them when fully expanded,
    // whether or not it is.
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item, int depth) {
      const auto* data = static_cast<ksTreeItemData*>(tree().GetItemData(item));
      // A board at depth 2 becomes four spaces, its name and " #", and a category at depth 1 two
      // spaces and its name. An item with no data, or with data whose board is empty, gets no
      // mark.
      lines.push_back(std::string(depth * 2, ' ') + utf8(tree().GetItemText(item)) +
                      (data != nullptr && !data->board.empty() ? " #" : ""));
      // The cookie holds the place among one item's children, so each level of the recursion needs
      // its own.
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = tree().GetFirstChild(item, cookie); child.IsOk();
           child = tree().GetNextChild(item, cookie)) {
        walk(child, depth + 1);
      }
    };
    // A tree without a root gives no lines at all, which differs from a tree with only a root.
    if (tree().GetRootItem().IsOk()) walk(tree().GetRootItem(), 0);
    return lines;
  }
  // The tree the sample service's board list gives.
  static std::vector<std::string> sampleTreeLines() {
    // This builds by hand the format treeLines() writes: root unindented, categories by two
    // spaces, boards by four and marked. A change to one of the two must be made in the other.
    std::vector<std::string> lines{"2ch.net"};
    for (const auto& category : SampleService::sampleCategories()) {
      lines.push_back("  " + category.name);
      for (const auto& board : category.boards) lines.push_back("    " + board.name + " #");
    }
    return lines;
  }
  // The count adds up over a test, so the expectations are running totals: 1 after a board is
  // opened, 2 after its list is fetched once more.
  std::size_t subjectRequests(const SampleService::SampleBoard& board) {
    return service->requestsFor(subjectPath(board.key));
  }
  // The sources of every page the thread view holds, joined.
  std::string threadViewPages() {
    std::string pages;
    // Visits the window and all its descendants, since the message views may sit at any depth.
    // Windows of other types add nothing themselves but are still searched.
    std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
      if (auto* view = dynamic_cast<ksMessageView*>(window)) pages += utf8(view->markup());
      for (wxWindow* child : window->GetChildren()) walk(child);
    };
    // Without a thread window the result is an empty string, so a search in it simply finds
    // nothing.
    if (manager->threadWindow != nullptr) walk(manager->threadWindow);
    return pages;
  }
  // A middle or right click on the tab of page, as the mouse sends it.
  void clickTab(size_t index, wxEventType type) {
    wxNotebook& tabs = threadLists();
    // Tries points on a grid, 4 pixels apart across and 2 down, until the notebook says one lies
    // on the wanted tab. The default position is (-1, -1), which the grid starting at (2, 2)
    // cannot produce, so it can stand for "not found". The break leaves only the inner loop; the
    // outer condition ends the search.
    wxPoint point = wxDefaultPosition;
    for (int y = 2; y < 60 && point == wxDefaultPosition; y += 2) {
      for (int x = 2; x < tabs.GetSize().x; x += 4) {
        if (tabs.HitTest(wxPoint(x, y)) == static_cast<int>(index)) {
          point = wxPoint(x, y);
          break;
        }
      }
    }
    // A fatal failure in a helper returns from the helper only, so the calling test goes on and
    // its own checks may fail as well.
    ASSERT_NE(point, wxDefaultPosition) << "no tab " << index;
    // The event is handled inside ProcessEvent(), without the X server or the event queue. That
    // makes the click independent of where the real pointer is.
    wxMouseEvent click(type);
    click.SetPosition(point);
    click.SetEventObject(&tabs);
    tabs.GetEventHandler()->ProcessEvent(click);
    settle();
  }
  static const SampleService::SampleBoard& board(size_t category, size_t index) {
    return SampleService::sampleCategories()[category].boards[index];
  }
};

TEST_F(KestruneFrameTest, StartsWithTheStoredBoardListCollapsedAndDownloadsNothing) {
  // The list has to be stored before open(), as the window must show it from its first moment.
  storeBoardList();
  // A download now would fail and show a box.
  RefusingPort nothing;
  // Declared after the port, so it is destroyed first: the variable never names a port that has
  // already been given up.
  ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
  KestruneFrame& frame = open();
  EXPECT_TRUE(frame.IsShown());
  EXPECT_EQ(utf8(frame.GetTitle()), "板＆スレッドリスト - Kestrune");
  EXPECT_EQ(frame.GetClientSize(), wxSize(900, 673));
  EXPECT_EQ(treeLines(), sampleTreeLines());
  // The text of the tree says nothing about expansion, so the root and each category are asked
  // separately.
  EXPECT_FALSE(tree().IsExpanded(tree().GetRootItem()));
  wxTreeItemIdValue cookie;
  for (wxTreeItemId category = tree().GetFirstChild(tree().GetRootItem(), cookie); category.IsOk();
       category = tree().GetNextChild(tree().GetRootItem(), cookie)) {
    EXPECT_FALSE(tree().IsExpanded(category));
  }
  EXPECT_EQ(statusText(), "");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(wxDir::Exists(wxString::FromUTF8(wd.file("Log"))));
}

TEST_F(KestruneFrameTest, AFirstStartSaysWhereTheBoardsComeFrom) {
  // No board list is stored here, so the hint is the tree's only item. It is the root itself, and
  // without the " #" mark it names no board.
  open();
  EXPECT_EQ(treeLines(), std::vector<std::string>{"板(B) → 板一覧を取得＆更新"});
  EXPECT_EQ(statusText(), "板(B) → 板一覧を取得＆更新");
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(wd.file("2ch.brd"))));
  // The hint opens nothing.
  clickItem(tree(), tree().GetRootItem());
  settle();
  // This is the placeholder page's title, shown while no board is open.
  EXPECT_EQ(tabTitles(), std::vector<std::string>{"なんにもないよ"});

  // Fetching the board list while the service is unreachable keeps the hint.
  {
    // The block limits the refused port to this one fetch. After the closing brace the same
    // command reaches the sample service again.
    RefusingPort nothing;
    ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
    choose("板(&B)", "板一覧を取得＆更新");
  }
  EXPECT_EQ(treeLines(), std::vector<std::string>{"板(B) → 板一覧を取得＆更新"});
  EXPECT_EQ(ui.messages.size(), 1u);
  choose("板(&B)", "板一覧を取得＆更新");
  EXPECT_EQ(treeLines(), sampleTreeLines());
  // The hint was in the status bar as well as in the tree, and a successful fetch has to clear
  // both.
  EXPECT_EQ(statusText(), "");
}

TEST_F(KestruneFrameTest, LayoutHasEveryNamedControlAndPage) {
  open();
  const std::vector<std::pair<const char*, std::vector<std::string>>> notebooks = {
      {"ID_NOTEBOOK1", {"チャンネル一覧", "お気に入り", "履歴"}},
      {"ID_NOTEBOOK2", {"2ch", "まちBBS", "外部板", "ユーザー定義"}},
      {"ID_NOTEBOOK3", {"なんにもないよ"}}};
  // Whole lists of titles are compared, so a page added or moved fails the test just as a missing
  // one does.
  for (const auto& [name, pages] : notebooks) {
    auto& notebook = find<wxNotebook>(name);
    std::vector<std::string> titles;
    for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
      titles.push_back(utf8(notebook.GetPageText(i)));
    }
    EXPECT_EQ(titles, pages) << name;
  }
  for (const char* name :
       {"ID_PANEL1", "ID_PANEL2", "ID_PANEL3", "ID_PANEL4", "ID_PANEL5", "ID_PANEL6", "ID_PANEL7",
        "ID_PANEL8", "ID_PANEL9", "ID_TREECTRL2", "ID_TREECTRL3", "ID_TREECTRL4", "ID_TREECTRL5",
        "ID_TREECTRL6", "ID_SPLITTERWINDOW1"}) {
    // The result is not used; looking the control up by its name is the check.
    find<wxWindow>(name);
  }
  EXPECT_EQ(find<wxStatusBar>("ID_STATUSBAR1").GetFieldsCount(), 1);
  EXPECT_EQ(find<wxWindow>("ID_PANEL1").GetSize(), wxSize(900, 673));
  // The board side opens as wide as it always did, the lists beside it.
  EXPECT_EQ(find<wxWindow>("ID_NOTEBOOK1").GetSize().x, 256);
  // Screen positions are compared because a window's own position is relative to its parent, and
  // the two need not share one.
  EXPECT_EQ(find<wxWindow>("ID_NOTEBOOK1").GetScreenPosition().x -
                find<wxWindow>("ID_PANEL1").GetScreenPosition().x,
            8);
}

// The tree and the lists share the whole client area at any size.
TEST_F(KestruneFrameTest, TheTreeAndTheListsGrowAndShrinkWithTheWindow) {
  storeBoardList();
  KestruneFrame& frame = open();
  openBoard(board(0, 0).name);
  // Resizes the window, waits until the new size has reached the inner controls, checks the
  // margins and returns the sizes of both sides, so that two calls can be compared.
  const auto fills = [&](const wxSize& client) {
    frame.SetClientSize(client);
    frame.Layout();
    const wxWindow& panel = find<wxWindow>("ID_PANEL1");
    const wxWindow& treeSide = find<wxWindow>("ID_NOTEBOOK1");
    const wxWindow& lists = threadLists();
    // The notebooks' pages take their size after the notebooks have theirs.
    pumpUntil([&] {
      // The 120 and 40 pixels are slack for what surrounds the tree and the list inside their
      // notebooks. The result of the wait is not looked at, as the checks below and after the
      // calls report a layout that never settled.
      return frame.GetClientSize() == client && panel.GetSize() == client &&
             tree().GetSize().y > treeSide.GetSize().y - 120 &&
             list(0).GetSize().x > lists.GetSize().x - 40 &&
             list(0).GetSize().y > lists.GetSize().y - 120;
    });
    const wxRect treeRect(treeSide.GetScreenPosition(), treeSide.GetSize());
    const wxRect listRect(lists.GetScreenPosition(), lists.GetSize());
    EXPECT_EQ(panel.GetSize(), frame.GetClientSize());
    const wxRect area(panel.GetScreenPosition(), panel.GetSize());
    // Each side reaches to 8 pixels from the edges of the area it shares.
    EXPECT_EQ(treeRect.GetLeft() - area.GetLeft(), 8) << client.x;
    // GetRight() and GetBottom() give the last pixel inside a rectangle. With an area from 0 to
    // 699 and a list ending at 691 the difference is 8, with no correction by one.
    EXPECT_EQ(area.GetRight() - listRect.GetRight(), 8) << client.x;
    EXPECT_EQ(area.GetBottom() - listRect.GetBottom(), 8) << client.x;
    EXPECT_EQ(listRect.GetTop(), treeRect.GetTop());
    EXPECT_EQ(listRect.GetHeight(), treeRect.GetHeight());
    EXPECT_GT(listRect.GetLeft(), treeRect.GetRight());
    return std::make_pair(treeRect.GetSize(), listRect.GetSize());
  };
  const auto [smallTree, smallList] = fills(wxSize(700, 450));
  const auto [largeTree, largeList] = fills(wxSize(1200, 900));
  EXPECT_GT(largeTree.x, smallTree.x);
  // The client height grows by 450 between the two calls, so a gain above 400 shows that the side
  // took nearly all of it.
  EXPECT_GT(largeTree.y, smallTree.y + 400);
  // Of the 500 pixels gained in width the list must take more than 300. The tree side gets a share
  // too, as checked above, but the smaller one.
  EXPECT_GT(largeList.x, smallList.x + 300);
  EXPECT_GT(largeList.y, smallList.y + 400);
  // The tree and the list inside fill their pages too.
  EXPECT_GT(tree().GetSize().y, largeTree.y - 120);
  EXPECT_GT(list(0).GetSize().x, largeList.x - 40);
  EXPECT_GT(list(0).GetSize().y, largeList.y - 120);
  // The title column takes what the others leave, and grows with the list.
  int others = 0;
  // Starts at 1 because column 0 is the title, whose width is judged against the sum of the rest.
  for (int c = 1; c < list(0).GetColumnCount(); ++c) others += list(0).GetColumnWidth(c);
  const int title = list(0).GetColumnWidth(0);
  EXPECT_GE(title, 120);
  EXPECT_LE(title + others, list(0).GetClientSize().x);
  // The reader moves the sash.
  auto& splitter = find<wxSplitterWindow>("ID_SPLITTERWINDOW1");
  splitter.SetSashPosition(400);
  // The sash moves at once, but the windows beside it may take their sizes only later in the loop,
  // so the width is waited for.
  EXPECT_TRUE(pumpUntil([&] { return find<wxWindow>("ID_NOTEBOOK1").GetSize().x == 400; }))
      << find<wxWindow>("ID_NOTEBOOK1").GetSize().x;
  // Given the room, the title column takes it.
  frame.SetClientSize(wxSize(1280, 900));
  // Both steps give the list room: the window is wider than the 1200 pixels at which the title was
  // measured, and the sash goes back from 400 to 256.
  splitter.SetSashPosition(256);
  pumpUntil([&] { return list(0).GetColumnWidth(0) > title; });
  EXPECT_GT(list(0).GetColumnWidth(0), title);
  // The sum measured at the earlier size is used again, so this also relies on the other columns
  // keeping their widths while the title grows.
  EXPECT_LE(list(0).GetColumnWidth(0) + others, list(0).GetClientSize().x);
  // At the default size and at 800x600 every column of the list is on
  // screen: the title column gives way first.
  splitter.SetSashPosition(256);
  // These are outer sizes, set with SetSize(), so the client area is smaller than the numbers say
  // by the window's decorations and bars.
  for (const wxSize size : {wxSize(900, 720), wxSize(800, 600)}) {
    SCOPED_TRACE(size.x);
    frame.SetSize(size);
    // Adds up the widths anew each time it is asked, because the title column may still be
    // shrinking while pumpUntil() waits.
    const auto columnsFit = [&] {
      int right = 0;
      for (int c = 0; c < list(0).GetColumnCount(); ++c) right += list(0).GetColumnWidth(c);
      return right <= list(0).GetClientSize().x;
    };
    EXPECT_TRUE(pumpUntil(columnsFit)) << list(0).GetClientSize().x;
    // Giving way has a limit: the title may fall below the 120 pixels asked for in the large
    // window, but not below 100.
    EXPECT_GE(list(0).GetColumnWidth(0), 100);
  }
}

TEST_F(KestruneFrameTest, RefreshingTwiceShowsTheListOnce) {
  open();
  choose("板(&B)", "板一覧を取得＆更新");
  // The second fetch has to replace the items of the first. Were they added instead, the
  // comparison of the whole tree would show each category twice.
  choose("板(&B)", "板一覧を取得＆更新");
  EXPECT_EQ(treeLines(), sampleTreeLines());
  EXPECT_TRUE(wxFileExists(wxString::FromUTF8(wd.file("2ch.brd"))));
  EXPECT_TRUE(ui.messages.empty());
  // The fetched list has the keyboard: the arrows move in it at once.
  EXPECT_EQ(wxWindow::FindFocus(), &tree());
  // Checked first so that the comparison below cannot succeed with two invalid items, as in an
  // empty tree.
  ASSERT_TRUE(tree().GetSelection().IsOk());
  EXPECT_EQ(tree().GetSelection(), tree().GetRootItem());
}

TEST_F(KestruneFrameTest, ArrowsMoveWithoutARequestWhileEnterAndAClickOpen) {
  storeBoardList();
  KestruneFrame& frame = open();
  const auto& category = SampleService::sampleCategories()[0];
  // The category must be expanded before the keys are sent, or Down would go to the next category
  // instead of into its boards.
  tree().Expand(findItem(tree(), category.name));
  tree().SelectItem(findItem(tree(), category.name));
  frame.Raise();
  tree().SetFocus();
  // Simulated keys go to whatever window has the keyboard, not to a chosen control. Sent before
  // the window is active and the tree focused, they would be lost or land elsewhere.
  pumpUntil([&] { return frame.IsActive() && holdsFocus(tree()); });
  // Real keys, through the X server.
  wxUIActionSimulator keys;
  // From the category, three presses go to boards 0, 1 and 2, so two boards are passed on the way
  // and one is left selected.
  for (int i = 0; i < 3; ++i) keys.Char(WXK_DOWN);
  pumpUntil([&] { return tree().GetSelection() == findItem(tree(), category.boards[2].name); });
  EXPECT_EQ(utf8(tree().GetItemText(tree().GetSelection())), category.boards[2].name);
  EXPECT_EQ(tabTitles(), std::vector<std::string>{"なんにもないよ"});
  for (size_t b = 0; b < 3; ++b) EXPECT_EQ(subjectRequests(category.boards[b]), 0u);

  keys.Char(WXK_RETURN);
  pumpUntil([&] { return tabTitles() == std::vector<std::string>{category.boards[2].name}; });
  EXPECT_EQ(tabTitles(), std::vector<std::string>{category.boards[2].name});
  EXPECT_EQ(subjectRequests(category.boards[2]), 1u);
  // The keys stay in the tree.
  EXPECT_EQ(wxWindow::FindFocus(), &tree());

  // A click on a board opens it; on a category it only selects.
  openBoard(category.boards[0].name);
  EXPECT_EQ(tabTitles(),
            (std::vector<std::string>{category.boards[2].name, category.boards[0].name}));
  EXPECT_EQ(subjectRequests(category.boards[0]), 1u);
  // The helper clicks whatever item bears the name, so it serves for a category too. The count of
  // tabs staying at 2 shows that nothing was opened.
  openBoard(SampleService::sampleCategories()[1].name);
  EXPECT_EQ(tabTitles().size(), 2u);

  // In the list the same: arrows move, Enter opens the thread.
  ksThreadListCtrl& threads = list(1);
  threads.SetFocus();
  // The arrows start from the focused row, so selecting row 0 alone would not do. With both states
  // set, two presses of Down lead to row 2.
  threads.SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  pumpUntil([&] { return holdsFocus(threads); });
  keys.Char(WXK_DOWN);
  keys.Char(WXK_DOWN);
  pumpUntil([&] { return threads.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == 2; });
  // Moving through the rows must not even create the thread window, and the loop below makes sure
  // that no thread of the board was requested.
  EXPECT_EQ(manager->threadWindow, nullptr);
  const std::vector<std::string> keysOfBoard = threadKeys(category.boards[0].key);
  for (const std::string& key : keysOfBoard) {
    EXPECT_EQ(service->requestsFor("/" + category.boards[0].key + "/dat/" + key + ".dat"), 0u);
  }
  keys.Char(WXK_RETURN);
  pumpUntil([&] { return manager->threadWindow != nullptr; });
  ASSERT_NE(manager->threadWindow, nullptr);
  const long selected = threads.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  EXPECT_EQ(selected, 2);
  // The key is read from the row and not taken from the sample's list by position, since the list
  // control may show the threads in another order.
  const std::string opened = utf8(threads.threadAt(selected)->thread.threadKey());
  EXPECT_EQ(service->requestsFor("/" + category.boards[0].key + "/dat/" + opened + ".dat"), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, ABoardChosenAgainKeepsItsOneTabAndFetchesAgain) {
  storeBoardList();
  open();
  const auto& first = board(0, 0);
  const auto& second = board(1, 0);
  openBoard(first.name);
  // The placeholder page has the name "ID_PANEL9", so this name shows that the first page now
  // belongs to the board.
  EXPECT_EQ(threadLists().GetPage(0)->GetName(), "panel");
  openBoard(second.name);
  EXPECT_EQ(threadLists().GetSelection(), 1);
  openBoard(first.name);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{first.name, second.name}));
  EXPECT_EQ(threadLists().GetSelection(), 0);
  EXPECT_EQ(subjectRequests(first), 2u);
  // Also under the ids of a newer board list, and by Enter.
  choose("板(&B)", "板一覧を取得＆更新");
  settle();
  tree().SetFocus();
  // The fetch has rebuilt the tree, so the item is looked up again; one found earlier would no
  // longer be valid.
  tree().SelectItem(findItem(tree(), second.name));
  pressKey(tree(), WXK_RETURN);
  settle();
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{first.name, second.name}));
  EXPECT_EQ(threadLists().GetSelection(), 1);
  EXPECT_EQ(subjectRequests(second), 2u);

  ksThreadListCtrl& threads = list(0);
  ASSERT_EQ(threads.GetColumnCount(), 7);
  const char* const columns[] = {"タイトル", "レス数", "最新取得日時", "最終書き込み",
                                 "新着件数", "新着日時", "勢い"};
  for (int c = 0; c < 7; ++c) {
    wxListItem column;
    // GetColumn() fills in only the fields the mask names, so without this line the text would
    // come back empty.
    column.SetMask(wxLIST_MASK_TEXT);
    threads.GetColumn(c, column);
    EXPECT_EQ(utf8(column.GetText()), columns[c]);
  }
  ASSERT_EQ(threads.GetItemCount(), static_cast<int>(threadKeys(first.key).size()));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, TabsCloseByMiddleClickMenuAndCtrlW) {
  storeBoardList();
  KestruneFrame& frame = open();
  const std::string a = board(0, 0).name, b = board(0, 1).name, c = board(1, 0).name,
                    d = board(1, 1).name;
  for (const std::string& name : {a, b, c, d}) openBoard(name);
  ASSERT_EQ(tabTitles(), (std::vector<std::string>{a, b, c, d}));

  // The last board opened has the selected tab, so this closes a tab in the background: the one
  // under the pointer goes, not the current one.
  clickTab(1, wxEVT_MIDDLE_DOWN);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{a, c, d}));

  // Indices count the tabs as they are now. With a, c and d left, 2 is d; after d is closed, 1 is
  // c, and closing the others removes a.
  wxMenu& menu = frame.prepareTabMenu(2);
  EXPECT_EQ(utf8(menu.GetLabel(KestruneFrame::ID_TAB_CLOSE)), "このタブを閉じる");
  EXPECT_EQ(utf8(menu.GetLabel(KestruneFrame::ID_TAB_CLOSE_OTHERS)), "ほかのタブをすべて閉じる");
  menu.SendEvent(KestruneFrame::ID_TAB_CLOSE);
  settle();
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{a, c}));

  frame.prepareTabMenu(1).SendEvent(KestruneFrame::ID_TAB_CLOSE_OTHERS);
  settle();
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{c}));

  list(0).SetFocus();
  threadLists().SetSelection(0);
  // The key goes to the child window that holds the rows, as that is where the list's keyboard
  // input arrives.
  pressKey(list(0).rowsWindow(), 'W', wxMOD_CONTROL);
  settle();
  // The last board tab leaves the placeholder.
  EXPECT_EQ(tabTitles(), std::vector<std::string>{"なんにもないよ"});
  EXPECT_EQ(threadLists().GetPage(0)->GetName(), "ID_PANEL9");
  EXPECT_EQ(statusText(), "");
  // With only the placeholder left, the shortcut has nothing to close and must not remove that
  // page.
  pressKey(tree(), 'W', wxMOD_CONTROL);
  settle();
  EXPECT_EQ(tabTitles(), std::vector<std::string>{"なんにもないよ"});
  // And the next board takes its place again.
  openBoard(a);
  EXPECT_EQ(tabTitles(), std::vector<std::string>{a});
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, TheUpdateCommandAndF5FetchTheListAgain) {
  storeBoardList();
  open();
  choose("スレッド一覧(&T)", "スレッド一覧を更新する");  // no board tab: nothing
  EXPECT_EQ(tabTitles(), std::vector<std::string>{"なんにもないよ"});
  const auto& first = board(0, 0);
  const auto& second = board(0, 1);
  openBoard(first.name);
  openBoard(second.name);
  // Opening the second board selected its tab. Going back to the first shows that the command
  // follows the selected tab: the first board's count becomes 2 and the second's stays 1.
  threadLists().SetSelection(0);
  choose("スレッド一覧(&T)", "スレッド一覧を更新する");
  EXPECT_EQ(subjectRequests(first), 2u);
  EXPECT_EQ(subjectRequests(second), 1u);

  // The service's list changes; F5 in the list shows it.
  const std::string key = threadKeys(first.key)[0];
  // The changed document is made from a copy of the sample's own list, in which only this thread's
  // count becomes 999. The number in the row can therefore come only from a new fetch.
  service->replace(subjectPath(first.key),
                   std::make_shared<SampleService::SampleDocument>(SampleService::withThreadCount(
                       *sampleSite().find(subjectPath(first.key)), key, 999, 1714600000)));
  list(0).SetFocus();
  pressKey(list(0).rowsWindow(), WXK_F5);
  settle();
  EXPECT_EQ(subjectRequests(first), 3u);
  // The row is found by key, because a new count may move the thread within the list.
  EXPECT_EQ(utf8(list(0).GetItemText(rowOfKey(list(0), key), 1)), "999");
  // F5 elsewhere fetches nothing.
  tree().SetFocus();
  pressKey(tree(), WXK_F5);
  settle();
  EXPECT_EQ(subjectRequests(first), 3u);
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{first.name, second.name}));
  EXPECT_TRUE(ui.messages.empty());
}

// Read a thread, let the service add messages, fetch the list again: the
// row shows what is new, in bold, and the read rows without news are muted.
TEST_F(KestruneFrameTest, AfterReadingTheListShowsWhatIsNew) {
  storeBoardList();
  open();
  const auto& shown = board(0, 0);
  openBoard(shown.name);
  ksThreadListCtrl& threads = list(0);
  const std::vector<std::string> keys = threadKeys(shown.key);
  // Three threads take three parts: the first is read and then grows, the second is read and stays
  // as it is, and the third is never opened.
  const std::string grown = keys[0], quiet = keys[1];
  for (long row = 0; row < threads.GetItemCount(); ++row) {
    // Columns 2 to 5 tell of the reader's own downloads and of what is new since, so they are
    // empty until a thread has been read.
    for (int c = 2; c < 6; ++c) EXPECT_TRUE(threads.GetItemText(row, c).empty());
    // Every thread has a momentum: its key is when it was made.
    EXPECT_FALSE(threads.GetItemText(row, 6).empty());
  }
  // Taken before the first download, so that it is a lower bound for every time recorded later in
  // the test.
  const std::time_t before = std::time(nullptr);
  clickRow(threads, rowOfKey(threads, grown));
  settle();
  clickRow(threads, rowOfKey(threads, quiet));
  settle();
  ASSERT_NE(manager->threadWindow, nullptr);
  EXPECT_EQ(service->requestsFor("/" + shown.key + "/dat/" + grown + ".dat"), 1u);

  const std::string datPath = "/" + shown.key + "/dat/" + grown + ".dat";
  const SampleService::SampleDocument& dat = *sampleSite().find(datPath);
  // The file has one message to a line, so its line breaks give the number of messages. With 10
  // lines, the list must later say 13 and mark 3 as new.
  const std::size_t messages = std::count(dat.body.begin(), dat.body.end(), '\n');
  service->replace(datPath,
                   std::make_shared<SampleService::SampleDocument>(
                       SampleService::withMessagesAppended(dat, {"一", "二", "三"}, 1714600000)));
  // The thread and the board's list are separate documents, and both must change. The row learns
  // of the new messages from the list alone, while the thread supplies them when it is opened
  // again.
  service->replace(
      subjectPath(shown.key),
      std::make_shared<SampleService::SampleDocument>(SampleService::withThreadCount(
          *sampleSite().find(subjectPath(shown.key)), grown, messages + 3, 1714600000)));
  choose("スレッド一覧(&T)", "スレッド一覧を更新する");
  const long row = rowOfKey(threads, grown);
  ASSERT_GE(row, 0);
  const wxString expectedTime = wxDateTime(before).Format("%Y/%m/%d");
  EXPECT_EQ(utf8(threads.GetItemText(row, 1)), std::to_string(messages + 3));
  EXPECT_EQ(threads.GetItemText(row, 2).Left(10), expectedTime);  // last download
  // Only the length is compared: it shows that the date was taken over whole, without tying the
  // test to the sample's last message.
  EXPECT_EQ(threads.GetItemText(row, 3).length(),
            wxString::FromUTF8("2024/05/01(水) 12:00:00.00").length());
  EXPECT_EQ(utf8(threads.GetItemText(row, 4)), "3");
  EXPECT_EQ(threads.GetItemText(row, 5).Left(10), expectedTime);  // new since
  const ksGuiMgr::ThreadEntry* entry = threads.threadAt(row);
  ASSERT_NE(entry, nullptr);
  EXPECT_GE(entry->state.newSince, before);
  EXPECT_TRUE(threads.isBold(row));
  const long quietRow = rowOfKey(threads, quiet);
  EXPECT_EQ(utf8(threads.GetItemText(quietRow, 4)), "0");
  EXPECT_TRUE(threads.GetItemText(quietRow, 5).empty());
  EXPECT_TRUE(threads.isMuted(quietRow));
  // A thread that was never read has no attributes of its own, so it is neither bold nor muted.
  EXPECT_EQ(threads.rowAttr(rowOfKey(threads, keys[2])), nullptr);
  const long unread = rowOfKey(threads, keys[2]);
  for (int c = 2; c < 6; ++c) EXPECT_TRUE(threads.GetItemText(unread, c).empty()) << c;

  // Reading the new messages clears the mark.
  clickRow(threads, row);
  settle();
  EXPECT_NE(threadViewPages().find("三"), std::string::npos);
  choose("スレッド一覧(&T)", "スレッド一覧を更新する");
  // The number of new messages is what the list gives beyond what has been read, so it falls from
  // 3 to 0 although the list itself did not change again.
  EXPECT_EQ(utf8(threads.GetItemText(rowOfKey(threads, grown), 4)), "0");
  EXPECT_TRUE(threads.isMuted(rowOfKey(threads, grown)));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, TheFilterNarrowsTheRowsAsTheReaderTypesAndEscapeClearsIt) {
  storeBoardList();
  open();
  const auto& shown = board(0, 0);
  // Titles written in each width.
  const std::string subject =
      "1700000001.dat<>ＡＢＣニュース 1 (5)\n"
      "1700000002.dat<>abcﾆｭｰｽ 2 (6)\n"
      "1700000003.dat<>ほかの話題 (7)\n";
  // The replacement must come before the board is opened, since the page is filled from the fetch
  // that opening it starts.
  service->replace(
      subjectPath(shown.key),
      std::make_shared<SampleService::SampleDocument>(
          SampleService::makeSampleDocument("text/plain; charset=Shift_JIS", subject, 1714521600)));
  openBoard(shown.name);
  ksBoardPage& board = page(0);
  EXPECT_EQ(board.filter().GetName(), "ID_THREADFILTER");
  EXPECT_EQ(statusText(), "3 / 3 スレッド");
  // The first titles differ in width only, apart from their numbers, so text typed in either width
  // must find both. The half-width text with " 2" finds just the second, which shows that the
  // digit counts too. A text found nowhere leaves no rows.
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"abc", {"1700000001", "1700000002"}},
      {"ＡＢＣ", {"1700000001", "1700000002"}},
      {"ニュース", {"1700000001", "1700000002"}},
      {"ﾆｭｰｽ 2", {"1700000002"}},
      {"話題", {"1700000003"}},
      {"xyz", {}},
  };
  for (const auto& [text, keys] : cases) {
    board.filter().SetFocus();
    // ChangeValue() sends no text event, while AppendText() sends one for each character. The rows
    // are thus narrowed step by step as in typing, and the filter of the previous case is replaced
    // at the first character.
    board.filter().ChangeValue(wxString());
    for (const wxString& c : wxString::FromUTF8(text)) board.filter().AppendText(c);
    std::vector<std::string> shownKeys;
    for (long row = 0; row < board.list().GetItemCount(); ++row) {
      shownKeys.push_back(utf8(board.list().threadAt(row)->thread.threadKey()));
    }
    EXPECT_EQ(shownKeys, keys) << text;
    // The first number follows the filter, and the second stays at the 3 threads of the board.
    EXPECT_EQ(statusText(), std::to_string(keys.size()) + " / 3 スレッド") << text;
  }
  pressKey(board.filter(), WXK_ESCAPE);
  settle();
  EXPECT_TRUE(board.filter().GetValue().empty());
  EXPECT_EQ(board.list().GetItemCount(), 3);
  EXPECT_EQ(statusText(), "3 / 3 スレッド");
}

TEST_F(KestruneFrameTest, TheRowMenuOpensFetchesKeepsAndHandsTheAddressOn) {
  storeBoardList();
  KestruneFrame& frame = open();
  const auto& shown = board(0, 0);
  openBoard(shown.name);
  ksBoardPage& board = page(0);
  const std::string key = threadKeys(shown.key)[0];
  const long row = rowOfKey(board.list(), key);
  // The menu is prepared anew before nearly every command below, because its labels follow the
  // thread's state. SendEvent() then acts as a choice without the menu being popped up.
  wxMenu& menu = frame.prepareRowMenu(board, row);
  const std::vector<std::pair<long, const char*>> entries = {
      {ksThreadRowMenu::ID_OPEN, "開く"},
      {ksThreadRowMenu::ID_REFETCH, "再取得"},
      {ksThreadRowMenu::ID_FAVOURITE, "お気に入りに追加"},
      {ksThreadRowMenu::ID_BROWSER, "ブラウザで開く"}};
  for (const auto& [id, label] : entries) {
    EXPECT_EQ(utf8(menu.GetLabel(id)), label);
    EXPECT_TRUE(menu.IsEnabled(id));
  }
  const std::string dat = "/" + shown.key + "/dat/" + key + ".dat";
  menu.SendEvent(ksThreadRowMenu::ID_OPEN);
  settle();
  frame.prepareRowMenu(board, row).SendEvent(ksThreadRowMenu::ID_REFETCH);
  settle();
  // One request is from opening the thread and one from fetching it again.
  EXPECT_EQ(service->requestsFor(dat), 2u);

  frame.prepareRowMenu(board, row).SendEvent(ksThreadRowMenu::ID_FAVOURITE);
  // Fatal on failure, because the lines below read the first entry, which an empty list does not
  // have.
  ASSERT_EQ(manager->favourites().threads().size(), 1u);
  EXPECT_EQ(utf8(manager->favourites().threads()[0].thread.threadKey()), key);
  EXPECT_EQ(utf8(manager->favourites().threads()[0].boardName), shown.name);
  // The same command both adds and removes. Its label names what the next choice will do, so it
  // changes once the thread is kept.
  EXPECT_EQ(utf8(frame.prepareRowMenu(board, row).GetLabel(ksThreadRowMenu::ID_FAVOURITE)),
            "お気に入りから削除");
  frame.prepareRowMenu(board, row).SendEvent(ksThreadRowMenu::ID_FAVOURITE);
  EXPECT_TRUE(manager->favourites().threads().empty());

  frame.prepareRowMenu(board, row).SendEvent(ksThreadRowMenu::ID_BROWSER);
  ASSERT_EQ(ui.openedUrls.size(), 1u);
  EXPECT_EQ(ui.openedUrls[0],
            "http://" + shown.host + "/test/read.cgi/" + shown.key + "/" + key + "/");
  // Beyond the last row there is nothing to act on.
  wxMenu& beyond = frame.prepareRowMenu(board, board.list().GetItemCount());
  for (const auto& [id, label] : entries) EXPECT_FALSE(beyond.IsEnabled(id)) << label;
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, DisabledMenuItemsStayDisabled) {
  open();
  wxMenuBar* menus = manager->mainWindow->GetMenuBar();
  // Gives the id of an entry from its visible texts, since the menu bar is asked by id whether the
  // entry is enabled.
  const auto item = [&](const char* menu, const char* label) {
    return menus->FindMenuItem(wxString::FromUTF8(menu), wxString::FromUTF8(label));
  };
  EXPECT_FALSE(menus->IsEnabled(item("ファイル(&F)", "データのインポート")));
  EXPECT_FALSE(menus->IsEnabled(item("ファイル(&F)", "データのエクスポート")));
  EXPECT_TRUE(menus->IsEnabled(item("スレッド一覧(&T)", "スレッド一覧を更新する")));
  const wxMenuItem* quit = menus->FindItem(item("ファイル(&F)", "終了"));
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(utf8(quit->GetHelp()), "Quit the application");
}

TEST_F(KestruneFrameTest, MenusOpenTheThreadViewAndSettingsWindows) {
  open();
  choose("ヘルプ(&F)", "リリースノートを見る...");
  ASSERT_NE(manager->threadWindow, nullptr);
  TVWindow* threadWindow = manager->threadWindow;
  choose("ファイル(&F)", "スレッドウィンドウを表示...");
  // The thread window opened by the other menu has to be used again, so the pointer must not
  // change.
  EXPECT_EQ(manager->threadWindow, threadWindow);

  // A second choice brings the one settings window forward.
  const size_t before = wxTopLevelWindows.size();
  choose("設定(&S)", "設定を行う...");
  choose("設定(&S)", "設定を行う...");
  // Two choices may add only one window to the list, whatever other windows were there before.
  EXPECT_EQ(wxTopLevelWindows.size(), before + 1);
  for (wxWindow* window : wxTopLevelWindows) {
    if (dynamic_cast<Setting*>(window) != nullptr) {
      EXPECT_TRUE(window->IsShown());
      // A top-level window's Destroy() only marks it for deletion later in the loop, so the list
      // can still be walked here. settle() then lets the deletion happen.
      window->Destroy();
    }
  }
  settle();
}

TEST_F(KestruneFrameTest, SecondOpenOnlyFocusesTheWindow) {
  KestruneFrame& frame = open();
  const size_t before = wxTopLevelWindows.size();
  manager->OpenMainWindow(nullptr, -1);
  // Both checks are needed: the first would miss a second window nobody points to, and the second
  // would miss one window put in the place of another.
  EXPECT_EQ(manager->mainWindow, &frame);
  EXPECT_EQ(wxTopLevelWindows.size(), before);
}

TEST_F(KestruneFrameTest, QuittingClosesTheThreadViewToo) {
  open();
  choose("ファイル(&F)", "スレッドウィンドウを表示...");
  // Both pointers are saved before quitting, when the manager still holds the windows. Afterwards
  // they are only compared, not followed.
  TVWindow* threadWindow = manager->threadWindow;
  KestruneFrame* frame = manager->mainWindow;
  choose("ファイル(&F)", "終了");
  settle();
  EXPECT_FALSE(isTopLevelWindow(frame));
  EXPECT_FALSE(isTopLevelWindow(threadWindow));
}

TEST_F(KestruneFrameTest, QuittingWithAMessageBeingWrittenAsksFirst) {
  open();
  choose("ファイル(&F)", "スレッドウィンドウを表示...");
  KestruneFrame* frame = manager->mainWindow;
  manager->OpenWritingWindow(manager->threadWindow, BBS::ThreadAddress(), wxString::FromUTF8("題"),
                             wxString());
  // The field is found by its name among all windows, so the test needs no access to the writing
  // window itself.
  auto* body = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_WRITE_BODY"));
  ASSERT_NE(body, nullptr);
  body->ChangeValue(wxString::FromUTF8("書きかけ"));

  // Set before the command, because the question is asked and answered while the command runs.
  ui.answerYes = false;
  choose("ファイル(&F)", "終了");
  settle();
  ASSERT_EQ(ui.questions.size(), 1u);
  // A refusal must leave everything as it was: the window stays, and so does the unfinished text.
  EXPECT_TRUE(isTopLevelWindow(frame));
  EXPECT_EQ(utf8(body->GetValue()), "書きかけ");

  ui.answerYes = true;
  choose("ファイル(&F)", "終了");
  settle();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_FALSE(isTopLevelWindow(frame));
  // Looked up by name again, because the saved pointer belongs to a window that should be gone by
  // now.
  EXPECT_EQ(wxWindow::FindWindowByName("ID_WRITE_BODY"), nullptr);
}

TEST_F(KestruneFrameTest, QuittingWithoutTheThreadViewClosesOnlyThisWindow) {
  KestruneFrame* frame = &open();
  choose("ファイル(&F)", "終了");
  settle();
  EXPECT_FALSE(isTopLevelWindow(frame));
  // Quitting must not create the thread window merely in order to close it.
  EXPECT_EQ(manager->threadWindow, nullptr);
}

TEST_F(KestruneFrameTest, StatusBarSaysWhatIsFetchedWhileAJobRuns) {
  storeBoardList();
  open();
  const auto& shown = board(0, 0);
  service->delay(subjectPath(shown.key), 800ms);
  std::string during;
  bool busyDuring = false;
  // Looks at the window 300 ms into an answer held back for 800 ms, and so in the middle of the
  // fetch. The variables it writes are declared before it and outlive it.
  Ticker look([&] {
    during = statusText();
    busyDuring = wxIsBusy();
  });
  // Started before the board is opened, because openBoard() comes back only after the fetch; by
  // then the text would already be the final one.
  look.StartOnce(300);
  openBoard(shown.name);
  EXPECT_EQ(during, "「" + shown.name + "」のスレッド一覧を取得しています...");
  EXPECT_TRUE(busyDuring);
  const std::string count = std::to_string(threadKeys(shown.key).size());
  EXPECT_EQ(statusText(), count + " / " + count + " スレッド");
  EXPECT_FALSE(wxIsBusy());
}

TEST_F(KestruneFrameTest, StatusBarClearsWhenAFetchFails) {
  storeBoardList();
  open();
  RefusingPort nothing;
  // Set only after the window is open, so the refusal meets the board's thread list and nothing
  // earlier.
  ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
  openBoard(board(0, 0).name);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "通信えらー！再試行してくだはい。。。");
  // The message about the running fetch must not stay behind after a failure. The page has no
  // threads, so both counts are 0.
  EXPECT_EQ(statusText(), "0 / 0 スレッド");
  EXPECT_FALSE(wxIsBusy());
}

// A refresh chosen while a board's slow list is fetched is put off until
// the fetch ends. Keys and commands that start other fetches before idle
// must not have it run inside their waits: under the tree's own key handler
// the tree would keep a freed item as its current one (and the next key
// would use it, or open a board nobody chose).
TEST_F(KestruneFrameTest, ARefreshPutOffByAFetchRunsOutsideEveryLaterFetch) {
  storeBoardList();
  KestruneFrame& frame = open();
  const auto& category = SampleService::sampleCategories()[0];
  // The delays make each fetch last long enough for other events to be handled inside its wait.
  // The refresh chosen at 150 ms falls within the first 400 ms.
  for (size_t b = 0; b < 3; ++b) service->delay(subjectPath(category.boards[b].key), 400ms);
  tree().SetFocus();
  tree().Expand(findItem(tree(), category.name));
  settle();
  // Items deleted in all, and while a job waited; the tree outlives the test.
  const auto counts = std::make_shared<std::pair<int, int>>(0, 0);
  // The handler shares ownership of the counters, so it can still write to them after the test has
  // returned. These references are just short names for use within the test.
  int& rebuilt = counts->first;
  int& rebuiltDuringAJob = counts->second;
  // Rebuilding the tree deletes its old items, and each deletion sends this event. Counting them
  // shows whether a rebuild took place, and whether one did while a job was running.
  tree().Bind(wxEVT_TREE_DELETE_ITEM, [counts, this](wxTreeEvent& event) {
    event.Skip();
    ++counts->first;
    if (manager->jobRunning()) ++counts->second;
  });
  Ticker refresh([&] { choose("板(&B)", "板一覧を取得＆更新"); });
  refresh.StartOnce(150);
  // The first board's slow fetch, with the refresh chosen meanwhile.
  const wxTreeItemId first = findItem(tree(), category.boards[0].name);
  tree().SelectItem(first);
  // Called directly and not through a click followed by settle(), because the loop must not become
  // idle before the keys below are sent.
  frame.ShowThreadList(static_cast<ksTreeItemData*>(tree().GetItemData(first))->board);
  // The fetch has ended and the refresh was chosen during it, yet no item may be gone: the rebuild
  // is still waiting.
  ASSERT_EQ(rebuilt, 0);
  // Before idle: Down and Enter in the tree, and the update command.
  pressKey(tree(), WXK_DOWN);
  // Down has moved to the second board and Enter opens it, which starts another slow fetch while
  // the refresh is pending. The update command then starts a third, for the first tab.
  pressKey(tree(), WXK_RETURN);
  threadLists().SetSelection(0);
  choose("スレッド一覧(&T)", "スレッド一覧を更新する");
  settle();
  EXPECT_GT(rebuilt, 0);
  // Together with the check above: the rebuild did happen, but not one item was deleted inside a
  // fetch.
  EXPECT_EQ(rebuiltDuringAJob, 0);
  EXPECT_EQ(treeLines(), sampleTreeLines());
  EXPECT_EQ(tabTitles(),
            (std::vector<std::string>{category.boards[0].name, category.boards[1].name}));
  EXPECT_EQ(subjectRequests(category.boards[0]), 2u);
  // The keys go on in the rebuilt tree and open nothing by moving.
  tree().SelectItem(findItem(tree(), category.boards[1].name));
  for (int i = 0; i < 4; ++i) pressKey(tree(), WXK_DOWN);
  pressKey(tree(), WXK_UP);
  settle();
  EXPECT_EQ(tabTitles().size(), 2u);
  EXPECT_EQ(subjectRequests(category.boards[2]), 0u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KestruneFrameTest, QuittingClosesOpenSettingsWindows) {
  open();
  choose("設定(&S)", "設定を行う...");
  choose("ファイル(&F)", "終了");
  settle();
  // Other top-level windows may remain, so the test looks for the type of window and does not
  // expect an empty list.
  for (wxWindow* window : wxTopLevelWindows) {
    EXPECT_EQ(dynamic_cast<Setting*>(window), nullptr);
  }
}

// Closing the window while a job runs hides it at once and destroys it only
// when the job has ended.
TEST_F(KestruneFrameTest, ClosingDuringAJobWaitsForTheJobToEnd) {
  storeBoardList();
  KestruneFrame* frame = &open();
  const auto& shown = board(0, 0);
  service->delay(subjectPath(shown.key), 600ms);
  // The close comes at 200 ms, inside the 600 ms for which the answer is held back.
  Ticker closeNow([&] { frame->Close(); });
  closeNow.StartOnce(200);
  const wxTreeItemId item = findItem(tree(), shown.name);
  // Returns only when the fetch is over, so the close has been handled inside this call, on a
  // window whose method is still running.
  frame->ShowThreadList(static_cast<ksTreeItemData*>(tree().GetItemData(item))->board);
  EXPECT_FALSE(frame->IsShown());
  EXPECT_TRUE(isTopLevelWindow(frame));
  // The fetched list still got its tab: the job was neither cut short nor left without its
  // controls.
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{shown.name}));
  // The destruction put off by the job takes place here, once the call above has returned to the
  // test.
  settle();
  EXPECT_FALSE(isTopLevelWindow(frame));
}

}  // namespace
