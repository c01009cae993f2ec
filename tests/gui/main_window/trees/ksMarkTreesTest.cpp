// The history and favourites trees of the main window on real windows
// against the sample service: filled as the reader opens and keeps threads,
// kept across runs, opening their threads also with the service down.
#include "gui/main_window/trees/ksMarkTrees.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <functional>

#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/thread_list/ksThreadRowMenu.h"
#include "gui/support/MainWindowDriver.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace MainWindowDriver;

class ksMarkTreesTest : public MainWindowTest {
 protected:
  wxTreeCtrl& favouritesTree() { return find<wxTreeCtrl>("ID_TREECTRL5"); }
  wxTreeCtrl& historyTree() { return find<wxTreeCtrl>("ID_TREECTRL6"); }
  static std::vector<std::string> labels(wxTreeCtrl& tree) {
    std::vector<std::string> result;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk();
         item = tree.GetNextChild(tree.GetRootItem(), cookie)) {
      result.push_back(utf8(tree.GetItemText(item)));
    }
    return result;
  }
  std::string threadViewPages() {
    std::string pages;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
      if (auto* view = dynamic_cast<ksMessageView*>(window)) pages += utf8(view->markup());
      for (wxWindow* child : window->GetChildren()) walk(child);
    };
    if (manager->threadWindow != nullptr) walk(manager->threadWindow);
    return pages;
  }
  // The title a thread's page shows, trimmed as the trees show it.
  std::string titleOfRow(ksThreadListCtrl& threads, long row) {
    wxString title = threads.GetItemText(row, 0);
    return utf8(title.Strip(wxString::both));
  }
};

TEST_F(ksMarkTreesTest, HistoryAndFavouritesSurviveARestartAndOpenTheirThreadsWithTheServiceDown) {
  storeBoardList();
  KestruneFrame& frame = open();
  EXPECT_TRUE(labels(historyTree()).empty());
  EXPECT_TRUE(labels(favouritesTree()).empty());
  const auto& board = SampleService::sampleCategories()[0].boards[0];
  openBoard(board.name);
  ksThreadListCtrl& threads = list(0);
  const std::string first = titleOfRow(threads, 0), second = titleOfRow(threads, 1);
  clickRow(threads, 0);
  settle();
  clickRow(threads, 1);
  settle();
  clickRow(threads, 0);  // again: still one entry, now first
  settle();
  EXPECT_EQ(labels(historyTree()), (std::vector<std::string>{first, second}));
  frame.prepareRowMenu(page(0), 1).SendEvent(ksThreadRowMenu::ID_FAVOURITE);
  frame.prepareBoardMenu(findItem(tree(), board.name)).SendEvent(KestruneFrame::ID_BOARD_FAVOURITE);
  EXPECT_EQ(labels(favouritesTree()), (std::vector<std::string>{"【板】" + board.name, second}));

  // A new run, with the service down.
  restart();
  RefusingPort nothing;
  ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
  open();
  EXPECT_EQ(labels(historyTree()), (std::vector<std::string>{first, second}));
  EXPECT_EQ(labels(favouritesTree()), (std::vector<std::string>{"【板】" + board.name, second}));

  // A history entry opens its thread from the stored copy.
  clickItem(historyTree(), findItem(historyTree(), second));
  settle();
  ASSERT_NE(manager->threadWindow, nullptr);
  const std::string pages = threadViewPages();
  EXPECT_NE(pages.find("<a name=\"1\">"), std::string::npos);
  EXPECT_EQ(pages.find("ダウソできませんですた"), std::string::npos);
  EXPECT_EQ(ui.messages.size(), 1u);  // the failed download is still told
  // Opened, it goes first.
  EXPECT_EQ(labels(historyTree()), (std::vector<std::string>{second, first}));

  // A favourite thread by Enter, a favourite board by a click.
  favouritesTree().SetFocus();
  favouritesTree().SelectItem(findItem(favouritesTree(), second));
  pressKey(favouritesTree(), WXK_RETURN);
  settle();
  EXPECT_EQ(ui.messages.size(), 2u);
  clickItem(favouritesTree(), findItem(favouritesTree(), "【板】" + board.name));
  settle();
  EXPECT_EQ(tabTitles(), std::vector<std::string>{board.name});
  EXPECT_EQ(list(0).GetItemCount(), static_cast<int>(threadKeys(board.key).size()));

  // Removed from the favourites tree's menu.
  auto& menu = dynamic_cast<KestruneFrame&>(*manager->mainWindow)
                   .markTrees()
                   .prepareFavouriteMenu(findItem(favouritesTree(), second));
  EXPECT_EQ(utf8(menu.GetLabel(ksMarkTrees::ID_REMOVE_FAVOURITE)), "お気に入りから削除");
  menu.SendEvent(ksMarkTrees::ID_REMOVE_FAVOURITE);
  settle();
  EXPECT_EQ(labels(favouritesTree()), std::vector<std::string>{"【板】" + board.name});
  EXPECT_EQ(manager->favourites().threads().size(), 0u);
}

TEST_F(ksMarkTreesTest, AThreadThatCouldNotBeFetchedOrFoundIsNoHistory) {
  storeBoardList();
  open();
  const auto& board = SampleService::sampleCategories()[0].boards[0];
  openBoard(board.name);
  RefusingPort nothing;
  ScopedEnvironmentVariable refused("KESTRUNE_HTTP_PORT", std::to_string(nothing.port()));
  clickRow(list(0), 0);
  settle();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(labels(historyTree()).empty());
  EXPECT_TRUE(manager->history().entries().empty());
}

}  // namespace
