#pragma once
// The menu of a right click on a thread list's row: open the thread, fetch it
// again, keep it in (or take it out of) the favourites, or hand its address
// on to the web browser. Each entry is enabled only when the row has what it
// acts on.

#include <wx/menu.h>
#include <wx/weakref.h>

#include <functional>

#include "bbs/marks/ThreadMark.h"
#include "gui/main_window/thread_list/ksBoardPage.h"

class ksGuiMgr;

class ksThreadRowMenu : public wxMenu {
 public:
  // openRow opens a row's thread ("開く" and "再取得" both fetch it).
  ksThreadRowMenu(ksGuiMgr& manager, std::function<void(ksBoardPage&, long row)> openRow);

  // Takes the row of page the menu is for and prepares the entries.
  void prepareFor(ksBoardPage& page, long row);

  // The thread of a row as the history and favourites name it; its key is
  // empty when the row names no thread.
  static BBS::Marks::ThreadMark threadMarkOf(const ksBoardPage& page, long row);

  static const long ID_OPEN;
  static const long ID_REFETCH;
  static const long ID_FAVOURITE;
  static const long ID_BROWSER;

 private:
  void OnOpen(wxCommandEvent& event);
  void OnFavourite(wxCommandEvent& event);
  void OnBrowser(wxCommandEvent& event);

  ksGuiMgr& manager;
  std::function<void(ksBoardPage&, long row)> openRow;
  wxWeakRef<ksBoardPage> page;
  long row = -1;
};
