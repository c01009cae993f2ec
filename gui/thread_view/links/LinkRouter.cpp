#include "gui/thread_view/links/LinkRouter.h"

#include <wx/event.h>

#include <optional>
#include <vector>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/links/LinkPolicy.h"
#include "bbs/links/ReplyLink.h"
#include "bbs/links/ServiceThreadLink.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "gui/thread_view/status/StatusLine.h"

LinkRouter::LinkRouter(wxEvtHandler& owner, ksGuiMgr& guiManager, ReplyPopups& replyPopups,
                       StatusLine& statusLine, ShowThread threadShower)
    : window(owner),
      manager(guiManager),
      popups(replyPopups),
      status(statusLine),
      showThread(std::move(threadShower)) {}

void LinkRouter::follow(ksMessageView& view, const wxString& target) {
  if (BBS::Links::isLinkInsidePage(target)) {
    // A link of a pop-up leads into the page the pop-up came from.
    ksMessageView* page = popups.isPopupView(&view) ? popups.threadView() : &view;
    const std::vector<std::size_t> messages = BBS::Links::replyLinkMessages(target);
    popups.closeAll();
    if (page != nullptr && !messages.empty() &&
        !page->scrollToMessage(wxString::Format("%zu", messages.front()))) {
      status.set(noSuchMessage(messages.front()));
    }
    return;
  }
  if (BBS::Links::serviceThreadLink(target)) {
    popups.closeAll();
    // Fetched once the click has been handled: the fetch lets events run,
    // and the view that was clicked may go meanwhile.
    window.CallAfter([this, target] { openServiceThread(target); });
    return;
  }
  openInBrowser(target);
}

wxString LinkRouter::noSuchMessage(std::size_t number) {
  return wxString::Format(tr("%zu 番目のレスはありません"), number);
}

void LinkRouter::openInBrowser(const wxString& target) {
  if (!BBS::Links::isBrowsableAddress(target)) {
    status.set(tr("このリンクは開きません（http:// と https:// のアドレスだけを開きます）: ") +
               BBS::Links::shownLinkTarget(target));
    return;
  }
  status.set(wxEmptyString);
  if (!uiRequests().openInBrowser(target)) {
    status.set(tr("ブラウザを起動できませんでした: ") + BBS::Links::shownLinkTarget(target));
  }
}

void LinkRouter::hovered(ksMessageView& view, const wxString& target, const wxPoint& screenPoint) {
  status.showLink(target);
  popups.hover(view, target, screenPoint);
}

void LinkRouter::openServiceThread(const wxString& target) {
  const std::optional<BBS::ThreadAddress> link = BBS::Links::serviceThreadLink(target);
  if (!link) return;
  // The board list's own entry names the board's server and scheme; a board
  // it does not list is asked for where the link says, over its scheme.
  BBS::BoardNames& names = manager.boardNames();
  const BBS::BoardAddress board =
      names.listedWithKey(link->board().boardKey()).value_or(link->board());
  names.met(board, board.boardKey());
  const ksGuiMgr::ThreadPage thread = manager.GetThread(link->onBoard(board), wxEmptyString, false);
  showThread(names.nameOf(board), thread);
}
