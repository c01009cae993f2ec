// What the GUI manager does for the session the program remembers: the
// boards' addresses as the store keeps them, whether stored copies exist, and
// recording and reopening both windows' places and tabs.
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

BBS::BoardAddress ksGuiMgr::boardAddress(std::uint32_t boardId) {
  const BBS::RequestInfo board = boardRequest(boardId);
  return BBS::BoardAddress(
      board.secure ? BBS::BoardAddress::Scheme::https : BBS::BoardAddress::Scheme::http,
      board.hostKey, board.boardKey);
}

bool ksGuiMgr::hasStoredThreadList(std::uint32_t boardId) {
  const wxString boardKey = boardRequest(boardId).boardKey;
  return BBS::LogFolder::isSafeBoardKey(boardKey) &&
         wxFileName::FileExists(logFolder().subjectPath(boardKey));
}

bool ksGuiMgr::hasStoredThread(std::uint32_t threadId) {
  const ThreadAddress address = threadAddress(threadId);
  return BBS::LogFolder::isSafeBoardKey(address.boardKey) &&
         BBS::LogFolder::isSafeThreadKey(address.threadKey) &&
         wxFileName::FileExists(logFolder().datPath(address.boardKey, address.threadKey));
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
      const BBS::BoardAddress& address = thread.thread.board();
      if (address.empty() || thread.thread.threadKey().empty()) continue;
      const std::uint32_t boardId =
          boardIdFor(address.host(), address.boardKey(), board.boardName, address.secure());
      anyStored = anyStored || hasStoredThread(threadIdFor(boardId, thread.thread.threadKey()));
    }
  }
  if (!anyStored) return;
  OpenThreadWindow(mainWindow, wxNewId());
  if (threadWindow != nullptr) threadWindow->restoreTabs(session);
}
