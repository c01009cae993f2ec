/*
 * Builds the thread view frame and passes what the reader does to the parts it owns. The
 * constructor makes the pop-ups, the tabs and find bar, the bars, and then the parts that lean on
 * those; they are tied together by callbacks that look up the window's members only when they
 * fire. Key, link, menu and page events reach the frame's handlers, which hand them on.
 * ThreadTabs, through currentView, decides which view reload, find and writing work on. The
 * destructor takes some parts down by hand, in an order their references to one another require.
 */
#include "gui/thread_view/TVWindow.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include "app/Translate.h"
#include "bbs/marks/Favourites.h"
#include "config/Session.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/shared/WindowPlaceKeeper.h"
#include "gui/thread_view/PageMenuActions.h"
#include "gui/thread_view/ThreadViewBars.h"
#include "gui/thread_view/find/FindBar.h"
#include "gui/thread_view/find/FindInThread.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/links/LinkRouter.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "gui/thread_view/status/StatusLine.h"
#include "gui/thread_view/status/ThreadReloader.h"
#include "gui/thread_view/tabs/RememberedTabs.h"
#include "gui/thread_view/tabs/TabCloseRequests.h"
#include "gui/thread_view/tabs/ThreadTabs.h"

// The event table below copies the ids it uses when it is initialised, and statics of one source
// file are initialised in the order they are defined, so the ids must stay above it. The numbers
// are handed out at run time and are not fit for storing between runs.
const long TVWindow::ID_PANEL1 = wxNewId();
const long TVWindow::ID_NOTEBOOK1 = wxNewId();
const long TVWindow::ID_PANEL2 = wxNewId();
const long TVWindow::ID_NOTEBOOK2 = wxNewId();
const long TVWindow::ID_PANEL3 = wxNewId();
const long TVWindow::ID_HTMLWINDOW1 = wxNewId();
const long TVWindow::ID_STATUSBAR1 = wxNewId();
const long TVWindow::ID_TOOLBAR1 = wxNewId();
const long TVWindow::ID_CLOSE_BOARD_TOOL = wxNewId();
const long TVWindow::ID_TAB_STYLE_TOOL = wxNewId();
const long TVWindow::ID_RELOAD_TOOL = wxNewId();
const long TVWindow::ID_WRITE_TOOL = wxNewId();
const long TVWindow::ID_MENU_WRITE = wxNewId();
const long TVWindow::ID_MENU_RELOAD = wxNewId();
const long TVWindow::ID_MENU_FIND = wxNewId();
const long TVWindow::ID_MENU_FIND_NEXT = wxNewId();
const long TVWindow::ID_MENU_FIND_PREVIOUS = wxNewId();
const long TVWindow::ID_MENU_CLOSE_TAB = wxNewId();
const long TVWindow::ID_MENU_NEXT_TAB = wxNewId();
const long TVWindow::ID_MENU_PREVIOUS_TAB = wxNewId();
const long TVWindow::ID_MENU_CLOSE_BOARD = wxNewId();
const long TVWindow::ID_MENU_CLOSE_WINDOW = wxNewId();
const long TVWindow::ID_TAB_MENU_CLOSE = wxNewId();

namespace {

// The smallest the whole window may become.
const wxSize smallestWindow(480, 360);

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TVWindow, wxFrame)
  EVT_TOOL(TVWindow::ID_CLOSE_BOARD_TOOL, TVWindow::OnCloseBoardTool)
  EVT_TOOL(TVWindow::ID_TAB_STYLE_TOOL, TVWindow::OnTabStyleTool)
  EVT_CLOSE(TVWindow::OnClose)
wxEND_EVENT_TABLE()
    // clang-format on

