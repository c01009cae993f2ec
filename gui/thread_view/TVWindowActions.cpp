// What the reader does in the thread view window beyond showing threads:
// following and hovering links, fetching a thread again, finding in it,
// closing and switching thread tabs, and the keys for all of these.
#include <wx/aui/auibook.h>
#include <wx/datetime.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <ctime>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/Mgr2ch.h"
#include "bbs/coe/Translator.h"
#include "bbs/links/LinkPolicy.h"
#include "bbs/links/ReplyLink.h"
#include "bbs/links/ServiceThreadLink.h"
#include "bbs/marks/Favourites.h"
#include "config/SettingsInEffect.h"
#include "gui/thread_view/find/FindBar.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksHtmlView.h"

// Keeps the text in statusText as well, because linkHovered writes over the bar while the pointer
// is on a link and puts this text back afterwards.
void TVWindow::setStatus(const wxString& text) {
  statusText = text;
  statusBar->SetStatusText(text);
}

// The first case that fits wins: a stored copy is announced even if the details also count new
// messages. With 3 new of 120 the bar gives both numbers; with none new, a reload says so and a
// first showing gives just the total. No messages at all on a first showing clears the bar.
void TVWindow::showThreadStatus(const BBS::ThreadDetails& details, bool reloaded) {
  if (details.storedCopy) {
    const wxString fetched = details.storedAt > 0
                                 ? wxDateTime(details.storedAt).Format("%Y/%m/%d %H:%M:%S")
                                 : tr("不明な日時");
    setStatus(wxString::Format(
        tr("取得に失敗したため、保存してあるログ（%s に取得）を表示しています"), fetched));
  } else if (details.newMessages > 0) {
    setStatus(wxString::Format(tr("新着レス %zu 件（全 %zu レス）"), details.newMessages,
                               details.messageCount));
  } else if (reloaded) {
    setStatus(wxString::Format(tr("新着レスはありません（全 %zu レス）"), details.messageCount));
  } else if (details.messageCount > 0) {
    setStatus(wxString::Format(tr("全 %zu レス"), details.messageCount));
  } else {
    setStatus(wxEmptyString);
  }
}

void TVWindow::reloadThread() {
  ksHtmlView* view = currentView();
  if (view == nullptr || view->thread.threadKey().empty()) {
    setStatus(tr("再読み込みできるスレッドがありません"));
    return;
  }
  if (!reloadView(*view)) setStatus(tr("再読み込みに失敗しました"));
}

// Fetches the view's thread and puts the result into the same view. False means that nothing could
// be fetched and no stored copy came instead; the status is then left alone and the caller words
// the message.
bool TVWindow::reloadView(ksHtmlView& view) {
  const wxString title = titleOf(view);
  popups->closeAll();
  // The tab may be closed while the thread is fetched.
  const wxWeakRef<ksHtmlView> target(&view);
  // Events may run during this call and take the view away, so from here on only target may be
  // used.
  const ksGuiMgr::ThreadPage thread = manager->GetThread(view.thread, title, false);
  // A tab closed meanwhile is no failure, so no error message follows.
  if (!target) return true;
  if (thread.title == BBS::Mgr2ch::failureTitle() && !thread.details.storedCopy) {
    // Nothing came and nothing is stored: the page shown is still the best there is.
    return false;
  }
  const bool jump =
      thread.details.firstNewMessage > 0 && !Config::current()->system.noNewMessageJump;
  // An empty anchor leaves the view where it was; the new messages' anchor is named only when
  // there are some and the reader's setting permits the jump.
  target->replacePage(thread.page,
                      jump ? wxString(BBS::Coe::Translator::newMessagesAnchor) : wxString());
  showThreadStatus(thread.details, true);
  return true;
}

void TVWindow::threadWritten(const BBS::ThreadAddress& thread) {
  ksHtmlView* shown = nullptr;
  for (ksHtmlView* view : htmlViews) {
    // The key test keeps a thread without a key from matching views of unknown threads, whose
    // addresses are empty too.
    if (!thread.threadKey().empty() && view->thread == thread) {
      shown = view;
      break;
    }
  }
  const wxString done = tr("書き込みました");
  if (shown == nullptr || !reloadView(*shown)) {
    setStatus(done);
    return;
  }
  setStatus(done + " - " + statusText);
}

