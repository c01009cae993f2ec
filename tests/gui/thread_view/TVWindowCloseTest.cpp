// Opening and closing the thread view window: it is made once and then only
// focused; closing it closes the main window too, at once or, while a job
// waits, once the job has ended; it goes with its layout managers detached.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/weakref.h>

#include "gui/main_window/KestruneFrame.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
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

TEST_F(TVWindowClose, ClosingItClosesTheMainWindow) {
  threadWindow->Close();
  processEvents();
  EXPECT_FALSE(threadWindow);
  EXPECT_FALSE(mainWindow);
  EXPECT_EQ(manager.threadWindow, nullptr);
  EXPECT_EQ(manager.mainWindow, nullptr);
}

// Settings windows have no parent; closing the thread view must not leave
// one keeping the program alive without its main window.
TEST_F(TVWindowClose, ClosingTakesOpenSettingsWindowsToo) {
  wxCommandEvent settings(wxEVT_MENU, manager.mainWindow->GetMenuBar()->FindMenuItem(
                                          wxString::FromUTF8("設定(&S)"),
                                          wxString::FromUTF8("設定を行う...")));
  manager.mainWindow->GetEventHandler()->ProcessEvent(settings);
  threadWindow->Close();
  processEvents();
  EXPECT_FALSE(threadWindow);
  EXPECT_FALSE(mainWindow);
  for (const wxWindow* window : wxTopLevelWindows) {
    EXPECT_TRUE(window->IsBeingDeleted()) << window->GetName();
  }
}

// A handler below a job's wait still uses its window: closing then hides
// both windows at once and destroys them when the job has ended.
TEST_F(TVWindowClose, ClosingWhileAJobWaitsEndsBothWindowsAfterTheJob) {
  service->delay("/bbstable.html", std::chrono::milliseconds(600));
  bool hiddenDuringJob = false;
  bool aliveDuringJob = false;
  wxTheApp->CallAfter([&] {
    threadWindow->Close();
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
