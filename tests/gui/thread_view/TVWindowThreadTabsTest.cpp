// Thread tabs close one by one, in each way a reader has: Ctrl+W, the tab's
// context menu "このタブを閉じる", a middle click on the tab, and in the
// draggable style the tab's close button. The last thread tab of a board
// leaves the board tab with its placeholder, which the board's next thread
// takes. Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch thread tabs
// from anywhere in the window, from inside a page too.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "gui/support/EventPump.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;

// A point of a standard notebook's client area over tab index, once the
// display has laid the tabs out.
wxPoint tabPoint(wxNotebook& notebook, int index) {
  wxPoint found = wxDefaultPosition;
  // The scan is repeated while events are pumped, because a tab not yet laid out cannot be hit. If
  // no point is ever found the result stays wxDefaultPosition, which callers must check before
  // using it.
  pumpUntil([&] {
    // Tries a grid of points 4 pixels apart in the top 60 pixels, so it finds tabs only along the
    // upper edge.
    for (int y = 2; y < 60; y += 4) {
      for (int x = 2; x < notebook.GetSize().x; x += 4) {
        if (notebook.HitTest(wxPoint(x, y)) == index) {
          found = wxPoint(x, y);
          return true;
        }
      }
    }
    return false;
  });
  return found;
}

// Returns the first tab bar among the notebook's children, or null if there is none. The notebook
// keeps ownership, so the pointer is of use only while that notebook exists.
wxAuiTabCtrl* tabBarOf(wxAuiNotebook& notebook) {
  for (wxWindow* child : notebook.GetChildren()) {
    if (auto* bar = dynamic_cast<wxAuiTabCtrl*>(child)) return bar;
  }
  return nullptr;
}

// Gives each test a board "news" with threads A, B and C and a board "game" with D, with "news" in
// front. Keys are simulated through the real keyboard path, so the window is raised before
// anything else.
class TVWindowThreadTabs : public testing::Test {
 protected:
  void SetUp() override {
    window.Raise();
    for (const char* thread : {"A", "B", "C"}) show("news", thread);
    show("game", "D");
    boardNotebook(window)->SetSelection(0);
    processEvents();
  }

  void show(const char* board, const char* thread) {
    window.showThread(board, threadPage({std::string("page ") + thread}), thread);
    processEvents();
  }

  void keyInPage(int key, int modifiers) {
    // Focus goes into the page first, so the key has to get from there to the window's tab
    // handling. Events are processed before the key is sent to let the focus change take effect.
    window.currentView()->SetFocus();
    processEvents();
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    processEvents();
  }

  // Picks the first entry of the next pop-up menu with the keyboard.
  void chooseFirstEntryOfNextMenu() {
    // The handler stays bound after its menu, and menuOpened makes it act only once, so a test can
    // use this helper for a single menu.
    auto onOpen = [this](wxMenuEvent& event) {
      event.Skip();
      if (event.GetMenu() == nullptr || menuOpened) return;
      menuOpened = true;
      for (const wxMenuItem* item : event.GetMenu()->GetMenuItems()) {
        menuLabels.push_back(utf8(item->GetItemLabelText()));
      }
      // The keys are queued rather than sent from inside the open event, so that handling of that
      // event can finish first.
      wxTheApp->CallAfter([] {
        wxUIActionSimulator keys;
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
      });
    };
    window.Bind(wxEVT_MENU_OPEN, onOpen);
  }

  ShownThreadView shown;
  TVWindow& window = *shown.window;
  bool menuOpened = false;
  std::vector<std::string> menuLabels;
};

TEST_F(TVWindowThreadTabs, CtrlWClosesTheTabInFrontAndTheLastLeavesThePlaceholder) {
  // With B in front, Ctrl+W must remove B and not the thread shown last; C then takes its place in
  // front.
  threadNotebook(window, 0)->SetSelection(1);
  keyInPage('W', wxMOD_CONTROL);
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"A", "C"}}, {"game", {"D"}}}));
  EXPECT_EQ(pageSource(*window.currentView()), pageSource(threadPage({"page C"})));

  boardNotebook(window)->SetSelection(1);
  processEvents();
  keyInPage('W', wxMOD_CONTROL);
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"A", "C"}}, {"game", {"なんにもないよ"}}}));
  // The emptied board has a view with no text, so nothing of D's page may be left in it.
  EXPECT_EQ(window.currentView()->ToText(), "");
  // The board's next thread takes the placeholder.
  show("game", "E");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"A", "C"}}, {"game", {"E"}}}));

  // The menu command has to act on the front thread as the key does. E is the only thread of
  // "game", so the placeholder returns again.
  wxCommandEvent menu(wxEVT_MENU, TVWindow::ID_MENU_CLOSE_TAB);
  window.GetEventHandler()->ProcessEvent(menu);
  processEvents();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"A", "C"}}, {"game", {"なんにもないよ"}}}));
}

