#pragma once
// A board's tab in the thread view: the page that holds the board's thread
// tabs, and the address of the board they belong to (empty for the
// placeholder, and for a board shown by its name alone). Board and thread
// tabs are found by address through here.

#include <wx/panel.h>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

class ksMessageView;
class wxBookCtrlBase;

class ksBoardTabPage : public wxPanel {
 public:
  ksBoardTabPage(wxWindow* parent, wxWindowID id, const wxString& name);

  // The index of the tab of board among boards, of thread among a board's
  // thread tabs; wxNOT_FOUND when there is none.
  static int findBoard(const wxBookCtrlBase& boards, const BBS::BoardAddress& board);
  static int findThread(const wxBookCtrlBase& threads, const BBS::ThreadAddress& thread);
  // The title of the thread tab that holds view; empty when none does.
  static wxString titleOf(const ksMessageView& view);

  BBS::BoardAddress board;
};