void TVWindow::writeToThread(const wxString& quote) { writeToThreadOf(currentView(), quote); }

void TVWindow::writeToThreadOf(ksHtmlView* view, const wxString& quote) {
  if (view == nullptr || view->thread.threadKey().empty()) {
    setStatus(tr("書き込めるスレッドがありません"));
    return;
  }
  manager->OpenWritingWindow(this, view->thread, titleOf(*view), quote);
}

void TVWindow::OnLinkClicked(wxHtmlLinkEvent& event) {
  // Taken here, so the view never loads the target itself.
  auto* view = dynamic_cast<ksHtmlView*>(event.GetEventObject());
  if (view == nullptr) return;
  followLink(*view, event.GetLinkInfo().GetHref());
}

// The kinds are tried in order: a link within the page scrolls, a link to a thread of the service
// opens a tab here, and whatever is left goes to openLink, which may refuse it.
void TVWindow::followLink(ksHtmlView& view, const wxString& target) {
  if (BBS::Links::isLinkInsidePage(target)) {
    // A link of a pop-up leads into the page the pop-up came from.
    ksHtmlView* page = popups->isPopupView(&view) ? popups->threadView() : &view;
    const std::vector<std::size_t> messages = BBS::Links::replyLinkMessages(target);
    popups->closeAll();
    if (page != nullptr && !messages.empty()) {
      // A link naming several messages goes to the first: for 5, 6 and 7 the page scrolls to 5.
      page->scrollToMessage(wxString::Format("%zu", messages.front()));
    }
    return;
  }
  if (BBS::Links::serviceThreadLink(target)) {
    popups->closeAll();
    // Fetched once the click has been handled: the fetch lets events run,
    // and the view that was clicked may go meanwhile.
    CallAfter([this, target] { openServiceThread(target); });
    return;
  }
  openLink(target);
}

void TVWindow::openLink(const wxString& target) {
  if (!BBS::Links::isBrowsableAddress(target)) {
    setStatus(tr("このリンクは開きません（http:// と https:// のアドレスだけを開きます）: ") +
              BBS::Links::shownLinkTarget(target));
    return;
  }
  setStatus(wxEmptyString);
  if (!uiRequests().openInBrowser(target)) {
    setStatus(tr("ブラウザを起動できませんでした: ") + BBS::Links::shownLinkTarget(target));
  }
}

void TVWindow::openServiceThread(const wxString& target) {
  const std::optional<BBS::ThreadAddress> link = BBS::Links::serviceThreadLink(target);
  if (!link) return;
  // The board list's own entry names the board's server and scheme; a board
  // it does not list is asked for where the link says, over its scheme.
  BBS::BoardNames& names = manager->boardNames();
  const BBS::BoardAddress board =
      names.listedWithKey(link->board().boardKey()).value_or(link->board());
  names.met(board, board.boardKey());
  // The thread is asked for on the board chosen above, so a link naming another server than the
  // board list does is fetched from the listed one.
  const ksGuiMgr::ThreadPage thread =
      manager->GetThread(link->onBoard(board), wxEmptyString, false);
  showThread(names.nameOf(board), thread);
}

void TVWindow::linkHovered(ksHtmlView& view, const wxString& target, const wxPoint& screenPoint) {
  // Goes past setStatus, so statusText survives the hover and comes back when target is empty.
  statusBar->SetStatusText(target.empty() ? statusText : BBS::Links::shownLinkTarget(target));
  popups->hover(view, target, screenPoint);
}

// notebook may hold thread pages directly or board pages with a thread notebook among their
// children; in the second case the thread selected there is the answer. Null comes back for an
// index out of range or a board page with no selected thread.
ksHtmlView* TVWindow::viewShownBy(const wxBookCtrlBase& notebook, int page) const {
  if (page < 0 || static_cast<size_t>(page) >= notebook.GetPageCount()) return nullptr;
  const wxWindow* shown = notebook.GetPage(static_cast<size_t>(page));
  if (ksHtmlView* view = viewOfThreadPage(shown)) return view;
  for (const wxWindow* child : shown->GetChildren()) {
    const auto* threads = dynamic_cast<const wxBookCtrlBase*>(child);
    if (threads != nullptr && threads->GetSelection() != wxNOT_FOUND) {
      return viewOfThreadPage(threads->GetPage(static_cast<size_t>(threads->GetSelection())));
    }
  }
  return nullptr;
}

