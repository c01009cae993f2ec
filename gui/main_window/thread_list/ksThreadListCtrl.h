#pragma once
// A board's thread list: one row per thread with its title and count, and,
// for threads the reader has read, when it was last fetched, its last
// message's date, how many messages are new and since when, and for every
// thread its momentum. Threads with new messages are bold, read ones without
// any muted. A click on a column header sorts by it, a second click reverses.
// The control asks for the rows it shows instead of holding a copy of each,
// so a board of ten thousand threads is shown, sorted and filtered as fast
// as one of ten.

#include <wx/listctrl.h>

#include <functional>
#include <vector>

#include "bbs/thread_list/ThreadRows.h"
#include "gui/manager/ksGuiMgr.h"

class ksThreadListCtrl : public wxListCtrl {
 public:
  ksThreadListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

  // Shows these threads in place of any before, in the sort and with the
  // filter in force.
  void setThreads(std::vector<ksGuiMgr::ThreadEntry> entries);
  // Sorts by column: ascending at first (momentum: the fastest first),
  // reversed when it already sorts by it. The header shows the direction.
  void sortByColumn(int column);
  void sortBy(int column, bool ascending);
  // Changes one thread in place and shows it.
  void updateThread(const BBS::ThreadAddress& thread,
                    const std::function<void(ksGuiMgr::ThreadEntry&)>& change);
  // The board lives at board now: its threads are named there.
  void moveToBoard(const BBS::BoardAddress& board);
  // Shows only the threads whose titles contain text.
  void setFilter(const wxString& text);

  const BBS::ThreadRows& rows() const { return shown; }
  // The thread of a row, or null.
  const ksGuiMgr::ThreadEntry* threadAt(long row) const;

  // How a row is drawn: bold for new messages, muted for read without any;
  // null for a thread never read.
  const wxItemAttr* rowAttr(long row) const;
  bool isBold(long row) const { return rowAttr(row) == &newMessagesAttr; }
  bool isMuted(long row) const { return rowAttr(row) == &readAttr; }

  // Widens the title column to the room the other columns leave; in a
  // narrow list it narrows, and then the others, so every column shows.
  void fitTitleColumn();

  // Called with the row the reader opens: by a click, Enter or a double
  // click (once for both clicks). Arrow keys only move.
  std::function<void(long row)> onOpen;
  // The window that takes the rows' clicks (the control's own, or the
  // child that draws the rows).
  wxWindow& rowsWindow() const { return *rowArea; }

 protected:
  wxString OnGetItemText(long item, long column) const override;
  wxItemAttr* OnGetItemAttr(long item) const override;

 private:
  void fitColumns();
  void showRows();
  void OnColumnClick(wxListEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnRowsClicked(wxMouseEvent& event);
  void OnRowsDoubleClicked(wxMouseEvent& event);
  void OnActivated(wxListEvent& event);
  void open(long row);

  BBS::ThreadRows shown;
  // Each column's width with room for its widest text, and for its header
  // alone; the title's is not kept.
  std::vector<int> naturalWidths;
  std::vector<int> headerWidths;
  wxItemAttr newMessagesAttr;
  wxItemAttr readAttr;
  wxWindow* rowArea = this;
  // The second click of a double click opens nothing more.
  bool activatedByMouse = false;
  long lastClickedRow = -1;
  wxLongLong lastClickedAt = 0;
};
