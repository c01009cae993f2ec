#pragma once
// The payload of a board-tree item: the board id the GUI manager handed out,
// 0 for the root and for categories.

#include <wx/treebase.h>

#include <cstdint>

class ksTreeItemData : public wxTreeItemData {
 public:
  explicit ksTreeItemData(std::uint32_t boardId) : boardId(boardId) {}
  ~ksTreeItemData() override = default;

  std::uint32_t boardId;
};
