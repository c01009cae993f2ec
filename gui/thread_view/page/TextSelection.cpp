/*
 * Keeps a selection as the point where it began and the point it was last moved to, in whichever
 * order they lie. The accessors from() and to() sort the two, so a drag upwards gives the same
 * range as one downwards. On that range partOf cuts out one row's share, and text joins the shares
 * of its rows into one string.
 */
#include "gui/thread_view/page/TextSelection.h"

#include <algorithm>

void TextSelection::press(Point at) {
  first = last = at;
  holding = true;
  dragging = true;
}

void TextSelection::selectAll(Point end) {
  first = {0, 0};
  last = end;
  holding = true;
}

void TextSelection::clear() {
  holding = false;
  dragging = false;
}

bool TextSelection::partOf(std::size_t row, std::size_t length, std::size_t& start,
                           std::size_t& end) const {
  if (empty() || row < from().row || row > to().row) return false;
  start = row == from().row ? from().place : 0;
  // A row the selection runs on from ends one past its text, so an empty row still gets the part
  // [0, 1).
  end = row == to().row ? to().place : length + 1;
  return true;
}

std::wstring TextSelection::text(const Rows& rows) const {
  if (empty()) return {};
  const Point start = from();
  const Point end = to();
  std::wstring text;
  for (std::size_t row = start.row; row <= end.row; ++row) {
    const std::wstring shown = rows.text(row);
    // A place may lie beyond the row's text, as the one partOf gives does, so it is cut to the
    // text's length.
    const std::size_t begin = row == start.row ? std::min(start.place, shown.size()) : 0;
    const std::size_t stop = row == end.row ? std::min(end.place, shown.size()) : shown.size();
    if (row > start.row) {
      switch (rows.joinBefore(row)) {
        case Join::newMessage:
          text += L"\n\n";
          break;
        case Join::lineBreak:
          text += L'\n';
          break;
        case Join::space:
          text += L' ';
          break;
        case Join::none:
          break;
      }
    }
    if (stop > begin) text.append(shown, begin, stop - begin);
  }
  // Blank lines where the selection began or ended between messages are no
  // part of it.
  const std::size_t firstShown = text.find_first_not_of(L'\n');
  const std::size_t lastShown = text.find_last_not_of(L'\n');
  if (firstShown == std::wstring::npos) return {};
  return text.substr(firstShown, lastShown + 1 - firstShown);
}
