/*
 * Keeps the row heights beside a tree of partial sums, so that a change or a lookup touches few
 * entries. append(), assign() and set() must update both together, since top() and rowAt() take
 * their sums from the tree.
 */
#include "gui/thread_view/page/RowHeights.h"

void RowHeights::clear() {
  heights.clear();
  tree.clear();
}

void RowHeights::append(int height) {
  heights.push_back(height);
  // The new node covers the rows (i - lowbit(i), i]: their sum is taken from
  // the prefix sums already there.
  const std::size_t i = heights.size();
  // The masked term is the lowest set bit: for i = 6 it is 2, so from is 4 and the node sums the
  // fifth and sixth rows.
  const std::size_t from = i - (i & (~i + 1));
  tree.push_back(top(i - 1) - top(from) + height);
}

void RowHeights::reserve(std::size_t rows) {
  heights.reserve(rows);
  tree.reserve(rows);
}

void RowHeights::assign(std::vector<int> all) {
  heights = std::move(all);
  tree.assign(heights.begin(), heights.end());
  // A node's children come before it, so its sum is complete when it is passed on and one pass is
  // enough.
  for (std::size_t i = 1; i <= tree.size(); ++i) {
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= tree.size()) tree[parent - 1] += tree[i - 1];
  }
}

void RowHeights::set(std::size_t row, int height) {
  const std::int64_t change = static_cast<std::int64_t>(height) - heights[row];
  if (change == 0) return;
  heights[row] = height;
  for (std::size_t i = row + 1; i <= tree.size(); i += i & (~i + 1)) tree[i - 1] += change;
}

std::int64_t RowHeights::top(std::size_t row) const {
  std::int64_t sum = 0;
  for (std::size_t i = row; i > 0; i -= i & (~i + 1)) sum += tree[i - 1];
  return sum;
}

std::size_t RowHeights::rowAt(std::int64_t y) const {
  if (heights.empty()) return 0;
  std::size_t step = 1;
  while (step * 2 <= tree.size()) step *= 2;
  // The largest count of rows whose heights together do not pass y.
  std::size_t count = 0;
  std::int64_t sum = 0;
  // With heights 10, 20, 30 and y = 10, step 2 fails as 30 > 10 and step 1 succeeds, giving row 1:
  // a row owns its first pixel.
  for (; step > 0; step /= 2) {
    if (count + step <= tree.size() && sum + tree[count + step - 1] <= y) {
      count += step;
      sum += tree[count - 1];
    }
  }
  return count < heights.size() ? count : heights.size() - 1;
}
