/*
 * Stacks a filter field above a board's thread list in one panel, and hands a change of the
 * board's address on to that list.
 */
#include "gui/main_window/thread_list/ksBoardPage.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/Translate.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"

ksBoardPage::ksBoardPage(wxWindow* parent, const BBS::BoardAddress& board,
                         const wxString& boardName)
    : wxPanel(parent, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      address(board),
      name(boardName) {
  filterField = new wxTextCtrl(this, wxNewId(), wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_THREADFILTER");
  filterField->SetHint(tr("スレッドタイトルで絞り込み"));
  threadList = new ksThreadListCtrl(this, wxNewId(), wxPoint(8, 8), wxSize(592, 536));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Proportion 0 keeps the field at its own height; the list's 1 takes the height left over.
  sizer->Add(filterField, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  sizer->Add(threadList, 1, wxEXPAND | wxALL, 8);
  SetSizer(sizer);
}

void ksBoardPage::moveTo(const BBS::BoardAddress& to) {
  // From here showsBoard matches only the new address; the name stays as it was.
  address = to;
  threadList->moveToBoard(to);
}
