#pragma once
// The payload of a board-tree item: the board's address; empty for the root
// and for categories.

#include <wx/treebase.h>

#include "bbs/address/BoardAddress.h"

class ksTreeItemData : public wxTreeItemData {
 public:
  explicit ksTreeItemData(BBS::BoardAddress board = BBS::BoardAddress())
      : board(std::move(board)) {}
  ~ksTreeItemData() override = default;

  BBS::BoardAddress board;
};
