// Opening and closing the thread view window: it is made once and then only
// focused; closing it only hides it, and the main window's menu brings it
// back; closing the main window ends both, at once or, while a job waits,
// once the job has ended; it goes with its layout managers detached.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/weakref.h>

#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

size_t threadWindowCount() {
  size_t count = 0;
  for (const wxWindow* window : wxTopLevelWindows) {
    if (dynamic_cast<const TVWindow*>(window) != nullptr && !window->IsBeingDeleted()) ++count;
  }
  return count;
}

// The main window and the thread view window, as the program opens them.
class TVWindowClose : public SampleServiceFixture {
 protected:
  void SetUp() override {
    manager.OpenMainWindow(nullptr, -1);
    manager.OpenThreadWindow(manager.mainWindow, wxNewId());
    processEvents();
    ASSERT_NE(manager.mainWindow, nullptr);
    ASSERT_NE(manager.threadWindow, nullptr);
    mainWindow = manager.mainWindow;
    threadWindow = manager.threadWindow;
  }

  void TearDown() override {
    if (threadWindow) threadWindow->Destroy();
    if (mainWindow) mainWindow->Destroy();
    processEvents();
  }

  RecordingUiRequests ui;
  ksGuiMgr manager;
  wxWeakRef<wxWindow> mainWindow;
  wxWeakRef<wxWindow> threadWindow;
};

TEST_F(TVWindowClose, OpenedOnceAndThenOnlyFocused) {
  EXPECT_TRUE(manager.threadWindowShown);
  EXPECT_TRUE(threadWindow->IsShown());
  EXPECT_EQ(threadWindow->GetParent(), mainWindow.get());
  manager.threadWindow->showThread("news", threadPage({"A"}), "thread");
  manager.OpenThreadWindow(manager.mainWindow, wxNewId());
  processEvents();
  EXPECT_EQ(manager.threadWindow, threadWindow.get());
  EXPECT_EQ(threadWindowCount(), 1u);
  EXPECT_EQ(tabTitles(*manager.threadWindow), (TabTitles{{"news", {"thread"}}}));
}

void chooseMainMenu(ksGuiMgr& manager, const char* menu, const char* item) {
  const int id = manager.mainWindow->GetMenuBar()->FindMenuItem(wxString::FromUTF8(menu),
                                                                wxString::FromUTF8(item));
  ASSERT_NE(id, wxNOT_FOUND) << item;
  wxCommandEvent choice(wxEVT_MENU, id);
  manager.mainWindow->GetEventHandler()->ProcessEvent(choice);
  processEvents();
}

// Closing the thread view only hides it, with its tabs; the main window's
// menu brings it back as it was, and the program goes on.
TEST_F(TVWindowClose, ClosingHidesItAndTheMenuBringsItBack) {
  manager.threadWindow->showThread("news", threadPage({"A"}), "thread A");
  manager.threadWindow->showThread("news", threadPage({"B"}), "thread B");
  manager.threadWindow->showThread("game", threadPage({"C"}), "thread C");
  processEvents();
  const TabTitles before = tabTitles(*manager.threadWindow);
  for (const bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu);
    if (byMenu) {
      wxCommandEvent close(wxEVT_MENU, TVWindow::ID_MENU_CLOSE_WINDOW);
      threadWindow->GetEventHandler()->ProcessEvent(close);
    } else {
      threadWindow->Close();
    }
    processEvents();
    ASSERT_TRUE(threadWindow);
    EXPECT_FALSE(threadWindow->IsShown());
    ASSERT_TRUE(mainWindow);
    EXPECT_TRUE(mainWindow->IsShown());
    EXPECT_EQ(manager.threadWindow, threadWindow.get());

    chooseMainMenu(manager, "ファイル(&F)", "スレッドウィンドウを表示...");
    EXPECT_TRUE(threadWindow->IsShown());
    EXPECT_EQ(threadWindowCount(), 1u);
    EXPECT_EQ(tabTitles(*manager.threadWindow), before);
    EXPECT_EQ(pageSource(*threadView(*manager.threadWindow, 1, 0)), pageSource(threadPage({"C"})));
  }
}

// The program ends from the main window, which takes the thread view, shown
// or not, and open settings windows (which have no parent) with it.
TEST_F(TVWindowClose, ClosingTheMainWindowTakesEverythingWithIt) {
  for (const bool threadViewShown : {true, false}) {
    SCOPED_TRACE(threadViewShown);
    if (!mainWindow) {
      manager.mainWindowShown = false;
      manager.threadWindowShown = false;
      SetUp();
    }
    if (!threadViewShown) threadWindow->Close();
    chooseMainMenu(manager, "設定(&S)", "設定を行う...");
    mainWindow->Close();
    processEvents();
    EXPECT_FALSE(threadWindow);
    EXPECT_FALSE(mainWindow);
    for (const wxWindow* window : wxTopLevelWindows) {
      EXPECT_TRUE(window->IsBeingDeleted()) << window->GetName();
    }
  }
}

// A handler below a job's wait still uses its window: closing the main
// window then hides both windows at once and destroys them when the job has
// ended; closing the thread view then only hides it.
TEST_F(TVWindowClose, ClosingWhileAJobWaitsEndsBothWindowsAfterTheJob) {
  service->delay("/bbstable.html", std::chrono::milliseconds(600));
  bool hiddenDuringJob = false;
  bool aliveDuringJob = false;
  wxTheApp->CallAfter([&] {
    threadWindow->Close();
    processEvents();
    mainWindow->Close();
    processEvents();
    hiddenDuringJob = !threadWindow->IsShown() && !mainWindow->IsShown();
    aliveDuringJob = threadWindow && mainWindow;
  });
  manager.GetBoardList(false);
  EXPECT_TRUE(hiddenDuringJob);
  EXPECT_TRUE(aliveDuringJob);
  processEvents();
  EXPECT_FALSE(threadWindow);
  EXPECT_FALSE(mainWindow);
}

TEST(TVWindowDestruction, DetachesItsLayoutManagersInEitherStyle) {
  for (const bool draggable : {false, true}) {
    SCOPED_TRACE(draggable);
    ksGuiMgr manager;
    auto* window = new TVWindow(&manager, nullptr);
    window->Show();
    if (draggable) window->useDraggableTabs();
    processEvents();
    EXPECT_NE(dynamic_cast<wxAuiManager*>(window->GetEventHandler()), nullptr);
    wxWindow* tabArea = wxWindow::FindWindowByName("ID_PANEL1", window);
    EXPECT_EQ(dynamic_cast<wxAuiManager*>(tabArea->GetEventHandler()) != nullptr, draggable);
    // A window destroyed with a manager still pushed on it fails an
    // assertion of the toolkit, and with it this test.
    window->Destroy();
    processEvents();
  }
}

}  // namespace
