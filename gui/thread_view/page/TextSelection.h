#pragma once
// The reader's selection in a message view, as places in the rows' text:
// from where the button went down to where the pointer is dragged, or every
// row; and the selected text as copying gives it.

#include <cstddef>
#include <functional>
#include <string>

class TextSelection {
 public:
  // A place in the rows' text.
  struct Point {
    std::size_t row = 0;
    std::size_t place = 0;
    bool operator<(const Point& other) const {
      return row != other.row ? row < other.row : place < other.place;
    }
    bool operator==(const Point& other) const { return row == other.row && place == other.place; }
  };
  // How a row's text follows the row before it in the copied text.
  enum class Join { newMessage, lineBreak, space, none };
  struct Rows {
    std::function<std::wstring(std::size_t row)> text;
    std::function<Join(std::size_t row)> joinBefore;
  };

  // The button went down at: a selection begins, empty, and follows drags.
  void press(Point at);
  void dragTo(Point to) { last = to; }
  void release() { dragging = false; }
  bool isDragging() const { return dragging; }
  void selectAll(Point end);
  void clear();

  bool empty() const { return !holding || first == last; }
  // Whether anything, even an empty selection, is held.
  bool held() const { return holding; }
  Point from() const { return first < last ? first : last; }
  Point to() const { return first < last ? last : first; }
  // The selected part [start, end) of row, whose text is length long;
  // false when row is outside the selection.
  bool partOf(std::size_t row, std::size_t length, std::size_t& start, std::size_t& end) const;

  // The selected text: the lines of each message, a blank line between
  // messages.
  std::wstring text(const Rows& rows) const;

 private:
  Point first;
  Point last;
  bool holding = false;
  bool dragging = false;
};
