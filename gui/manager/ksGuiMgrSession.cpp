// What the GUI manager does for the session the program remembers: whether
// stored copies exist, and recording and reopening both windows' places and
// tabs.
#include <wx/filename.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "bbs/LogFolder.h"
#include "bbs/address/BoardAddress.h"
#include "config/SettingsInEffect.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/TVWindow.h"

bool ksGuiMgr::hasStoredThreadList(const BBS::BoardAddress& board) {
  return BBS::LogFolder::isSafeBoardKey(board.boardKey()) &&
         wxFileName::FileExists(logFolder().subjectPath(board.boardKey()));
}

bool ksGuiMgr::hasStoredThread(const BBS::ThreadAddress& thread) {
  const wxString& boardKey = thread.board().boardKey();
  return BBS::LogFolder::isSafeBoardKey(boardKey) &&
         BBS::LogFolder::isSafeThreadKey(thread.threadKey()) &&
         wxFileName::FileExists(logFolder().datPath(boardKey, thread.threadKey()));
}

void ksGuiMgr::RememberSession() {
  if (sessionSettings == nullptr) return;
  const Config::SystemPreferences system = sessionSettings->preferences()->system;
  // A window not opened in this run keeps the place it was remembered at.
  Config::Session session = *sessionSettings->session();
  session.boardTabs.clear();
  session.frontBoardTab = -1;
  session.threadViewBoards.clear();
  session.frontThreadViewBoard = -1;
  if (mainWindow != nullptr) mainWindow->rememberIn(session, system.rememberTabs);
  if (threadWindow != nullptr) {
    std::optional<std::size_t> limit;
    if (system.limitRememberedTabs) limit = static_cast<std::size_t>(system.tabLimit);
    threadWindow->rememberIn(session, system.rememberTabs, limit);
  }
  sessionSettings->rememberSession(std::move(session));
  sessionSettings->save();
}

void ksGuiMgr::restoreSession(const Config::Session& session) {
  if (mainWindow == nullptr) return;
  const bool tabs = sessionSettings->preferences()->system.rememberTabs;
  mainWindow->restoreView(session, tabs);
  if (!tabs) return;
  // The thread view opens only for a thread that can be shown.
  bool anyStored = false;
  for (const Config::ThreadViewBoard& board : session.threadViewBoards) {
    for (const Config::ThreadTab& thread : board.threads) {
      anyStored = anyStored || hasStoredThread(thread.thread);
    }
  }
  if (!anyStored) return;
  OpenThreadWindow(mainWindow, wxNewId());
  if (threadWindow != nullptr) threadWindow->restoreTabs(session);
}
