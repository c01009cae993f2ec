/*
 * Fetches a view's thread again, puts the result into that view and reports the outcome on the
 * status line. reload() and written() share fetchAgain(), which returns false when the fetch
 * failed without a stored copy, leaving the page as it was.
 */
#include "gui/thread_view/status/ThreadReloader.h"

#include <wx/weakref.h>

#include "app/Translate.h"
#include "bbs/Mgr2ch.h"
#include "bbs/coe/Translator.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/thread_view/status/StatusLine.h"

ThreadReloader::ThreadReloader(ksGuiMgr& guiManager, StatusLine& statusLine,
                               std::function<void()> popupCloser)
    : manager(guiManager), status(statusLine), closePopups(std::move(popupCloser)) {}

void ThreadReloader::reload(ksMessageView* view) {
  if (view == nullptr || view->thread.threadKey().empty()) {
    status.set(tr("再読み込みできるスレッドがありません"));
    return;
  }
  if (!fetchAgain(*view)) status.set(tr("再読み込みに失敗しました"));
}

void ThreadReloader::written(ksMessageView* view) {
  const wxString done = tr("書き込みました");
  if (view == nullptr || !fetchAgain(*view)) {
    status.set(done);
    return;
  }
  // showThread() has normally replaced the status text during the fetch, so it is read back here
  // to follow the notice of the write.
  status.set(done + " - " + status.text());
}

bool ThreadReloader::fetchAgain(ksMessageView& view) {
  const wxString title = ksBoardTabPage::titleOf(view);
  closePopups();
  // The tab may be closed while the thread is fetched.
  const wxWeakRef<ksMessageView> target(&view);
  const ksGuiMgr::ThreadPage thread = manager.GetThread(view.thread, title, false);
  // A closed tab counts as done, so reload() reports no failure. From here on the view is reached
  // only through target.
  if (!target) return true;
  if (thread.title == BBS::Mgr2ch::failureTitle() && !thread.details.storedCopy) {
    // Nothing came and nothing is stored: the page shown is still the best there is.
    return false;
  }
  const bool jump =
      thread.details.firstNewMessage > 0 && !Config::current()->system.noNewMessageJump;
  const wxString anchor = jump ? wxString(BBS::Coe::Translator::newMessagesAnchor) : wxString();
  // Without blocks, the page text is shown instead.
  if (thread.blocks && !thread.blocks->empty()) {
    target->replaceBlocks(std::move(*thread.blocks), anchor);
    // A moved-from vector has unspecified contents; clearing it makes it surely empty.
    thread.blocks->clear();
  } else {
    target->replacePage(thread.page, anchor);
  }
  status.showThread(thread.details, true);
  return true;
}
