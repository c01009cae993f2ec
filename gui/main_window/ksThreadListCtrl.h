#pragma once
// A board's thread list: one row per thread with its title and count, the
// five other columns empty, each row carrying its thread id. The control asks
// for the rows it shows instead of holding a copy of each, so a board of ten
// thousand threads is shown as fast as one of ten.

#include <wx/listctrl.h>

#include <cstdint>
#include <vector>

#include "gui/manager/ksGuiMgr.h"

class ksThreadListCtrl : public wxListCtrl {
 public:
  ksThreadListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

  // Shows these rows, in this order, in place of any before.
  void setThreads(std::vector<ksGuiMgr::ThreadEntry> entries);
  // The thread id of a row (0 for a row that does not exist).
  std::uint32_t threadIdAt(long row) const;

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  std::vector<ksGuiMgr::ThreadEntry> threads;
};
