/*
 * Shows the favourites and the history as two flat trees, each rebuilt whole when its list reports
 * a change. Nothing edits a tree directly: removing a favourite changes the list, whose listener
 * then refills the tree. Items carry a copy of their mark, which the openers and the context menu
 * read back through markOf.
 */
#include "gui/main_window/trees/ksMarkTrees.h"

#include <wx/treectrl.h>

#include "app/Translate.h"
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "gui/main_window/trees/ksTreeItemOpener.h"
#include "gui/manager/ksGuiMgr.h"

namespace {

// What an entry of either tree stands for.
class ksMarkItemData : public wxTreeItemData {
 public:
  explicit ksMarkItemData(BBS::Marks::ThreadMark threadMark)
      : isThread(true), thread(std::move(threadMark)) {}
  explicit ksMarkItemData(BBS::Marks::BoardMark boardMark)
      : isThread(false), board(std::move(boardMark)) {}

  // Tells which of the two marks below is filled; the other stays default and must not be used.
  bool isThread;
  BBS::Marks::ThreadMark thread;
  BBS::Marks::BoardMark board;
};

// The roots are added without data, so they give null here, as an invalid item does. A non-null
// result therefore doubles as the test for whether an item can be opened or removed.
ksMarkItemData* markOf(wxTreeCtrl& tree, const wxTreeItemId& item) {
  return item.IsOk() ? dynamic_cast<ksMarkItemData*>(tree.GetItemData(item)) : nullptr;
}

}  // namespace

const long ksMarkTrees::ID_REMOVE_FAVOURITE = wxNewId();

ksMarkTrees::ksMarkTrees(ksGuiMgr& guiManager, wxTreeCtrl& favourites, wxTreeCtrl& history)
    : manager(guiManager), favouritesTree(favourites), historyTree(history) {
  const auto isMark = [](wxTreeCtrl& tree) {
    return [&tree](const wxTreeItemId& item) { return markOf(tree, item) != nullptr; };
  };
  favouritesOpener = std::make_unique<ksTreeItemOpener>(
      favouritesTree, isMark(favouritesTree),
      [this](const wxTreeItemId& item) { openItem(this->favouritesTree, item); });
  historyOpener = std::make_unique<ksTreeItemOpener>(
      historyTree, isMark(historyTree),
      [this](const wxTreeItemId& item) { openItem(this->historyTree, item); });
  favouritesTree.Bind(wxEVT_TREE_ITEM_MENU, &ksMarkTrees::OnFavouriteMenu, this);
  favouriteMenu.Append(ID_REMOVE_FAVOURITE, tr("お気に入りから削除"));
  favouriteMenu.Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        const ksMarkItemData* mark = markOf(this->favouritesTree, menuItem);
        if (mark == nullptr) return;
        // The tree is filled anew as the favouritesTree change: not while its
        // own handler that popped the menu up still holds its items.
        const ksMarkItemData copy = *mark;
        // The lambda carries its own copy because a refill deletes the item's data, perhaps before
        // this runs.
        this->favouritesTree.CallAfter([this, copy] {
          if (copy.isThread) {
            this->manager.favourites().remove(copy.thread);
          } else {
            this->manager.favourites().remove(copy.board);
          }
        });
      },
      ID_REMOVE_FAVOURITE);
  // The tokens are kept for the destructor. The two fills below show what the lists hold already,
  // without waiting for a first change.
  favouritesToken = manager.favourites().listeners().subscribe([this] { fillFavourites(); });
  historyToken = manager.history().listeners().subscribe([this] { fillHistory(); });
  fillFavourites();
  fillHistory();
}

// The listeners and the menu handler point at this object, while the lists and trees belong to
// others: left in place, the next change would call into a destroyed object.
ksMarkTrees::~ksMarkTrees() {
  manager.favourites().listeners().unsubscribe(favouritesToken);
  manager.history().listeners().unsubscribe(historyToken);
  favouritesTree.Unbind(wxEVT_TREE_ITEM_MENU, &ksMarkTrees::OnFavouriteMenu, this);
}

void ksMarkTrees::fillFavourites() {
  // Emptying the tree invalidates the item the menu was prepared for; with it reset, a late choice
  // finds no mark and does nothing.
  menuItem = wxTreeItemId();
  favouritesTree.DeleteAllItems();
  const wxTreeItemId root = favouritesTree.AddRoot(tr("お気に入り"));
  const BBS::Marks::Favourites& favourites = manager.favourites();
  // Boards come first and carry a prefix, which sets them apart from the threads in the same flat
  // list.
  for (const BBS::Marks::BoardMark& board : favourites.boards()) {
    favouritesTree.AppendItem(root, tr("【板】") + board.boardName, -1, -1,
                              new ksMarkItemData(board));
  }
  for (const BBS::Marks::ThreadMark& thread : favourites.threads()) {
    favouritesTree.AppendItem(root, thread.title, -1, -1, new ksMarkItemData(thread));
  }
}

// No menu item needs resetting here, since the context menu belongs to the favourites tree alone.
void ksMarkTrees::fillHistory() {
  historyTree.DeleteAllItems();
  const wxTreeItemId root = historyTree.AddRoot(tr("履歴"));
  for (const BBS::Marks::ThreadMark& thread : manager.history().entries()) {
    historyTree.AppendItem(root, thread.title, -1, -1, new ksMarkItemData(thread));
  }
}

void ksMarkTrees::openItem(wxTreeCtrl& tree, const wxTreeItemId& item) {
  const ksMarkItemData* mark = markOf(tree, item);
  if (mark == nullptr) return;
  // Exactly one of the two kinds applies, and a callback that was never set is skipped.
  if (mark->isThread && openThread) openThread(mark->thread);
  if (!mark->isThread && openBoard) openBoard(mark->board);
}

wxMenu& ksMarkTrees::prepareFavouriteMenu(const wxTreeItemId& item) {
  // Stored for the remove entry's handler, which has no other way to learn the item. On the root
  // the entry is disabled, because markOf finds no mark there.
  menuItem = item;
  favouriteMenu.Enable(ID_REMOVE_FAVOURITE, markOf(favouritesTree, item) != nullptr);
  return favouriteMenu;
}

void ksMarkTrees::OnFavouriteMenu(wxTreeEvent& event) {
  favouritesTree.PopupMenu(&prepareFavouriteMenu(event.GetItem()), event.GetPoint());
}
