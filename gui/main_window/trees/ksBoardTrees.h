#pragma once
// The main window's board side: the board-list tree ("2ch"), the reader's own
// boards ("ユーザー定義"), and the favourites and history trees. A click,
// Enter or a double click on a board or a mark opens it; the board tree's
// context menu adds a board to the favourites or takes it out. Before the
// first board list the board tree tells the reader where boards come from.

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/treebase.h>

#include <functional>
#include <memory>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/marks/ThreadMark.h"
#include "gui/manager/ksGuiMgr.h"

namespace Config {
struct Session;
}
class ksMarkTrees;
class ksTreeItemOpener;
class wxTreeCtrl;
class wxTreeEvent;

class ksBoardTrees : public wxEvtHandler {
 public:
  // boards shows the board list, userBoards the reader's own boards.
  ksBoardTrees(ksGuiMgr& guiManager, wxTreeCtrl& boards, wxTreeCtrl& userBoards,
               wxTreeCtrl& favouritesTree, wxTreeCtrl& historyTree);
  ~ksBoardTrees() override;
  ksBoardTrees(const ksBoardTrees&) = delete;
  ksBoardTrees& operator=(const ksBoardTrees&) = delete;

  // Called while a tree's own handler runs: the board or thread the reader
  // opens from a tree.
  std::function<void(const BBS::BoardAddress&)> openBoard;
  std::function<void(const BBS::Marks::ThreadMark&)> openThread;
  // Called when what statusText() says has changed.
  std::function<void()> changed;

  // Fills the board tree from the GUI manager's board list (the stored one
  // when localOnly).
  void loadBoardList(bool localOnly);
  // Gives the board tree the keyboard, its root chosen when nothing is.
  void focusBoardTree();
  // Fills the "ユーザー定義" tree with the reader's own boards in effect.
  void fillUserBoards();
  // What the status bar says of the trees when no board tab is in front.
  wxString statusText() const;

  // The board tree's context menu for item, ready to pop up.
  wxMenu& prepareBoardMenu(const wxTreeItemId& item);
  ksMarkTrees& markTrees() { return *marks; }

  // The board tree's open categories, into and from the session.
  void rememberIn(Config::Session& session) const;
  void restore(const Config::Session& session);

  static const long ID_BOARD_FAVOURITE;

 private:
  using Categories = std::vector<std::vector<ksGuiMgr::BoardEntry>>;

  // Opens the board of an item of tree; only an item that names one opens.
  std::unique_ptr<ksTreeItemOpener> openerOf(wxTreeCtrl& tree);
  // Runs fill now, or once no job runs: a handler of a tree may be waiting
  // on a job further down the stack and still hold one of its items.
  void fillWhenIdle(std::function<void(ksBoardTrees&)> fill);
  void fillBoardList(const Categories& categories);
  void showHint();
  void toggleFavourite();
  void OnBoardTreeMenu(wxTreeEvent& event);

  ksGuiMgr& manager;
  wxTreeCtrl& boardTree;
  wxTreeCtrl& userBoardTree;
  std::unique_ptr<ksTreeItemOpener> boardOpener;
  std::unique_ptr<ksTreeItemOpener> userBoardOpener;
  std::unique_ptr<ksMarkTrees> marks;
  // Whether the board tree shows what to do instead of boards.
  bool hintShown = false;
  wxMenu boardMenu;
  wxTreeItemId boardMenuItem;
};