TVWindow::TVWindow(ksGuiMgr* guiManager, wxWindow* parent, wxWindowID, const wxPoint&,
                   const wxSize&)
    : manager(guiManager) {
  Create(parent, wxID_ANY, tr("スレッド - Kestrune"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  // Made before the tabs and the link routing, because the tab hooks call popups and LinkRouter is
  // given a reference to it. The pop-ups' views go through prepareView too, so their links and
  // hovers are handled like a thread tab's.
  popups = std::make_unique<ReplyPopups>(this, [this](ksMessageView& view) { prepareView(view); });
  SetClientSize(wxSize(910, 674));
  buildTabArea();
  buildBars();
  buildParts();
  // The bars were taken from the client area; it is as large as it was.
  SetClientSize(wxSize(910, 674));
  auiManager = std::make_unique<wxAuiManager>(this, wxAUI_MGR_DEFAULT);

  // The draggable notebook of the frame, made empty at the lower-right
  // corner outside the layout. It is never shown: draggable tabs are built
  // inside the tab area when they are chosen.
  auto* draggableNotebook = new wxAuiNotebook();  // owned by the frame once created
  // Hidden before Create, so the native window comes into being invisible rather than flashing up
  // first.
  draggableNotebook->Hide();
  draggableNotebook->Create(this, wxNewId(), wxPoint(GetClientSize().x, GetClientSize().y),
                            wxSize(430, 200), wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON);
  SetMinSize(smallestWindow);
  placeKeeper = std::make_unique<WindowPlaceKeeper>(*this);

  // Both notebook classes have an event of their own for a changed page; either tab style ends up
  // in the same handler. The four events travel up from child windows, so binding on the frame
  // covers pages and tabs made later.
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &TVWindow::OnPageChanged, this);
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TVWindow::OnPageChanged, this);
  Bind(wxEVT_CONTEXT_MENU, &TVWindow::OnContextMenu, this);
  Bind(wxEVT_CHAR_HOOK, &TVWindow::OnCharHook, this);
}

// popups goes first, which makes OnPageChanged return early for page changes sent while the rest
// is taken down. TabCloseRequests and RememberedTabs were built on a reference to the tabs and so
// go before them.
TVWindow::~TVWindow() {
  popups.reset();
  tabCloseRequests.reset();
  rememberedTabs.reset();
  threadTabs.reset();
  // wxAuiManager hooks itself into the frame's event handling and has to be detached before the
  // frame is destroyed.
  auiManager->UnInit();
  // Another window may have taken the manager's slot by now; only a pointer to this one is
  // cleared.
  if (manager->threadWindow == this) manager->threadWindow = nullptr;
}