TEST_F(TVWindowThreadTabs, TheTabsContextMenuClosesTheTabUnderThePointer) {
  auto* threads = dynamic_cast<wxNotebook*>(threadNotebook(window, 0));
  ASSERT_NE(threads, nullptr);
  const wxPoint overB = tabPoint(*threads, 1);
  ASSERT_NE(overB, wxDefaultPosition);
  chooseFirstEntryOfNextMenu();
  // A context menu event carries screen coordinates, so the point found in the notebook's client
  // area is converted. The tab to close has to be worked out from that point.
  wxContextMenuEvent rightClick(wxEVT_CONTEXT_MENU, threads->GetId(),
                                threads->ClientToScreen(overB));
  rightClick.SetEventObject(threads);
  threads->GetEventHandler()->ProcessEvent(rightClick);
  processEvents();
  // A second pass handles work that was queued during the first, so the tab is gone before the
  // checks.
  processEvents();
  EXPECT_EQ(menuLabels, std::vector<std::string>{"このタブを閉じる"});
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"A", "C"}}, {"game", {"D"}}}));
}

TEST_F(TVWindowThreadTabs, AMiddleClickOnATabClosesIt) {
  auto* threads = dynamic_cast<wxNotebook*>(threadNotebook(window, 0));
  ASSERT_NE(threads, nullptr);
  const wxPoint overA = tabPoint(*threads, 0);
  ASSERT_NE(overA, wxDefaultPosition);
  wxUIActionSimulator mouse;
  mouse.MouseMove(threads->ClientToScreen(overA));
  // Lets the window take note of the pointer's new place before the button goes down.
  processEvents();
  mouse.MouseClick(wxMOUSE_BTN_MIDDLE);
  processEvents();
  processEvents();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"B", "C"}}, {"game", {"D"}}}));
}

TEST_F(TVWindowThreadTabs, DraggableTabsCloseByButtonMiddleClickAndMenu) {
  window.useDraggableTabs();
  processEvents();
  auto* threads = dynamic_cast<wxAuiNotebook*>(threadNotebook(window, 0));
  ASSERT_NE(threads, nullptr);
  // Kept for the close button at the end: that event comes from the tab bar, while the middle and
  // right clicks below are sent as the notebook's own events.
  wxAuiTabCtrl* tabBar = tabBarOf(*threads);
  ASSERT_NE(tabBar, nullptr);

  wxAuiNotebookEvent middle(wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, threads->GetId());
  // Index 2 is C, so A and B remain. The right click on index 0 then closes A, and the close
  // button at index 0 finds B, the board's last thread.
  middle.SetSelection(2);
  middle.SetEventObject(threads);
  threads->GetEventHandler()->ProcessEvent(middle);
  processEvents();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"A", "B"}}, {"game", {"D"}}}));

  chooseFirstEntryOfNextMenu();
  wxAuiNotebookEvent right(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, threads->GetId());
  right.SetSelection(0);
  right.SetEventObject(threads);
  threads->GetEventHandler()->ProcessEvent(right);
  processEvents();
  processEvents();
  EXPECT_EQ(menuLabels, std::vector<std::string>{"このタブを閉じる"});
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"B"}}, {"game", {"D"}}}));

  wxAuiNotebookEvent button(wxEVT_AUINOTEBOOK_BUTTON, tabBar->GetId());
  button.SetInt(wxAUI_BUTTON_CLOSE);
  button.SetSelection(0);
  button.SetEventObject(tabBar);
  tabBar->GetEventHandler()->ProcessEvent(button);
  processEvents();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"なんにもないよ"}}, {"game", {"D"}}}));
  // The rebuild must also carry over a board that holds nothing but its placeholder.
  window.useStandardTabs();
  processEvents();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"news", {"なんにもないよ"}}, {"game", {"D"}}}));
}

TEST_F(TVWindowThreadTabs, ControlKeysSwitchThreadTabsFromInsideAPage) {
  for (const bool draggable : {false, true}) {
    SCOPED_TRACE(draggable);
    if (draggable) window.useDraggableTabs();
    processEvents();
    // The second pass works on rebuilt notebooks, so the starting tabs are set again before the
    // steps run.
    boardNotebook(window)->SetSelection(0);
    threadNotebook(window, 0)->SetSelection(0);
    processEvents();
    // Each step starts where the one before it ended, so their order matters. From tab 0, Ctrl+Tab
    // gives 1, 2 and then wraps to 0; Ctrl+Shift+Tab wraps back to 2; Ctrl+PgUp gives 1; Ctrl+PgDn
    // gives 2 and wraps to 0.
    const struct {
      int key;
      int modifiers;
      int selected;
    } steps[] = {{WXK_TAB, wxMOD_CONTROL, 1},     {WXK_TAB, wxMOD_CONTROL, 2},
                 {WXK_TAB, wxMOD_CONTROL, 0},     {WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 2},
                 {WXK_PAGEUP, wxMOD_CONTROL, 1},  {WXK_PAGEDOWN, wxMOD_CONTROL, 2},
                 {WXK_PAGEDOWN, wxMOD_CONTROL, 0}};
    for (const auto& step : steps) {
      keyInPage(step.key, step.modifiers);
      EXPECT_EQ(threadNotebook(window, 0)->GetSelection(), step.selected)
          << step.key << " " << step.modifiers;
      // There are two boards, so a key that reached the board notebook instead would show up here
      // as a changed selection.
      EXPECT_EQ(boardNotebook(window)->GetSelection(), 0);
      EXPECT_EQ(window.currentView(), threadView(window, 0, static_cast<size_t>(step.selected)));
    }
  }
}

}  // namespace
