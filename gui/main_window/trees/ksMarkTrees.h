#pragma once
// The main window's "お気に入り" and "履歴" trees: they show the reader's
// favourites and history as the GUI manager keeps them, follow every change
// of either, and open an entry by a click, Enter or a double click. The
// favourites tree's context menu removes an entry.

#include <wx/menu.h>
#include <wx/treebase.h>

#include <functional>
#include <memory>

#include "bbs/marks/MarkListeners.h"
#include "bbs/marks/ThreadMark.h"

class ksGuiMgr;
class ksTreeItemOpener;
class wxTreeCtrl;
class wxTreeEvent;

class ksMarkTrees {
 public:
  ksMarkTrees(ksGuiMgr& manager, wxTreeCtrl& favouritesTree, wxTreeCtrl& historyTree);
  ~ksMarkTrees();
  ksMarkTrees(const ksMarkTrees&) = delete;
  ksMarkTrees& operator=(const ksMarkTrees&) = delete;

  std::function<void(const BBS::Marks::ThreadMark&)> openThread;
  std::function<void(const BBS::Marks::BoardMark&)> openBoard;

  // The favourites tree's menu for item, ready to pop up.
  wxMenu& prepareFavouriteMenu(const wxTreeItemId& item);
  static const long ID_REMOVE_FAVOURITE;

 private:
  void fillFavourites();
  void fillHistory();
  void openItem(wxTreeCtrl& tree, const wxTreeItemId& item);
  void OnFavouriteMenu(wxTreeEvent& event);

  ksGuiMgr& manager;
  wxTreeCtrl& favouritesTree;
  wxTreeCtrl& historyTree;
  std::unique_ptr<ksTreeItemOpener> favouritesOpener;
  std::unique_ptr<ksTreeItemOpener> historyOpener;
  BBS::Marks::MarkListeners::Token favouritesToken;
  BBS::Marks::MarkListeners::Token historyToken;
  wxMenu favouriteMenu;
  wxTreeItemId menuItem;
};
