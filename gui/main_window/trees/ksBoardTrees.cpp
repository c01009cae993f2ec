/*
 * Fills the two board trees and turns events on their items into calls of openBoard, openThread
 * and changed. Items carry their board address as item data, so opening, the context menu and the
 * favourites all start from boardOf. Filling deletes the old items, and therefore goes through
 * fillWhenIdle, which waits for running jobs. The favourites and history trees are left to
 * ksMarkTrees, whose callbacks are passed on. restore finds categories only after a board list has
 * replaced the hint.
 */
#include "gui/main_window/trees/ksBoardTrees.h"

#include <wx/intl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>

#include "app/Settings.h"
#include "app/Translate.h"
#include "bbs/marks/Favourites.h"
#include "config/Session.h"
#include "gui/main_window/trees/ksMarkTrees.h"
#include "gui/main_window/trees/ksTreeItemData.h"
#include "gui/main_window/trees/ksTreeItemOpener.h"

namespace {

const char* const hintText = "板(B) → 板一覧を取得＆更新";

// Puts categories under a root named rootName: each category's own entry
// becomes an item, its boards the items below it.
void fillTree(wxTreeCtrl& tree, const wxString& rootName,
              const std::vector<std::vector<ksGuiMgr::BoardEntry>>& categories) {
  // Every item id taken from this tree before is invalid from here on. The tree owns the data
  // objects given to it and deletes them with their items.
  tree.DeleteAllItems();
  const wxTreeItemId root = tree.AddRoot(rootName, -1, -1, new ksTreeItemData());
  for (const auto& category : categories) {
    if (category.empty()) continue;
    const wxTreeItemId categoryItem =
        tree.AppendItem(root, category.front().name, -1, -1, new ksTreeItemData());
    // Entry 0 is the category itself, so boards start at 1: a category of three entries becomes
    // one item with two below it, and one of a single entry an item with none.
    for (size_t i = 1; i < category.size(); ++i) {
      tree.AppendItem(categoryItem, category[i].name, -1, -1,
                      new ksTreeItemData(category[i].board));
    }
  }
}

// Gives an empty address for an invalid item or one without data, which callers take as "no board
// here". The cast is unchecked: whatever data an item of these trees carries must be a
// ksTreeItemData.
BBS::BoardAddress boardOf(wxTreeCtrl& tree, const wxTreeItemId& item) {
  const auto* data = item.IsOk() ? static_cast<ksTreeItemData*>(tree.GetItemData(item)) : nullptr;
  return data != nullptr ? data->board : BBS::BoardAddress();
}

}  // namespace

const long ksBoardTrees::ID_BOARD_FAVOURITE = wxNewId();

ksBoardTrees::ksBoardTrees(ksGuiMgr& guiManager, wxTreeCtrl& boards, wxTreeCtrl& userBoards,
                           wxTreeCtrl& favouritesTree, wxTreeCtrl& historyTree)
    : manager(guiManager), boardTree(boards), userBoardTree(userBoards) {
  boardOpener = openerOf(boardTree);
  userBoardOpener = openerOf(userBoardTree);
  fillUserBoards();
  boardTree.Bind(wxEVT_TREE_ITEM_MENU, &ksBoardTrees::OnBoardTreeMenu, this, boardTree.GetId());
  boardMenu.Append(ID_BOARD_FAVOURITE, tr("お気に入りに追加"));
  boardMenu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { toggleFavourite(); }, ID_BOARD_FAVOURITE);

  marks = std::make_unique<ksMarkTrees>(guiManager, favouritesTree, historyTree);
  // The callbacks are looked up when a mark is opened, not here, because the owner can set
  // openThread and openBoard only after construction.
  marks->openThread = [this](const BBS::Marks::ThreadMark& thread) {
    if (openThread) openThread(thread);
  };
  marks->openBoard = [this](const BBS::Marks::BoardMark& board) {
    // The mark's name is handed over before the board opens, so the board names have been told of
    // it by the time openBoard runs.
    manager.boardNames().met(board.board, board.boardName);
    if (openBoard) openBoard(board.board);
  };
  showHint();
}

// The trees are references owned elsewhere and may live on, so the handler is taken off here. The
// board tree must still exist at this point.
ksBoardTrees::~ksBoardTrees() {
  boardTree.Unbind(wxEVT_TREE_ITEM_MENU, &ksBoardTrees::OnBoardTreeMenu, this, boardTree.GetId());
}

std::unique_ptr<ksTreeItemOpener> ksBoardTrees::openerOf(wxTreeCtrl& tree) {
  // The root and categories do not open.
  return std::make_unique<ksTreeItemOpener>(
      tree, [&tree](const wxTreeItemId& item) { return !boardOf(tree, item).empty(); },
      [this, &tree](const wxTreeItemId& item) {
        if (openBoard) openBoard(boardOf(tree, item));
      });
}

// Calls fill before returning when no job runs, otherwise later. A caller can't count on the tree
// being filled on return, and fill must own what it needs. The weak reference turns a late call
// into nothing if this object has gone by then.
void ksBoardTrees::fillWhenIdle(std::function<void(ksBoardTrees&)> fill) {
  if (!manager.jobRunning()) {
    fill(*this);
    return;
  }
  const wxWeakRef<ksBoardTrees> self(this);
  manager.afterJobs([self, fill = std::move(fill)] {
    if (self) fill(*self);
  });
}