void TVWindow::buildTabArea() {
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  // The hooks reach the parts through this at the moment they fire. rememberedTabs and statusLine
  // are made later, in buildParts, so no page may be wanted and no message reported missing before
  // the constructor has got that far.
  ThreadTabs::Hooks hooks;
  hooks.viewMade = [this](ksMessageView& view) {
    prepareView(view);
    // A page that took the place of the marked one is found in again.
    view.onPageSet = [this](ksMessageView& shown) { findInThread->pageSet(shown); };
  };
  // Find must let go of a view that is going away, and pop-ups opened from it have lost the page
  // they refer to.
  hooks.viewGone = [this](ksMessageView& view) {
    findInThread->forget(view);
    if (popups->threadView() == &view) popups->closeAll();
  };
  hooks.changing = [this] { popups->closeAll(); };
  hooks.pageWanted = [this](ksMessageView& view) { rememberedTabs->readStoredPage(view); };
  hooks.messageMissing = [this](int number) {
    statusLine->set(LinkRouter::noSuchMessage(static_cast<std::size_t>(number)));
  };
  threadTabs = std::make_unique<ThreadTabs>(*this, std::move(hooks));
  frameSizer->Add(&threadTabs->area(), 1, wxALL | wxEXPAND, 0);

  findInThread = std::make_unique<FindInThread>(*this, [this] { return currentView(); });
  frameSizer->Add(&findInThread->bar(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
  SetSizer(frameSizer);
}

void TVWindow::buildBars() {
  ThreadViewBars::Actions actions;
  actions.reload = [this] { reloadThread(); };
  actions.write = [this] { writeToThread(); };
  actions.find = [this] { showFindBar(); };
  actions.findNext = [this](int step) { findNext(step); };
  actions.nextTab = [this](int step) { selectNextThreadTab(step); };
  actions.closeTab = [this] { closeThreadTab(); };
  actions.closeBoard = [this] { threadTabs->closeCurrentBoard(); };
  actions.closeWindow = [this] { Close(); };
  actions.standardTabs = [this] { useStandardTabs(); };
  actions.draggableTabs = [this] { useDraggableTabs(); };
  bars = std::make_unique<ThreadViewBars>(*this, std::move(actions));
}

void TVWindow::buildParts() {
  // The order follows the references: LinkRouter, ThreadReloader and PageMenuActions are given the
  // status line, and PageMenuActions the link router as well.
  statusLine = std::make_unique<StatusLine>(bars->statusBar());
  linkRouter = std::make_unique<LinkRouter>(
      *this, *manager, *popups, *statusLine,
      [this](const wxString& boardName, const ksGuiMgr::ThreadPage& thread) {
        showThread(boardName, thread);
      });
  reloader =
      std::make_unique<ThreadReloader>(*manager, *statusLine, [this] { popups->closeAll(); });
  tabCloseRequests = std::make_unique<TabCloseRequests>(*this, *threadTabs);
  rememberedTabs = std::make_unique<RememberedTabs>(*threadTabs, *manager);
  pageMenu = std::make_unique<PageMenuActions>(
      *manager, *linkRouter, *statusLine,
      [this](ksMessageView* view, const wxString& quote) { writeToThreadOf(view, quote); });
}

void TVWindow::prepareView(ksMessageView& view) {
  view.Bind(wxEVT_HTML_LINK_CLICKED, &TVWindow::OnLinkClicked, this);
  // linkRouter is looked up when a link is hovered, not here, so a view may be prepared before
  // buildParts has run.
  view.onHoveredLinkChanged = [this](ksMessageView& over, const wxString& target,
                                     const wxPoint& screenPoint) {
    linkRouter->hovered(over, target, screenPoint);
  };
}

void TVWindow::showThread(const wxString& boardName, const ksGuiMgr::ThreadPage& thread) {
  threadTabs->show(boardName, thread.page, thread.title, thread.thread, thread.blocks.get());
  statusLine->showThread(thread.details, false);
}

void TVWindow::showThread(const wxString& boardName, const wxString& html,
                          const wxString& threadTitle, const BBS::ThreadAddress& thread) {
  threadTabs->show(boardName, html, threadTitle, thread);
}

void TVWindow::useReadersFont() {
  for (ksMessageView* view : threadTabs->views()) view->useReadersFont();
}

// The test covers calls that come before buildTabArea has made the tabs or after the destructor
// has dropped them; callers get null as if no tab were in front.
ksMessageView* TVWindow::currentView() const { return threadTabs ? threadTabs->current() : nullptr; }

void TVWindow::reloadThread() { reloader->reload(currentView()); }

void TVWindow::threadWritten(const BBS::ThreadAddress& thread) {
  reloader->written(threadTabs->viewOf(thread));
}

void TVWindow::rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  threadTabs->rekeyBoard(from, to);
}

void TVWindow::writeToThread(const wxString& quote) { writeToThreadOf(currentView(), quote); }

// The page menu passes its weakly held view, which is null once the tab is gone, and a view may
// show a page of no known thread; both end with a status message and no writing window.
void TVWindow::writeToThreadOf(ksMessageView* view, const wxString& quote) {
  if (view == nullptr || view->thread.threadKey().empty()) {
    statusLine->set(tr("書き込めるスレッドがありません"));
    return;
  }
  manager->OpenWritingWindow(this, view->thread, ksBoardTabPage::titleOf(*view), quote);
}

void TVWindow::closeThreadTab() { threadTabs->closeCurrentThread(); }

void TVWindow::selectNextThreadTab(int step) { threadTabs->selectNext(step); }

void TVWindow::showFindBar() { findInThread->showBar(); }

void TVWindow::closeFindBar() { findInThread->closeBar(); }

void TVWindow::findNext(int step) { findInThread->step(step); }

void TVWindow::useStandardTabs() { threadTabs->useStyle(ThreadTabs::Style::standard); }

void TVWindow::useDraggableTabs() { threadTabs->useStyle(ThreadTabs::Style::draggable); }

void TVWindow::rememberIn(Config::Session& session, bool withTabs,
                          std::optional<std::size_t> limit) {
  session.threadView = placeKeeper->place();
  if (withTabs) rememberedTabs->rememberIn(session, limit);
}

void TVWindow::restorePlace(const Config::Session& session) {
  if (session.threadView) placeKeeper->restore(*session.threadView);
}

void TVWindow::restoreTabs(const Config::Session& session) { rememberedTabs->restore(session); }

ThreadPageMenu& TVWindow::prepareContextMenu(ksMessageView& view, const wxPoint& point) {
  return pageMenu->prepare(view, point);
}

void TVWindow::OnLinkClicked(wxHtmlLinkEvent& event) {
  // Taken here, so the view never loads the target itself.
  auto* view = dynamic_cast<ksMessageView*>(event.GetEventObject());
  if (view == nullptr) return;
  linkRouter->follow(*view, event.GetLinkInfo().GetHref());
}

void TVWindow::OnContextMenu(wxContextMenuEvent& event) {
  if (auto* view = dynamic_cast<ksMessageView*>(event.GetEventObject())) {
    wxPoint point = event.GetPosition();
    // From the keyboard there is no pointer position.
    point = point == wxDefaultPosition ? wxPoint(0, 0) : view->ScreenToClient(point);
    view->PopupMenu(&prepareContextMenu(*view, point), point);
    return;
  }
  if (!tabCloseRequests->tabContextMenu(event)) event.Skip();
}

void TVWindow::OnPageChanged(wxBookCtrlEvent& event) {
  event.Skip();
  // Pages change while the window takes its children down, too.
  if (!threadTabs || !popups) return;
  popups->closeAll();
  if (const auto* notebook = dynamic_cast<const wxBookCtrlBase*>(event.GetEventObject())) {
    threadTabs->pageChanged(*notebook, event.GetSelection());
  }
  // Find goes on in the thread now in front.
  findInThread->threadInFrontChanged();
}

void TVWindow::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  const bool control = modifiers == wxMOD_CONTROL;
  const bool controlShift = modifiers == (wxMOD_CONTROL | wxMOD_SHIFT);
  // Modifiers are compared for equality, so Ctrl+W closes a tab while Ctrl+Shift+W falls through
  // to Skip. F3 steps by 1 and Shift+F3 by -1.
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
             (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && findInThread->entryHasFocus()) {
    // Enter is taken only while the find entry has the focus; elsewhere it passes on to the
    // control that has it.
    findNext(modifiers == wxMOD_SHIFT ? -1 : 1);
  } else if (modifiers == wxMOD_NONE && key == WXK_ESCAPE && popups->count() > 0) {
    // Pop-ups come before the find bar: with both open, the first Escape closes the pop-ups and
    // the next one the bar.
    popups->closeAll();
  } else if (modifiers == wxMOD_NONE && key == WXK_ESCAPE && findInThread->barShown()) {
    closeFindBar();
  } else {
    // Without this the hook would swallow the key and ordinary typing would reach no control.
    event.Skip();
  }
}

void TVWindow::OnCloseBoardTool(wxCommandEvent&) { threadTabs->closeCurrentBoard(); }

void TVWindow::OnTabStyleTool(wxCommandEvent&) { bars->popUpTabStyleMenu(); }

void TVWindow::OnClose(wxCloseEvent& event) {
  // Close() without force, as the close-window action calls it, can be vetoed and so hides the
  // window; a forced close goes on to Destroy.
  if (event.CanVeto()) {
    // The thread view only goes out of sight with its tabs; the program
    // ends from the main window.
    popups->closeAll();
    Hide();
    event.Veto();
    return;
  }
  Destroy();
}