void TVWindow::viewInFront(ksHtmlView* view) {
  if (view == nullptr) return;
  // Stamps rise strictly, even if the clock stands still or is set back: with a last stamp of 1000
  // and a clock at 900 the view gets 1001. No two calls give the same stamp, so views can be put
  // in order of viewing.
  lastViewStamp = std::max<std::int64_t>(wxGetUTCTimeMillis().GetValue(), lastViewStamp + 1);
  view->lastViewed = lastViewStamp;
  showRememberedMessage(view);
}

void TVWindow::showRememberedMessage(ksHtmlView* view) {
  if (view == nullptr || view->messageToShow <= 0) return;
  const wxString message = wxString::Format("%d", view->messageToShow);
  // Cleared before the delayed scroll, so a second page change does not queue another.
  view->messageToShow = 0;
  // Once the notebook has laid the page out at its size.
  const wxWeakRef<ksHtmlView> target(view);
  CallAfter([target, message] {
    if (target) target->scrollToMessage(message);
  });
}

void TVWindow::showFindBar() {
  if (!findBar->IsShown()) {
    findBar->Show();
    Layout();
  }
  findBar->focusEntry();
  findInView(currentView());
}

void TVWindow::closeFindBar() {
  if (findView != nullptr) findView->clearFind();
  findView = nullptr;
  if (findBar->IsShown()) {
    findBar->Hide();
    Layout();
  }
  if (ksHtmlView* view = currentView()) view->SetFocus();
}

void TVWindow::findInView(ksHtmlView* view) {
  // The former view loses its marks before the new one is searched, and the count starts over at
  // the first match. A null view leaves nothing to find in and a count of 0.
  if (findView != nullptr && findView != view) findView->clearFind();
  findView = view;
  findMatch = 0;
  if (view != nullptr && view->findText(findBar->text()) > 0) view->showMatch(0);
  updateFindCount();
}

void TVWindow::findNext(int step) {
  // With the bar hidden the key only opens it, which shows the first match; stepping begins with
  // the next press.
  if (!findBar->IsShown()) {
    showFindBar();
    return;
  }
  ksHtmlView* view = currentView();
  if (view != findView) findInView(view);
  if (view == nullptr || view->matchCount() == 0) return;
  const auto count = static_cast<long>(view->matchCount());
  // C++ remainders can be negative, so count is added before the second one. With 5 matches, step
  // -1 from match 0 gives (-1 + 5) % 5 = 4, the last; step 1 from match 4 gives 0.
  findMatch =
      static_cast<std::size_t>(((static_cast<long>(findMatch) + step) % count + count) % count);
  view->showMatch(findMatch);
  updateFindCount();
}

void TVWindow::updateFindCount() {
  const std::size_t count = findView != nullptr ? findView->matchCount() : 0;
  findBar->showCount(findMatch + 1, count);
}

void TVWindow::closeThreadTab() {
  // followBoardOrder comes before the selection is read, as the index is used to look up the
  // board's thread notebook.
  followBoardOrder();
  const int board = boardNotebookInForce()->GetSelection();
  if (board == wxNOT_FOUND) return;
  const int thread = threadNotebookInForce(static_cast<size_t>(board))->GetSelection();
  if (thread != wxNOT_FOUND)
    closeThreadTab(static_cast<size_t>(board), static_cast<size_t>(thread));
}

void TVWindow::selectNextThreadTab(int step) {
  followBoardOrder();
  const int board = boardNotebookInForce()->GetSelection();
  if (board == wxNOT_FOUND) return;
  wxBookCtrlBase* threads = threadNotebookInForce(static_cast<size_t>(board));
  const int count = static_cast<int>(threads->GetPageCount());
  if (count < 2) return;
  // No selection is -1 and is counted as the first tab.
  const int selected = std::max(threads->GetSelection(), 0);
  // step % count keeps large steps within one round, and adding count keeps the sum from going
  // negative: with 4 tabs, step -1 from tab 0 gives (0 - 1 + 4) % 4 = 3.
  threads->SetSelection(static_cast<size_t>((selected + step % count + count) % count));
  // The keys keep working from the page now in front.
  if (ksHtmlView* view = currentView()) view->SetFocus();
}

