// What the GUI manager does for the session the program remembers: whether
// stored copies exist; the windows' owner records their places and tabs.
#include <wx/filename.h>

#include "bbs/LogFolder.h"
#include "bbs/address/BoardAddress.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowOwner.h"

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

void ksGuiMgr::RememberSession() { owner->rememberSession(); }
