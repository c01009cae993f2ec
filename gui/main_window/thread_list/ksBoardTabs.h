#pragma once
// The main window's board tabs: one tab per board with its thread list, a
// placeholder tab while there is none. A board chosen again brings its tab
// to the front; a middle click, Ctrl+W or the tab's menu closes a tab. A
// row opened (click, Enter, double click or its menu) is handed on once
// the list's own handler has returned.

#include <wx/event.h>
#include <wx/menu.h>

#include <functional>
#include <memory>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/thread_state/ThreadDetails.h"
#include "gui/main_window/thread_list/ksBoardPage.h"

namespace Config {
struct Session;
}
class ksGuiMgr;
class ksThreadRowMenu;
class wxBookCtrlEvent;
class wxListEvent;
class wxNotebook;

class ksBoardTabs : public wxEvtHandler {
 public:
  ksBoardTabs(ksGuiMgr& guiManager, wxNotebook& tabs);
  ~ksBoardTabs() override;
  ksBoardTabs(const ksBoardTabs&) = delete;
  ksBoardTabs& operator=(const ksBoardTabs&) = delete;

  // Called, with no control's handler below, for a thread the reader opens
  // from a list.
  std::function<void(const wxString& boardName, const BBS::ThreadAddress& thread,
                     const wxString& title)>
      openThread;
  // Called when the tab in front, or what its list shows, has changed.
  std::function<void()> changed;

  // The board tab at page, or null (the placeholder).
  ksBoardPage* boardPage(int page) const;
  ksBoardPage* frontPage() const;

  // Downloads one board's thread list (takes the stored one when
  // localOnly) and shows it in the board's tab, made for it unless it has
  // one.
  void showThreadList(const BBS::BoardAddress& board, bool localOnly);
  // Fetches the list of the tab in front again.
  void refreshFront();
  // Closes a board tab; the last one leaves the placeholder tab.
  void closeTab(int page);
  void closeOtherTabs(int page);
  // Closes page (or all but page) once the current handler has returned.
  void closeTabLater(ksBoardPage* page, bool others);

  // The board at from lives at to now: its tab names it there.
  void rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to);
  // The thread has been read: its rows show it without a new fetch.
  void markThreadRead(const BBS::ThreadAddress& thread, const BBS::ThreadDetails& details);

  // The context menus, ready to pop up, as a right click prepares them.
  ksThreadRowMenu& prepareRowMenu(ksBoardPage& page, long row);
  wxMenu& prepareTabMenu(int page);

  // The board tabs with the one in front, into and from the session; a
  // board without a stored list is left out.
  void rememberIn(Config::Session& session) const;
  void restore(const Config::Session& session);

  static const long ID_TAB_CLOSE;
  static const long ID_TAB_CLOSE_OTHERS;

 private:
  int findBoardPage(const BBS::BoardAddress& board) const;
  ksBoardPage* addBoardPage(const BBS::BoardAddress& board, const wxString& name);
  void addPlaceholder();
  void openRowLater(ksBoardPage& page, long row);
  void tellChanged();

  void OnThreadRowMenu(wxListEvent& event);
  void OnTabMouse(wxMouseEvent& event);
  void OnTabChanged(wxBookCtrlEvent& event);

  ksGuiMgr& manager;
  wxNotebook& notebook;
  std::unique_ptr<ksThreadRowMenu> rowMenu;
  wxMenu tabMenu;
  int tabMenuPage = -1;
};
