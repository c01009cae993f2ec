#pragma once
// The payload of a board-tree item: the board's address; empty for the root
// and for categories.

#include <wx/treebase.h>

#include "bbs/address/BoardAddress.h"

class ksTreeItemData : public wxTreeItemData {
 public:
  explicit ksTreeItemData(BBS::BoardAddress boardAddress = BBS::BoardAddress())
      : board(std::move(boardAddress)) {}
  ~ksTreeItemData() override = default;

  BBS::BoardAddress board;
};
