#include "gui/main_window/thread_list/ksBoardTabs.h"

#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <ctime>

#include "app/Translate.h"
#include "config/Session.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/thread_list/ksThreadRowMenu.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksJobSettings.h"
#include "gui/shared/EnclosingWindow.h"

namespace {

const long ID_PANEL9 = wxNewId();

}  // namespace

const long ksBoardTabs::ID_TAB_CLOSE = wxNewId();
const long ksBoardTabs::ID_TAB_CLOSE_OTHERS = wxNewId();

ksBoardTabs::ksBoardTabs(ksGuiMgr& guiManager, wxNotebook& tabs)
    : manager(guiManager), notebook(tabs) {
  addPlaceholder();
  rowMenu = std::make_unique<ksThreadRowMenu>(
      manager, [this](ksBoardPage& page, long row) { openRowLater(page, row); });
  tabMenu.Append(ID_TAB_CLOSE, tr("このタブを閉じる"));
  tabMenu.Append(ID_TAB_CLOSE_OTHERS, tr("ほかのタブをすべて閉じる"));
  // Closed after the menu's own handling: the page may hold the pointer.
  tabMenu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { closeTabLater(boardPage(tabMenuPage), false); },
      ID_TAB_CLOSE);
  tabMenu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { closeTabLater(boardPage(tabMenuPage), true); },
      ID_TAB_CLOSE_OTHERS);
  notebook.Bind(wxEVT_MIDDLE_DOWN, &ksBoardTabs::OnTabMouse, this);
  notebook.Bind(wxEVT_RIGHT_DOWN, &ksBoardTabs::OnTabMouse, this);
  notebook.Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &ksBoardTabs::OnTabChanged, this, notebook.GetId());
}

ksBoardTabs::~ksBoardTabs() {
  notebook.Unbind(wxEVT_MIDDLE_DOWN, &ksBoardTabs::OnTabMouse, this);
  notebook.Unbind(wxEVT_RIGHT_DOWN, &ksBoardTabs::OnTabMouse, this);
  notebook.Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, &ksBoardTabs::OnTabChanged, this, notebook.GetId());
}

void ksBoardTabs::addPlaceholder() {
  auto* page = new wxPanel(&notebook, ID_PANEL9, wxDefaultPosition, wxDefaultSize,
                           wxTAB_TRAVERSAL, "ID_PANEL9");
  page->SetSizer(new wxBoxSizer(wxVERTICAL));
  notebook.AddPage(page, tr("なんにもないよ"), false);
}

void ksBoardTabs::tellChanged() {
  if (changed) changed();
}

ksBoardPage* ksBoardTabs::boardPage(int page) const {
  if (page < 0 || static_cast<size_t>(page) >= notebook.GetPageCount()) return nullptr;
  return dynamic_cast<ksBoardPage*>(notebook.GetPage(static_cast<size_t>(page)));
}

ksBoardPage* ksBoardTabs::frontPage() const { return boardPage(notebook.GetSelection()); }

int ksBoardTabs::findBoardPage(const BBS::BoardAddress& board) const {
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    const ksBoardPage* page = boardPage(static_cast<int>(i));
    if (page != nullptr && page->showsBoard(board)) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

void ksBoardTabs::showThreadList(const BBS::BoardAddress& board, bool localOnly) {
  if (board.empty()) return;
  // Named before the list is fetched: another board may be chosen while
  // this one loads.
  wxString boardName = manager.boardNames().nameOf(board);
  if (boardName.empty()) boardName = board.boardKey();
  // A board chosen again brings its tab to the front and fills it anew.
  if (const int known = findBoardPage(board); known != wxNOT_FOUND) {
    notebook.SetSelection(static_cast<size_t>(known));
  }
  auto entries = manager.GetThreadList(board, localOnly);
  // The board may have answered from a new address, which its tab follows.
  const BBS::BoardAddress answered = manager.currentAddress(board);

  // The tab may have been closed, or made by another choice, meanwhile.
  ksBoardPage* page = nullptr;
  if (const int known = findBoardPage(answered); known != wxNOT_FOUND) {
    page = boardPage(known);
    notebook.SetSelection(static_cast<size_t>(known));
  } else {
    page = addBoardPage(answered, boardName);
  }
  page->list().setThreads(std::move(entries));
  tellChanged();
}

void ksBoardTabs::rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    ksBoardPage* page = boardPage(static_cast<int>(i));
    if (page != nullptr && page->showsBoard(from)) page->moveTo(to);
  }
}

ksBoardPage* ksBoardTabs::addBoardPage(const BBS::BoardAddress& board, const wxString& name) {
  auto* page = new ksBoardPage(&notebook, board, name);
  ksThreadListCtrl& list = page->list();
  const wxWeakRef<ksBoardPage> weakPage(page);
  list.onOpen = [this, weakPage](long row) {
    if (weakPage) openRowLater(*weakPage, row);
  };
  list.Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &ksBoardTabs::OnThreadRowMenu, this);
  page->filter().Bind(wxEVT_TEXT, [this, weakPage](wxCommandEvent&) {
    if (!weakPage) return;
    weakPage->list().setFilter(weakPage->filter().GetValue());
    tellChanged();
  });
  // The placeholder holds the place of boards until the first one comes.
  if (boardPage(0) == nullptr && notebook.GetPageCount() == 1) notebook.DeletePage(0);
  // The reader's keys stay where they were (the tree, for the next board).
  wxWindow* focus = wxWindow::FindFocus();
  notebook.AddPage(page, name, true);
  if (focus != nullptr && focus != page && !page->IsDescendant(focus)) focus->SetFocus();
  return page;
}

