#include "gui/manager/ksWindowOwner.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/filename.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "bbs/marks/History.h"
#include "config/SettingsInEffect.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowListener.h"
#include "gui/settings/Setting.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/writing/WritingWindow.h"

namespace {

// The thread view hears through its own public operations.
class ThreadViewListener : public ksWindowListener {
 public:
  explicit ThreadViewListener(TVWindow& window) : view(window) {}

  void threadWritten(const BBS::ThreadAddress& thread) override { view.threadWritten(thread); }
  void settingsApplied() override { view.useReadersFont(); }
  void boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to) override {
    view.rekeyBoard(from, to);
  }

 private:
  TVWindow& view;
};

}  // namespace

ksWindowOwner::ksWindowOwner(ksGuiMgr& guiManager) : manager(guiManager) {}

ksWindowOwner::~ksWindowOwner() = default;

template <typename Tell>
void ksWindowOwner::tellWindows(const Tell& tell) {
  if (mainWindow) tell(static_cast<ksWindowListener&>(*mainWindow));
  if (threadWindow) {
    ThreadViewListener view(*threadWindow);
    tell(static_cast<ksWindowListener&>(view));
  }
  for (wxWindow* window : wxTopLevelWindows) {
    if (window == mainWindow) continue;
    if (auto* listener = dynamic_cast<ksWindowListener*>(window)) tell(*listener);
  }
}

// Opening the windows.

void ksWindowOwner::openMainWindow(wxWindow* parent, int id) {
  if (mainWindowShown) {
    if (mainWindow) mainWindow->SetFocus();
    return;
  }
  auto* window = new KestruneFrame(&manager, parent, id);  // owned by the toolkit
  mainWindow = window;
  // The stored list fills the tree before the window is first shown.
  if (wxFileName::FileExists("2ch.brd")) window->LoadBoardTree(true);
  // Events ran while the list was read: the window may have gone.
  if (mainWindow != window) return;
  const std::shared_ptr<const Config::Session> session =
      manager.sessionSettings != nullptr ? manager.sessionSettings->session() : nullptr;
  if (session) window->restorePlace(*session);
  mainWindowShown = window->Show();
  if (session) restoreSession(*session);
}

void ksWindowOwner::openThreadWindow(wxWindow* parent, int id) {
  if (threadWindowShown) {
    if (threadWindow) {
      // A closed thread view is only hidden and comes back as it was.
      if (!threadWindow->IsShown()) threadWindow->Show();
      // Focus alone leaves a window behind the main window out of sight.
      threadWindow->Raise();
      threadWindow->SetFocus();
    }
    return;
  }
  auto* window = new TVWindow(&manager, parent, id);  // owned by the toolkit
  threadWindow = window;
  if (manager.sessionSettings != nullptr) {
    window->restorePlace(*manager.sessionSettings->session());
  }
  threadWindowShown = window->Show();
}

void ksWindowOwner::openWritingWindow(wxWindow* parent, const BBS::ThreadAddress& thread,
                                      const wxString& threadTitle, const wxString& quote) {
  WritingWindow* window = nullptr;
  for (wxWindow* topLevel : wxTopLevelWindows) {
    auto* writing = dynamic_cast<WritingWindow*>(topLevel);
    // A window closed a moment ago waits to be deleted: it no longer counts.
    if (writing != nullptr && !wxTheApp->IsScheduledForDestruction(writing) &&
        !writing->IsBeingDeleted() && writing->writesTo(thread)) {
      window = writing;
      break;
    }
  }
  if (window == nullptr) {
    window = new WritingWindow(&manager, parent, thread, threadTitle);  // owned by the toolkit
  }
  if (!quote.empty()) window->addToMessage(quote);
  window->Show();
  window->Raise();
  window->FindWindow(WritingWindow::ID_WRITE_BODY)->SetFocus();
}

