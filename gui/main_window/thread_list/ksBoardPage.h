#pragma once
// One board's tab in the main window: an entry field that narrows the list
// as the reader types, over the board's thread list. The page knows which
// board it shows by the board's address, so that a board chosen again, from
// whichever tree, mark or remembered tab, finds its tab.

#include <wx/panel.h>

#include "bbs/address/BoardAddress.h"

class ksThreadListCtrl;
class wxTextCtrl;

class ksBoardPage : public wxPanel {
 public:
  ksBoardPage(wxWindow* parent, const BBS::BoardAddress& board, const wxString& boardName);

  bool showsBoard(const BBS::BoardAddress& other) const { return address == other; }
  const BBS::BoardAddress& board() const { return address; }
  const wxString& boardName() const { return name; }
  // The board lives at to now: the page and its rows name it there.
  void moveTo(const BBS::BoardAddress& to);

  ksThreadListCtrl& list() const { return *threadList; }
  wxTextCtrl& filter() const { return *filterField; }

 private:
  BBS::BoardAddress address;
  wxString name;
  wxTextCtrl* filterField;
  ksThreadListCtrl* threadList;
};
