/*
 * Remembers the page and thread of the latest right click and lets the menu's entries act on them.
 * prepare has to come first: it stores both and tells the menu whether the thread is kept. The
 * callbacks given to the menu at construction read them back when an entry is chosen.
 */
#include "gui/thread_view/PageMenuActions.h"

#include <cstdint>
#include <ctime>

#include "app/Translate.h"
#include "bbs/marks/Favourites.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/links/LinkRouter.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/thread_view/status/StatusLine.h"

PageMenuActions::PageMenuActions(ksGuiMgr& guiManager, LinkRouter& links,
                                 StatusLine& statusLine, Write write)
    : manager(guiManager),
      status(statusLine),
      menu([&links](const wxString& target) { links.openInBrowser(target); },
           [this] { toggleFavourite(); },
           [this, writeTo = std::move(write)](const wxString& quote) {
             // view is weak, so get gives null when the page was destroyed after the menu was
             // made; writeTo has to accept that.
             writeTo(view.get(), quote);
           }) {}

ThreadPageMenu& PageMenuActions::prepare(ksMessageView& page, const wxPoint& point) {
  view = &page;
  thread = threadMarkOf(page);
  using Favourite = ThreadPageMenu::Favourite;
  const Favourite favourite = !thread                                  ? Favourite::noThread
                              : manager.favourites().contains(*thread) ? Favourite::kept
                                                                       : Favourite::notKept;
  menu.prepareFor(page, point, favourite);
  return menu;
}

std::optional<BBS::Marks::ThreadMark> PageMenuActions::threadMarkOf(const ksMessageView& page) const {
  // Without a board and a thread key prepare reports noThread and toggleFavourite does nothing.
  if (page.thread.board().empty() || page.thread.threadKey().empty()) return std::nullopt;
  BBS::Marks::ThreadMark mark;
  mark.thread = page.thread;
  mark.boardName = manager.boardNames().nameOf(page.thread.board());
  mark.title = ksBoardTabPage::titleOf(page);
  mark.time = static_cast<std::int64_t>(std::time(nullptr));
  return mark;
}

void PageMenuActions::toggleFavourite() {
  if (!thread) return;
  BBS::Marks::Favourites& favourites = manager.favourites();
  // Asked afresh, so a change since prepare is respected.
  if (favourites.contains(*thread)) {
    favourites.remove(*thread);
    status.set(tr("お気に入りから削除しました"));
  } else {
    favourites.add(*thread);
    status.set(tr("お気に入りに追加しました"));
  }
}