void ksWindowOwner::openSettings() {
  if (settingsWindow) {
    settingsWindow->Show();
    settingsWindow->Iconize(false);
    settingsWindow->Raise();
    return;
  }
  settingsWindow = new Setting(manager, nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  settingsWindow->Show();
}

// What one window starts and the others hear of.

void ksWindowOwner::openThread(const wxString& boardName, const BBS::ThreadAddress& thread,
                               const wxString& title, bool localOnly) {
  openThreadWindow(mainWindow, wxNewId());
  const ksGuiMgr::ThreadPage page = manager.GetThread(thread, title, localOnly);
  if (threadWindow) threadWindow->showThread(boardName, page);
  if (page.details.messageCount == 0) return;  // nothing was read
  if (!page.thread.threadKey().empty()) {
    const wxString listedName = manager.boardNames().nameOf(page.thread.board());
    BBS::Marks::ThreadMark read{page.thread, listedName.empty() ? boardName : listedName,
                                page.title.empty() ? title.Strip(wxString::both) : page.title, 0};
    manager.history().add(read);
  }
  tellWindows([&](ksWindowListener& window) { window.threadRead(thread, page.details); });
}

void ksWindowOwner::threadWritten(const BBS::ThreadAddress& thread) {
  tellWindows([&](ksWindowListener& window) { window.threadWritten(thread); });
}

void ksWindowOwner::settingsApplied() {
  tellWindows([](ksWindowListener& window) { window.settingsApplied(); });
}

void ksWindowOwner::boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  tellWindows([&](ksWindowListener& window) { window.boardMoved(from, to); });
}

// Quitting.

void ksWindowOwner::quit(wxWindow& closing, wxCloseEvent& event) {
  // A message being written is not lost to a quit the reader did not mean.
  bool mayQuit = true;
  tellWindows([&](ksWindowListener& window) {
    mayQuit = mayQuit && window.mayQuit(event.CanVeto());
  });
  if (!mayQuit) {
    event.Veto();
    return;
  }
  // Quitting abandons what is still being fetched (the stored copies stay
  // as they are), so the program ends at once, not when the service answers.
  manager.stopJobs();
  if (putOffCloseWhileJobRuns(closing)) return;
  // While both windows still show what the reader left.
  rememberSession();
  if (threadWindow) threadWindow->Destroy();
  // Settings windows have no parent; left open they would keep the program
  // running without its main window.
  for (wxWindow* window : wxTopLevelWindows) {
    if (dynamic_cast<Setting*>(window) != nullptr) window->Destroy();
  }
  closing.Destroy();
}

bool ksWindowOwner::putOffCloseWhileJobRuns(wxWindow& window) {
  if (!manager.jobRunning()) return false;
  // A handler of either window may be waiting further down the stack and
  // still use its window.
  if (mainWindow) mainWindow->Hide();
  if (threadWindow) threadWindow->Hide();
  window.Hide();
  // Asked again each time: a job may have started before the close ran.
  const wxWeakRef<wxWindow> closing(&window);
  manager.afterJobs([closing] {
    if (closing) closing->Close(true);
  });
  return true;
}

// The session.

void ksWindowOwner::rememberSession() {
  Config::SettingsInEffect* settings = manager.sessionSettings;
  if (settings == nullptr) return;
  const Config::SystemPreferences system = settings->preferences()->system;
  // A window not opened in this run keeps the place it was remembered at.
  Config::Session session = *settings->session();
  session.boardTabs.clear();
  session.frontBoardTab = -1;
  session.threadViewBoards.clear();
  session.frontThreadViewBoard = -1;
  if (mainWindow) mainWindow->rememberIn(session, system.rememberTabs);
  if (threadWindow) {
    std::optional<std::size_t> limit;
    if (system.limitRememberedTabs) limit = static_cast<std::size_t>(system.tabLimit);
    threadWindow->rememberIn(session, system.rememberTabs, limit);
  }
  settings->rememberSession(std::move(session));
  settings->save();
}

void ksWindowOwner::restoreSession(const Config::Session& session) {
  if (!mainWindow) return;
  const bool tabs = manager.sessionSettings->preferences()->system.rememberTabs;
  mainWindow->restoreView(session, tabs);
  if (!tabs) return;
  // The thread view opens only for a thread that can be shown.
  bool anyStored = false;
  for (const Config::ThreadViewBoard& board : session.threadViewBoards) {
    for (const Config::ThreadTab& thread : board.threads) {
      anyStored = anyStored || ksGuiMgr::hasStoredThread(thread.thread);
    }
  }
  if (!anyStored) return;
  openThreadWindow(mainWindow, wxNewId());
  if (threadWindow) threadWindow->restoreTabs(session);
}
