#pragma once
// The board notebook and each board's thread notebook in the tab style in
// force, standard or draggable, behind one interface. A board page holds
// its thread notebook, so the thread notebooks are always found in the
// board pages' order, also after the reader dragged a board tab. Switching
// style moves the pages into notebooks of the other kind (TVWindow::TabMgr)
// with the same board and thread in front.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "bbs/address/BoardAddress.h"
#include "gui/thread_view/TVWindow.h"

class ksBoardTabPage;
class wxAuiManager;
class wxBookCtrlBase;
class wxNotebook;
class wxPanel;
class wxWindow;

class ThreadNotebooks {
 public:
  enum class Style { standard, draggable };
  // A middle click on tab page of threads, a standard thread notebook
  // (draggable ones send their own event for it).
  using MiddleClick = std::function<void(wxBookCtrlBase& threads, std::size_t page)>;

  // Builds the tab area in window in the standard style, with the
  // controls' names and identifiers the window gives them: a placeholder
  // board page holding a placeholder thread page, whose view makeFirstView
  // makes.
  ThreadNotebooks(wxWindow& window, const std::function<wxWindow*(wxWindow& page)>& makeFirstView,
                  MiddleClick onMiddleClick);
  // Detaches the draggable tabs' layout from the tab area.
  ~ThreadNotebooks();
  ThreadNotebooks(const ThreadNotebooks&) = delete;
  ThreadNotebooks& operator=(const ThreadNotebooks&) = delete;

  wxPanel& area() const { return *tabArea; }
  Style style() const { return inForce; }
  wxBookCtrlBase& boards() const { return *boardNotebook; }
  std::size_t boardCount() const;
  // The thread notebook of board page board.
  wxBookCtrlBase& threadsOf(std::size_t board) const;
  // The thread notebook a board page holds; null for none.
  static wxBookCtrlBase* threadsIn(const wxWindow& boardPage);
  // The title of the placeholder tabs.
  static wxString placeholderTitle();
  // The board page index whose thread notebook is notebook; wxNOT_FOUND
  // when it is none.
  int boardOf(const wxObject* notebook) const;

  // A board page for board with a thread notebook of the style in force;
  // addThreads adds its first thread tab before the page is added last,
  // titled name, in front.
  wxBookCtrlBase& addBoard(const wxString& name, const BBS::BoardAddress& board,
                           const std::function<void(wxBookCtrlBase& threads)>& addThreads);
  void deleteBoard(std::size_t index);

  // Choosing the style in force changes nothing.
  void useStyle(Style wanted);

 private:
  void bindMiddleClick(wxNotebook& threads);

  wxPanel* tabArea;
  wxBookCtrlBase* boardNotebook;
  Style inForce = Style::standard;
  MiddleClick middleClick;
  // Lays out the draggable board notebook while draggable tabs are in force.
  std::unique_ptr<wxAuiManager> draggableLayout;
  // The one that made the tabs in force, kept until the next switch.
  std::unique_ptr<TVWindow::TabMgr> tabMgr;
};
