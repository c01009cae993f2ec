/*
 * Builds a frame's status bar, tool bar and menu bar on construction and turns their commands into
 * calls of the Actions callbacks. The handlers are bound to the frame and capture this object, so
 * it has to live as long as the frame can still deliver those events. Reloading and writing can be
 * started from the tool bar or the menu and end in the same callback. The tab style menu is built
 * anew for each popup and defers its work until the menu is gone.
 */
#include "gui/thread_view/ThreadViewBars.h"

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/KestruneApp.h"
#include "app/Translate.h"
#include "gui/thread_view/TVWindow.h"

namespace {

wxBitmap appBitmap(const wxImage& icon) {
  // Without the icon file the tool still needs a picture.
  return icon.IsOk() ? wxBitmap(icon)
                     : wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR);
}

}  // namespace

ThreadViewBars::ThreadViewBars(wxFrame& window, Actions barActions)
    : frame(window), actions(std::move(barActions)) {
  buildStatusBar();
  buildToolBar();
  buildMenuBar();
}

void ThreadViewBars::buildStatusBar() {
  status = new wxStatusBar(&frame, TVWindow::ID_STATUSBAR1, wxST_SIZEGRIP, "ID_STATUSBAR1");
  // A negative width is a share of the free space, not a number of pixels; with a single field,
  // -10 fills the bar just as -1 would.
  const int widths[] = {-10};
  const int styles[] = {wxSB_NORMAL};
  status->SetFieldsCount(1, widths);
  status->SetStatusStyles(1, styles);
  frame.SetStatusBar(status);
}

void ThreadViewBars::buildToolBar() {
  auto* toolBar = new wxToolBar(&frame, TVWindow::ID_TOOLBAR1, wxDefaultPosition, wxDefaultSize,
                                wxTB_HORIZONTAL, "ID_TOOLBAR1");
  toolBar->AddTool(TVWindow::ID_CLOSE_BOARD_TOOL, tr("閉じる"),
                   wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_TOOLBAR), wxNullBitmap,
                   wxITEM_NORMAL, tr("板を閉じる"), wxEmptyString);
  toolBar->AddTool(TVWindow::ID_TAB_STYLE_TOOL, tr("タブスタイル"), appBitmap(ksGetApp().tabIcon),
                   wxNullBitmap, wxITEM_NORMAL, tr("タブのスタイルを変更します..."), wxEmptyString);
  toolBar->AddTool(TVWindow::ID_RELOAD_TOOL, tr("再読み込み"), appBitmap(ksGetApp().renewalIcon),
                   wxNullBitmap, wxITEM_NORMAL, tr("スレッドを再読み込みします (F5)"),
                   wxEmptyString);
  toolBar->AddTool(TVWindow::ID_WRITE_TOOL, tr("書き込み"), appBitmap(ksGetApp().writeIcon),
                   wxNullBitmap, wxITEM_NORMAL, tr("このスレに書き込みます"), wxEmptyString);
  // Realize lays out the tools added so far; one added after it needs another call to appear.
  toolBar->Realize();
  frame.SetToolBar(toolBar);
  // Tool events travel up from the tool bar to the frame. wxEVT_TOOL is the same event type as
  // wxEVT_MENU, so only the id tells a tool from a menu entry.
  frame.Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { actions.reload(); }, TVWindow::ID_RELOAD_TOOL);
  frame.Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { actions.write(); }, TVWindow::ID_WRITE_TOOL);
}

void ThreadViewBars::buildMenuBar() {
  auto* threadMenu = new wxMenu();  // owned by the menu bar
  // The part after the tab character is the shortcut, which wxWidgets reads from the label, so the
  // text that tr returns has to keep it. The reload tool's tooltip names F5 too and has to change
  // along with it.
  threadMenu->Append(TVWindow::ID_MENU_RELOAD, tr("再読み込み\tF5"));
  threadMenu->Append(TVWindow::ID_MENU_WRITE, tr("このスレに書き込む..."));
  threadMenu->Append(TVWindow::ID_MENU_FIND, tr("スレッド内を検索...\tCtrl+F"));
  threadMenu->Append(TVWindow::ID_MENU_FIND_NEXT, tr("次を検索\tF3"));
  threadMenu->Append(TVWindow::ID_MENU_FIND_PREVIOUS, tr("前を検索\tShift+F3"));
  threadMenu->AppendSeparator();
  threadMenu->Append(TVWindow::ID_MENU_NEXT_TAB, tr("次のタブ\tCtrl+PgDn"));
  threadMenu->Append(TVWindow::ID_MENU_PREVIOUS_TAB, tr("前のタブ\tCtrl+PgUp"));
  threadMenu->Append(TVWindow::ID_MENU_CLOSE_TAB, tr("このタブを閉じる\tCtrl+W"));
  threadMenu->Append(TVWindow::ID_MENU_CLOSE_BOARD, tr("板を閉じる"));
  threadMenu->AppendSeparator();
  threadMenu->Append(TVWindow::ID_MENU_CLOSE_WINDOW, tr("スレッドウィンドウを閉じる"));
  auto* menuBar = new wxMenuBar();  // owned by the frame
  menuBar->Append(threadMenu, tr("スレッド(&T)"));
  frame.SetMenuBar(menuBar);

  // The action is moved into the handler because the handler outlives this function; a reference
  // to the parameter would dangle.
  const auto bind = [this](long id, std::function<void()> action) {
    frame.Bind(
        wxEVT_MENU, [action = std::move(action)](wxCommandEvent&) { action(); }, id);
  };
  bind(TVWindow::ID_MENU_RELOAD, [this] { actions.reload(); });
  bind(TVWindow::ID_MENU_WRITE, [this] { actions.write(); });
  bind(TVWindow::ID_MENU_FIND, [this] { actions.find(); });
  // The argument gives the direction: 1 goes forward and -1 back, for matches here and for tabs
  // below.
  bind(TVWindow::ID_MENU_FIND_NEXT, [this] { actions.findNext(1); });
  bind(TVWindow::ID_MENU_FIND_PREVIOUS, [this] { actions.findNext(-1); });
  bind(TVWindow::ID_MENU_NEXT_TAB, [this] { actions.nextTab(1); });
  bind(TVWindow::ID_MENU_PREVIOUS_TAB, [this] { actions.nextTab(-1); });
  bind(TVWindow::ID_MENU_CLOSE_TAB, [this] { actions.closeTab(); });
  bind(TVWindow::ID_MENU_CLOSE_BOARD, [this] { actions.closeBoard(); });
  bind(TVWindow::ID_MENU_CLOSE_WINDOW, [this] { actions.closeWindow(); });
}

void ThreadViewBars::popUpTabStyleMenu() {
  wxMenu menu;
  // These ids matter only within this popup: the handlers are bound to the local menu and go with
  // it, so repeated calls leave no bindings behind on the frame.
  const long standardId = wxNewId();
  const long draggableId = wxNewId();
  menu.Append(standardId, tr("標準のタブにする..."));
  menu.Append(draggableId, tr("ドラッグ可能なタブにする..."));
  // The tabs are rebuilt once the menu is gone and the key or click that
  // chose the entry has been delivered to the window that had it.
  menu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { frame.CallAfter([this] { actions.standardTabs(); }); },
      standardId);
  menu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { frame.CallAfter([this] { actions.draggableTabs(); }); },
      draggableId);
  // PopupMenu returns once the menu is dismissed, so a menu on the stack is enough. The deferred
  // calls run after it is destroyed and so capture only this object, never the menu.
  frame.PopupMenu(&menu);
}