void TVWindow::closeThreadPageLater(wxBookCtrlBase* notebook, size_t index) {
  // Found again by its page when the close comes: the handler that asked
  // for it returns first, and the tabs may change meanwhile.
  const wxWeakRef<wxBookCtrlBase> threads(notebook);
  const wxWeakRef<wxWindow> page(notebook->GetPage(index));
  CallAfter([this, threads, page] {
    if (!threads || !page) return;
    // Both indexes are looked up anew, because tabs closed or moved since the request would make
    // the old index name another page.
    const int board = boardOfThreadNotebook(threads.get());
    const int thread = threads->FindPage(page.get());
    if (board == wxNOT_FOUND || thread == wxNOT_FOUND) return;
    closeThreadTab(static_cast<size_t>(board), static_cast<size_t>(thread));
  });
}

void TVWindow::popUpThreadTabMenu(wxWindow& over, wxBookCtrlBase* notebook, size_t index,
                                  const wxPoint& point) {
  // The menu lives on the stack, which is enough as PopupMenu returns only after the menu is
  // dismissed. point must be in the client area of over, which need not be the notebook.
  wxMenu menu;
  menu.Append(ID_TAB_MENU_CLOSE, tr("このタブを閉じる"));
  menu.Bind(
      wxEVT_MENU,
      [this, notebook, index](wxCommandEvent&) { closeThreadPageLater(notebook, index); },
      ID_TAB_MENU_CLOSE);
  over.PopupMenu(&menu, point);
}

void TVWindow::bindThreadNotebook(wxNotebook* notebook) {
  notebook->Bind(wxEVT_MIDDLE_UP, [this, notebook](wxMouseEvent& event) {
    const int tab = notebook->HitTest(event.GetPosition());
    // A click beside the tabs is passed on; one on a tab is used up here.
    if (tab == wxNOT_FOUND) {
      event.Skip();
      return;
    }
    closeThreadPageLater(notebook, static_cast<size_t>(tab));
  });
}

void TVWindow::OnTabContextMenu(wxContextMenuEvent& event) {
  if (auto* view = dynamic_cast<ksHtmlView*>(event.GetEventObject())) {
    wxPoint point = event.GetPosition();
    // From the keyboard there is no pointer position.
    point = point == wxDefaultPosition ? wxPoint(0, 0) : view->ScreenToClient(point);
    view->PopupMenu(&prepareContextMenu(*view, point), point);
    return;
  }
  auto* notebook = dynamic_cast<wxNotebook*>(event.GetEventObject());
  if (notebook == nullptr || boardOfThreadNotebook(notebook) == wxNOT_FOUND) {
    event.Skip();
    return;
  }
  const wxPoint point = event.GetPosition() == wxDefaultPosition
                            ? wxPoint(0, 0)
                            : notebook->ScreenToClient(event.GetPosition());
  // A pointer beside the tabs counts like the keyboard: the tab in front gets the menu.
  const int tab = notebook->HitTest(point);
  // From the keyboard: the tab in front.
  const int index = tab != wxNOT_FOUND ? tab : notebook->GetSelection();
  if (index == wxNOT_FOUND) return;
  popUpThreadTabMenu(*notebook, notebook, static_cast<size_t>(index), point);
}

void TVWindow::OnDraggablePageClose(wxAuiNotebookEvent& event) {
  // The draggable notebooks' own close buttons must not take pages away
  // behind the lists' back: a board closes as with the tool, a thread tab
  // as with "このタブを閉じる", once the button's click has been handled.
  event.Veto();
  auto* notebook = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (notebook == nullptr || event.GetSelection() < 0) return;
  const auto index = static_cast<size_t>(event.GetSelection());
  if (notebook != draggableBoardNotebook) {
    closeThreadPageLater(notebook, index);
    return;
  }
  // The page is carried over, not its index, which other closes could shift; the board notebook
  // itself may be gone by then as well.
  const wxWeakRef<wxWindow> page(notebook->GetPage(index));
  CallAfter([this, page] {
    if (!page || draggableBoardNotebook == nullptr) return;
    const int board = draggableBoardNotebook->FindPage(page.get());
    if (board != wxNOT_FOUND) closeBoard(static_cast<size_t>(board));
  });
}

