#pragma once
// Rebuilds the thread view's tabs in the other style. The board pages and the
// thread pages are moved, with their titles, in their order and with the same
// page in front, into notebooks of the new kind inside the tab-area panel;
// the HTML views move with them and keep their pages. The notebooks of the
// old style are destroyed.

#include <wx/aui/framemanager.h>

#include <memory>
#include <vector>

#include "gui/thread_view/TVWindow.h"

class TVWindow::TabMgr {
 public:
  // The lists are the window's: element i is the thread notebook of board
  // page i; only the list of the style in force holds any.
  TabMgr(wxPanel* tabArea, std::vector<wxNotebook*> threadNotebooks,
         std::vector<wxAuiNotebook*> draggableThreadNotebooks);
  virtual ~TabMgr();
  TabMgr(const TabMgr&) = delete;
  TabMgr& operator=(const TabMgr&) = delete;

  // Standard notebooks in place of draggableBoards and the draggable thread
  // notebooks. dockManager, which lays out draggableBoards, is detached and
  // released. Returns the new board notebook.
  wxNotebook* toStandardTabs(std::unique_ptr<wxAuiManager> dockManager,
                             wxAuiNotebook* draggableBoards);
  // Draggable notebooks in place of boards and the standard thread
  // notebooks. The manager returned lays out the new board notebook in the
  // tab area as its centre pane, named "notebook_content".
  std::unique_ptr<wxAuiManager> toDraggableTabs(wxNotebook* boards);

  // The thread notebooks after the last rebuild, in board page order.
  const std::vector<wxNotebook*>& threadNotebooks() const { return notebooks; }
  const std::vector<wxAuiNotebook*>& draggableThreadNotebooks() const {
    return draggableNotebooks;
  }

  // A draggable thread notebook in a board page, as the rebuild makes them.
  static wxAuiNotebook* makeDraggableNotebook(wxWindow* boardPage,
                                              const wxSize& size = wxDefaultSize);
  // The same, made out of sight, for pages to be moved into.
  static wxAuiNotebook* makeHiddenDraggableNotebook(wxWindow* parent);
  // The draggable board notebook that dockManager lays out.
  static wxAuiNotebook* draggableBoardsOf(wxAuiManager& dockManager);

 private:
  wxPanel* tabArea;
  std::vector<wxNotebook*> notebooks;
  std::vector<wxAuiNotebook*> draggableNotebooks;
};