void ksBoardTrees::loadBoardList(bool localOnly) {
  Categories categories = manager.GetBoardList(localOnly);
  // A list that came back empty while the tree shows one is a fetch that
  // failed without a stored copy to fall back on: the tree stays.
  if (categories.empty() && boardTree.GetRootItem().IsOk()) return;
  fillWhenIdle([categories = std::move(categories), localOnly](ksBoardTrees& trees) {
    trees.fillBoardList(categories);
    // A reader who fetched the list goes on in it with the keys.
    if (!localOnly) trees.focusBoardTree();
  });
}

void ksBoardTrees::fillBoardList(const Categories& categories) {
  // A refresh shows the list once.
  boardMenuItem = wxTreeItemId();
  // Cleared before changed is called, so that a listener asking for statusText no longer gets the
  // hint.
  hintShown = false;
  fillTree(boardTree, Settings::serviceDomain, categories);
  if (changed) changed();
}

void ksBoardTrees::focusBoardTree() {
  // A tree out of sight must not pull the keyboard away from what the reader is using.
  if (!boardTree.IsShownOnScreen()) return;
  if (!boardTree.GetSelection().IsOk() && boardTree.GetRootItem().IsOk()) {
    boardTree.SelectItem(boardTree.GetRootItem());
  }
  boardTree.SetFocus();
}

void ksBoardTrees::fillUserBoards() {
  fillWhenIdle([](ksBoardTrees& trees) {
    // The reader's boards are read when the fill runs, so a delayed fill shows the list as it is
    // then.
    fillTree(trees.userBoardTree, tr("ユーザー定義"), trees.manager.userBoardList());
    trees.userBoardTree.ExpandAll();
  });
}

void ksBoardTrees::showHint() {
  // A first start has no boards yet: the tree says where they come from.
  if (boardTree.GetRootItem().IsOk()) return;
  boardTree.AddRoot(tr(hintText), -1, -1, new ksTreeItemData());
  // The hint is itself a root item, so a root alone doesn't prove that boards are loaded; this
  // flag tells the two apart.
  hintShown = true;
  if (changed) changed();
}

wxString ksBoardTrees::statusText() const { return hintShown ? tr(hintText) : wxString(); }

wxMenu& ksBoardTrees::prepareBoardMenu(const wxTreeItemId& item) {
  // Kept for toggleFavourite, which runs later, when the entry is chosen.
  boardMenuItem = item;
  const BBS::BoardAddress board = boardOf(boardTree, item);
  boardMenu.Enable(ID_BOARD_FAVOURITE, !board.empty());
  const bool kept =
      !board.empty() && manager.favourites().contains(BBS::Marks::BoardMark{board, wxString()});
  boardMenu.SetLabel(ID_BOARD_FAVOURITE, kept ? tr("お気に入りから削除") : tr("お気に入りに追加"));
  return boardMenu;
}

void ksBoardTrees::toggleFavourite() {
  // If the tree was refilled since the menu was prepared, the item has been reset, the address is
  // empty and nothing is toggled.
  const BBS::BoardAddress board = boardOf(boardTree, boardMenuItem);
  if (board.empty()) return;
  const BBS::Marks::BoardMark mark{board, manager.boardNames().nameOf(board)};
  BBS::Marks::Favourites& favourites = manager.favourites();
  if (!favourites.remove(mark)) favourites.add(mark);
}

void ksBoardTrees::OnBoardTreeMenu(wxTreeEvent& event) {
  boardTree.PopupMenu(&prepareBoardMenu(event.GetItem()), event.GetPoint());
}

void ksBoardTrees::rememberIn(Config::Session& session) const {
  // A tree that shows only the hint has no categories to tell of.
  const wxTreeItemId root = boardTree.GetRootItem();
  // Returning before the clear keeps the categories the session already holds.
  if (hintShown || !root.IsOk()) return;
  session.expandedCategories.clear();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId category = boardTree.GetFirstChild(root, cookie); category.IsOk();
       category = boardTree.GetNextChild(root, cookie)) {
    if (boardTree.IsExpanded(category)) {
      // Categories are saved by their text, since item ids don't outlast a refill.
      session.expandedCategories.push_back(boardTree.GetItemText(category));
    }
  }
}

void ksBoardTrees::restore(const Config::Session& session) {
  const wxTreeItemId root = boardTree.GetRootItem();
  if (hintShown || !root.IsOk() || session.expandedCategories.empty()) return;
  boardTree.Expand(root);
  const auto& open = session.expandedCategories;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId category = boardTree.GetFirstChild(root, cookie); category.IsOk();
       category = boardTree.GetNextChild(root, cookie)) {
    // With "A" and "C" saved and A, B and C in the tree, A and C are expanded and B is left as it
    // is. A saved name that is no longer listed has no effect.
    if (std::find(open.begin(), open.end(), boardTree.GetItemText(category)) != open.end()) {
      boardTree.Expand(category);
    }
  }
}
