/*
 * Builds a row of controls, and its handlers turn typing, Enter and button clicks into calls of
 * the owner's actions. It keeps no search state: the text is read back through text(), and results
 * arrive through showCount(), which the owner calls after each find or step.
 */
#include "gui/thread_view/find/FindBar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/Translate.h"

// Drawn at static initialisation and shared by every bar; as run-time values they can't serve as
// case labels.
const long FindBar::ID_FINDTEXT = wxNewId();
const long FindBar::ID_FINDCOUNT = wxNewId();

FindBar::FindBar(wxWindow* parent, Actions barActions)
    : wxPanel(parent, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "findBar"),
      actions(std::move(barActions)) {
  auto* label = new wxStaticText(this, wxID_ANY, tr("スレッド内を検索:"));
  // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and Enter would not step.
  entry = new wxTextCtrl(this, ID_FINDTEXT, wxEmptyString, wxDefaultPosition, wxSize(240, -1),
                         wxTE_PROCESS_ENTER, wxDefaultValidator, "ID_FINDTEXT");
  countText = new wxStaticText(this, ID_FINDCOUNT, "0 / 0", wxDefaultPosition, wxSize(90, -1),
                               wxST_NO_AUTORESIZE, "ID_FINDCOUNT");
  auto* previous = new wxButton(this, wxNewId(), tr("前へ"), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, "findPrevious");
  auto* next = new wxButton(this, wxNewId(), tr("次へ"), wxDefaultPosition, wxDefaultSize,
                            wxBU_EXACTFIT, wxDefaultValidator, "findNext");
  auto* close = new wxButton(this, wxNewId(), tr("閉じる"), wxDefaultPosition, wxDefaultSize,
                             wxBU_EXACTFIT, wxDefaultValidator, "findClose");
  previous->SetToolTip(tr("前を検索 (Shift+Enter, Shift+F3)"));
  next->SetToolTip(tr("次を検索 (Enter, F3)"));
  close->SetToolTip(tr("検索バーを閉じる (Esc)"));

  auto* sizer = new wxBoxSizer(wxHORIZONTAL);  // owned by the bar
  sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
  sizer->Add(entry, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  sizer->Add(countText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
  sizer->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  sizer->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  sizer->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  SetSizer(sizer);
  // The entry field may shrink with a narrow window.
  entry->SetMinSize(wxSize(80, -1));
  // Must follow the smaller minimum for the entry: the bar takes its own minimum size from the
  // sizer here, and would otherwise demand the entry's initial 240 pixels.
  sizer->SetSizeHints(this);

  entry->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // An action may be left empty; calling an empty std::function would throw, hence the test here
    // and in the other handlers.
    if (this->actions.textChanged) this->actions.textChanged(entry->GetValue());
  });
  entry->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
    // The command event carries no modifier keys, so Shift is read from the keyboard when Enter is
    // handled.
    if (this->actions.step) this->actions.step(wxGetKeyState(WXK_SHIFT) ? -1 : 1);
  });
  previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (this->actions.step) this->actions.step(-1);
  });
  next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (this->actions.step) this->actions.step(1);
  });
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (this->actions.close) this->actions.close();
  });
}

void FindBar::focusEntry() {
  entry->SetFocus();
  entry->SelectAll();
}

wxString FindBar::text() const { return entry->GetValue(); }

void FindBar::showCount(std::size_t number, std::size_t count, bool capped) {
  // number counts from 1. FindInThread passes 1 even when nothing matched, so a count of 0 forces
  // it to 0, giving "0 / 0" rather than "1 / 0".
  wxString label = wxString::Format("%zu / %zu", count == 0 ? 0 : number, count);
  if (capped) label += wxString::Format(tr("（多すぎるため最初の %zu 件だけを示しています）"), count);
  countText->SetLabel(label);
  // The longer text needs its room.
  if (GetSizer() != nullptr) Layout();
}

// Focus on one of the bar's buttons does not count.
bool FindBar::entryHasFocus() const { return wxWindow::FindFocus() == entry; }