void ksBoardTabs::refreshFront() {
  const ksBoardPage* page = frontPage();
  if (page == nullptr) return;
  // A copy: the page may go while its list is fetched.
  const BBS::BoardAddress board = page->board();
  showThreadList(board, false);
}

void ksBoardTabs::closeTabLater(ksBoardPage* page, bool others) {
  if (page == nullptr) return;
  // After the handler of the click, key or menu: the tab's index is looked
  // up again then, as tabs may have gone meanwhile.
  const wxWeakRef<ksBoardPage> closing(page);
  CallAfter([this, closing, others] {
    if (!closing) return;
    const int index = notebook.FindPage(closing.get());
    if (others) {
      closeOtherTabs(index);
    } else {
      closeTab(index);
    }
  });
}

void ksBoardTabs::closeTab(int page) {
  if (boardPage(page) == nullptr) return;
  notebook.DeletePage(static_cast<size_t>(page));
  if (notebook.GetPageCount() == 0) {
    addPlaceholder();
    notebook.SetSelection(0);
  }
  tellChanged();
}

void ksBoardTabs::closeOtherTabs(int page) {
  const ksBoardPage* kept = boardPage(page);
  if (kept == nullptr) return;
  for (int i = static_cast<int>(notebook.GetPageCount()) - 1; i >= 0; --i) {
    if (boardPage(i) != kept) notebook.DeletePage(static_cast<size_t>(i));
  }
  notebook.SetSelection(0);
  tellChanged();
}

void ksBoardTabs::OnTabChanged(wxBookCtrlEvent& event) {
  event.Skip();
  tellChanged();
}

void ksBoardTabs::OnTabMouse(wxMouseEvent& event) {
  event.Skip();
  const int page = notebook.HitTest(event.GetPosition());
  if (boardPage(page) == nullptr) return;
  if (event.GetEventType() == wxEVT_MIDDLE_DOWN) {
    closeTabLater(boardPage(page), false);
  } else {
    notebook.PopupMenu(&prepareTabMenu(page), event.GetPosition());
  }
}

wxMenu& ksBoardTabs::prepareTabMenu(int page) {
  tabMenuPage = page;
  tabMenu.Enable(ID_TAB_CLOSE, boardPage(page) != nullptr);
  tabMenu.Enable(ID_TAB_CLOSE_OTHERS, boardPage(page) != nullptr && notebook.GetPageCount() > 1);
  return tabMenu;
}

// Thread rows.

void ksBoardTabs::openRowLater(ksBoardPage& page, long row) {
  const ksGuiMgr::ThreadEntry* thread = page.list().threadAt(row);
  if (thread == nullptr) return;
  // After the list's own handler: a job waits while the thread is fetched.
  CallAfter([this, name = page.boardName(), address = thread->thread, title = thread->title] {
    if (openThread) openThread(name, address, title);
  });
}

ksThreadRowMenu& ksBoardTabs::prepareRowMenu(ksBoardPage& page, long row) {
  rowMenu->prepareFor(page, row);
  return *rowMenu;
}

void ksBoardTabs::OnThreadRowMenu(wxListEvent& event) {
  auto* list = dynamic_cast<ksThreadListCtrl*>(event.GetEventObject());
  ksBoardPage* page = list != nullptr ? enclosing<ksBoardPage>(list) : nullptr;
  if (page == nullptr) return;
  list->PopupMenu(&prepareRowMenu(*page, event.GetIndex()));
}

void ksBoardTabs::markThreadRead(const BBS::ThreadAddress& thread,
                                 const BBS::ThreadDetails& details) {
  // The board's record has it now; the tab shows it without a new fetch.
  const std::int64_t now = std::time(nullptr);
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    ksBoardPage* page = boardPage(static_cast<int>(i));
    if (page == nullptr) continue;
    page->list().updateThread(thread, [&](ksGuiMgr::ThreadEntry& entry) {
      BBS::ThreadState& state = entry.state;
      state.read = true;
      state.storedMessages = static_cast<std::int64_t>(details.messageCount);
      state.lastRead = now;
      if (!details.storedCopy) state.lastFetched = now;
      if (state.listCount == 0) state.listCount = entry.messages;
      if (state.listCount <= state.storedMessages) state.newSince = 0;
    });
  }
}

// The session.

void ksBoardTabs::rememberIn(Config::Session& session) const {
  const int selected = notebook.GetSelection();
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    const ksBoardPage* page = boardPage(static_cast<int>(i));
    if (page == nullptr) continue;
    if (static_cast<int>(i) == selected) {
      session.frontBoardTab = static_cast<int>(session.boardTabs.size());
    }
    session.boardTabs.push_back({page->boardName(), page->board()});
  }
}

void ksBoardTabs::restore(const Config::Session& session) {
  // The reader may close tabs while the stored lists are read.
  wxWeakRef<ksBoardPage> front;
  for (size_t i = 0; i < session.boardTabs.size(); ++i) {
    const Config::BoardTab& tab = session.boardTabs[i];
    // Nothing is fetched at start: a board without a stored list stays closed.
    if (tab.board.empty() || !ksJobSettings::hasStoredThreadList(tab.board)) continue;
    manager.boardNames().met(tab.board, tab.boardName);
    showThreadList(tab.board, true);
    if (static_cast<int>(i) == session.frontBoardTab) front = boardPage(findBoardPage(tab.board));
  }
  const int frontIndex = front ? notebook.FindPage(front.get()) : wxNOT_FOUND;
  if (frontIndex != wxNOT_FOUND) notebook.SetSelection(static_cast<size_t>(frontIndex));
}
