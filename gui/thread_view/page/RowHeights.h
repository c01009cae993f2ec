#pragma once
// The heights of a long list of rows, each known or estimated, with the
// place of any row and the row at any place found in logarithmic time, so a
// view of ten thousand messages moves its scroll bar without summing them.

#include <cstddef>
#include <cstdint>
#include <vector>

class RowHeights {
 public:
  std::size_t size() const { return heights.size(); }
  void clear();
  void append(int height);
  void reserve(std::size_t rows);
  // Every row's height at once, in time linear in their number.
  void assign(std::vector<int> all);
  void set(std::size_t row, int height);
  int height(std::size_t row) const { return heights[row]; }
  // Where row starts: the heights of the rows before it.
  std::int64_t top(std::size_t row) const;
  std::int64_t total() const { return top(heights.size()); }
  // The row that covers y (the last row at or past the end; 0 when empty).
  std::size_t rowAt(std::int64_t y) const;

 private:
  std::vector<int> heights;
  std::vector<std::int64_t> tree;  // Fenwick tree of the heights, 1-based
};
