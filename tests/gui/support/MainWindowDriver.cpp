/*
 * Plays mouse and keyboard input into the main window by building wx events and handing them
 * straight to a window's event handler. The free functions work on one control; the fixture's
 * methods look controls up by name below manager->mainWindow and combine them, as openBoard() does
 * with findItem(), clickItem() and settle(). They read the window through the manager, so open()
 * comes first, and again after restart(), which replaces the manager.
 */
#include "gui/support/MainWindowDriver.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <functional>

#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/support/EventPump.h"
#include "gui/thread_view/TVWindow.h"

namespace MainWindowDriver {

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// Several rounds, since a handler run in one round may post work that a later one has to deliver.
// It does not yield, so it does not wait for native events or timers as pumpUntil() does.
void settle() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

void storeBoardList() {
  ksGuiMgr other;
  other.GetBoardList(false);
}

void clickItem(wxTreeCtrl& tree, const wxTreeItemId& item) {
  tree.EnsureVisible(item);
  wxRect rect;
  // The rectangle exists only for an item in sight, hence EnsureVisible() first, which also
  // unfolds the item's parents. A failed ASSERT leaves this helper alone; the calling test goes
  // on.
  ASSERT_TRUE(tree.GetBoundingRect(item, rect, true));
  for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent click(type);
    // Just inside the label's left edge at half height: a label at (40, 60), 20 high, is clicked
    // at (43, 70).
    click.SetPosition(rect.GetPosition() + wxPoint(3, rect.height / 2));
    click.m_leftDown = type == wxEVT_LEFT_DOWN;
    click.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(click);
  }
}

void pressKey(wxWindow& window, int keyCode, int modifiers) {
  // The window's frame sees the key first, then the window itself.
  for (const wxEventType type : {wxEVT_CHAR_HOOK, wxEVT_KEY_DOWN, wxEVT_CHAR}) {
    wxKeyEvent key(type);
    key.m_keyCode = keyCode;
    key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    key.SetEventObject(&window);
    // ProcessEvent() is true once a handler takes the key without skipping it. A key taken by the
    // hook therefore sends no key-down or char event.
    if (window.GetEventHandler()->ProcessEvent(key)) break;
  }
}

void clickRow(ksThreadListCtrl& list, long row) {
  // The rectangle is the row's place in the list; the window that draws the
  // rows lies below the header, which the list lays out once it is shown.
  wxWindow& rows = list.rowsWindow();
  // Holds at once when the list draws its own rows; otherwise the offset below would be read
  // before the header has pushed the rows down.
  pumpUntil([&] { return &rows == &list || rows.GetPosition().y > 0; });
  list.EnsureVisible(row);
  wxRect rect;
  ASSERT_TRUE(list.GetItemRect(row, rect));
  const wxPoint offset = &rows == &list ? wxPoint() : rows.GetPosition();
  for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent click(type);
    // From list to rows coordinates: a row at y 44, 20 high, with the rows window at (0, 24), is
    // clicked at (20, 30).
    click.SetPosition(wxPoint(rect.x + 20, rect.y + rect.height / 2) - offset);
    click.m_leftDown = type == wxEVT_LEFT_DOWN;
    click.SetEventObject(&rows);
    rows.GetEventHandler()->ProcessEvent(click);
  }
}

// Searches depth first, folded branches included, so the first match in tree order wins when
// labels repeat. A hidden root is passed over but its children are searched.
wxTreeItemId findItem(wxTreeCtrl& tree, const std::string& label) {
  std::function<wxTreeItemId(const wxTreeItemId&)> search =
      [&](const wxTreeItemId& from) -> wxTreeItemId {
    if (!tree.HasFlag(wxTR_HIDE_ROOT) || from != tree.GetRootItem()) {
      if (utf8(tree.GetItemText(from)) == label) return from;
    }
    // GetNextChild() goes on from this cookie, so each level of the recursion needs its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(from, cookie); child.IsOk();
         child = tree.GetNextChild(from, cookie)) {
      if (const wxTreeItemId found = search(child); found.IsOk()) return found;
    }
    return wxTreeItemId();
  };
  return tree.GetRootItem().IsOk() ? search(tree.GetRootItem()) : wxTreeItemId();
}

}  // namespace MainWindowDriver

using namespace MainWindowDriver;

MainWindowTest::~MainWindowTest() {
  // Whatever a test left open goes, as when the user quits.
  if (manager->mainWindow != nullptr) manager->mainWindow->Close(true);
  // The manager is a member and outlives this body, so deferred deletions run here while it still
  // exists.
  settle();
  if (manager->threadWindow != nullptr) manager->threadWindow->Destroy();
  settle();
}

KestruneFrame& MainWindowTest::open() {
  manager->OpenMainWindow(nullptr, -1);
  settle();
  return *manager->mainWindow;
}

void MainWindowTest::restart() {
  if (manager->mainWindow != nullptr) manager->mainWindow->Close(true);
  settle();
  if (manager->threadWindow != nullptr) manager->threadWindow->Destroy();
  settle();
  // The new manager is built before the assignment destroys the old one, so both exist for a
  // moment. References taken from the old window must not be used after this.
  manager = std::make_unique<ksGuiMgr>();
}

wxTreeCtrl& MainWindowTest::tree() { return find<wxTreeCtrl>("ID_TREECTRL1"); }
wxNotebook& MainWindowTest::threadLists() { return find<wxNotebook>("ID_NOTEBOOK3"); }

void MainWindowTest::choose(const char* menu, const char* item) {
  const int id = manager->mainWindow->GetMenuBar()->FindMenuItem(wxString::FromUTF8(menu),
                                                                 wxString::FromUTF8(item));
  ASSERT_NE(id, wxNOT_FOUND) << item;
  // Sent to the frame directly: the menu does not open, and whether the item is enabled is not
  // asked.
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(manager->mainWindow);
  manager->mainWindow->GetEventHandler()->ProcessEvent(event);
}

void MainWindowTest::openBoard(const std::string& label) {
  const wxTreeItemId item = findItem(tree(), label);
  ASSERT_TRUE(item.IsOk()) << label;
  clickItem(tree(), item);
  settle();
}

std::vector<std::string> MainWindowTest::tabTitles() {
  std::vector<std::string> titles;
  for (size_t i = 0; i < threadLists().GetPageCount(); ++i) {
    titles.push_back(utf8(threadLists().GetPageText(i)));
  }
  return titles;
}

ksBoardPage& MainWindowTest::page(size_t index) {
  auto* board = dynamic_cast<ksBoardPage*>(threadLists().GetPage(index));
  EXPECT_NE(board, nullptr) << index;
  return *board;
}

ksThreadListCtrl& MainWindowTest::list(size_t index) { return page(index).list(); }

// Goes by the list's present order, so the row holds only until the list is sorted or filled
// again.
long MainWindowTest::rowOfKey(ksThreadListCtrl& threads, const std::string& key) {
  for (long row = 0; row < threads.GetItemCount(); ++row) {
    if (utf8(threads.threadAt(row)->thread.threadKey()) == key) return row;
  }
  return -1;
}

std::string MainWindowTest::statusText() {
  return utf8(manager->mainWindow->GetStatusBar()->GetStatusText());
}