// Closes a thread tab as its close button would. Board tabs are turned away first, so this handler
// never closes a board.
void TVWindow::OnDraggableTabMiddleUp(wxAuiNotebookEvent& event) {
  auto* notebook = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (notebook == nullptr || notebook == draggableBoardNotebook || event.GetSelection() < 0) {
    event.Skip();
    return;
  }
  OnDraggablePageClose(event);
}

void TVWindow::OnDraggableTabRightUp(wxAuiNotebookEvent& event) {
  auto* notebook = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (notebook == nullptr || notebook == draggableBoardNotebook || event.GetSelection() < 0) {
    event.Skip();
    return;
  }
  // The event carries no pointer position, so the pointer is asked for it and converted for the
  // frame, over which the menu opens.
  popUpThreadTabMenu(*this, notebook, static_cast<size_t>(event.GetSelection()),
                     ScreenToClient(wxGetMousePosition()));
}

void TVWindow::OnPageChanged(wxBookCtrlEvent& event) {
  event.Skip();
  popups->closeAll();
  if (const auto* notebook = dynamic_cast<const wxBookCtrlBase*>(event.GetEventObject())) {
    // The index is taken from the event, since the notebook may not have the new page in front
    // yet.
    viewInFront(viewShownBy(*notebook, event.GetSelection()));
  }
  // Find goes on in the thread now in front, once the notebook has it there.
  if (findBar->IsShown()) CallAfter([this] { findInView(currentView()); });
}

void TVWindow::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  const bool control = modifiers == wxMOD_CONTROL;
  const bool controlShift = modifiers == (wxMOD_CONTROL | wxMOD_SHIFT);
  if ((control && (key == WXK_TAB || key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN))) {
    selectNextThreadTab(1);
  } else if ((controlShift && key == WXK_TAB) ||
             (control && (key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP))) {
    selectNextThreadTab(-1);
  } else if (control && key == 'W') {
    closeThreadTab();
  } else if (control && key == 'F') {
    showFindBar();
  } else if (modifiers == wxMOD_NONE && key == WXK_F5) {
    reloadThread();
  } else if ((modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) && key == WXK_F3) {
    findNext(modifiers == wxMOD_SHIFT ? -1 : 1);
  } else if ((modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) &&
             (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && findBar->entryHasFocus()) {
    findNext(modifiers == wxMOD_SHIFT ? -1 : 1);
  } else if (modifiers == wxMOD_NONE && key == WXK_ESCAPE && popups->count() > 0) {
    popups->closeAll();
  } else if (modifiers == wxMOD_NONE && key == WXK_ESCAPE && findBar->IsShown()) {
    closeFindBar();
  } else {
    event.Skip();
  }
}

// Reads the title off the tab: the view sits in a page and the page in a notebook, so the view
// must have a parent. When the grandparent is no notebook, the title is empty.
wxString TVWindow::titleOf(const ksHtmlView& view) {
  const auto* threads = dynamic_cast<const wxBookCtrlBase*>(view.GetParent()->GetParent());
  if (threads == nullptr) return {};
  const int page = threads->FindPage(view.GetParent());
  return page == wxNOT_FOUND ? wxString() : threads->GetPageText(static_cast<size_t>(page));
}

std::optional<BBS::Marks::ThreadMark> TVWindow::threadMarkOf(const ksHtmlView& view) const {
  if (view.thread.board().empty() || view.thread.threadKey().empty()) return std::nullopt;
  BBS::Marks::ThreadMark mark;
  mark.thread = view.thread;
  mark.boardName = manager->boardNames().nameOf(view.thread.board());
  mark.title = titleOf(view);
  mark.time = static_cast<std::int64_t>(std::time(nullptr));
  return mark;
}

void TVWindow::toggleFavourite() {
  if (!contextMenuThread) return;
  BBS::Marks::Favourites& favourites = manager->favourites();
  // Decided by the favourites as they are now, not as they were when the menu opened.
  if (favourites.contains(*contextMenuThread)) {
    favourites.remove(*contextMenuThread);
    setStatus(tr("お気に入りから削除しました"));
  } else {
    favourites.add(*contextMenuThread);
    setStatus(tr("お気に入りに追加しました"));
  }
}
