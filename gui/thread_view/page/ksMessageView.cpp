/*
 * Shows a page of messages as rows, made from queued blocks in short slices of time so that a long
 * page does not hold up the window. Each row has an entry in heights, an estimate until the row's
 * exact height is known, and blocks still waiting are counted by estimate too. The view's place is
 * a row and an offset into it, not a pixel position, so it stays with its text while heights above
 * change. Block indexes run on from blocks into pending, so a block can be found and scrolled to
 * before its rows exist.
 */
#include "gui/thread_view/page/ksMessageView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "bbs/coe/PopupExcerpt.h"
#include "bbs/coe/RichText.h"
#include "bbs/text/Utf8.h"
#include "config/SettingsInEffect.h"
#include "gui/thread_view/page/RowLayout.h"
#include "gui/thread_view/page/ksMessageViewRow.h"

namespace {

using Clock = MessageViewClock;

constexpr std::size_t none = static_cast<std::size_t>(-1);


}  // namespace

// Lines are broken to the view's width, so horizontal scrolling is taken out of the style whatever
// the caller asks for. wxWANTS_CHARS lets keys such as the arrows reach OnKeyDown.
ksMessageView::ksMessageView(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, (style & ~wxHSCROLL) | wxVSCROLL | wxWANTS_CHARS, name) {
  // The background is not erased before painting, so the paint handler has to cover the whole area
  // it is asked for.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxWHITE);
  Bind(wxEVT_PAINT, &ksMessageView::OnPaint, this);
  Bind(wxEVT_SIZE, &ksMessageView::OnSize, this);
  Bind(wxEVT_IDLE, &ksMessageView::OnIdle, this);
  Bind(wxEVT_SCROLLWIN_TOP, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &ksMessageView::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &ksMessageView::OnScroll, this);
  Bind(wxEVT_MOUSEWHEEL, &ksMessageView::OnMouseWheel, this);
  Bind(wxEVT_KEY_DOWN, &ksMessageView::OnKeyDown, this);
  Bind(wxEVT_LEFT_DOWN, &ksMessageView::OnLeftDown, this);
  // The second press of a double click comes as this event instead of a LEFT_DOWN.
  Bind(wxEVT_LEFT_DCLICK, &ksMessageView::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &ksMessageView::OnLeftUp, this);
  Bind(wxEVT_MOTION, &ksMessageView::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &ksMessageView::OnLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &ksMessageView::OnCaptureLost, this);
  useReadersFont();
  // Needed even after useReadersFont, which returns before measuring while there are no rows. The
  // scroll bar's sums use the line height measured here.
  measureFont();
  updateScrollBar();
}

ksMessageView::~ksMessageView() = default;

// --- Pages and rows ---------------------------------------------------------

void ksMessageView::resetRows() {
  // Freeing tens of thousands of rows takes longer than a slice: they go
  // in the slices after.
  if (!rows.empty()) retiredRows.push_back(std::move(rows));
  if (!blocks.empty()) retiredBlocks.push_back(std::move(blocks));
  if (!pending.empty()) retiredPending.push_back(std::move(pending));
  rows.clear();
  blocks.clear();
  pending.clear();
  blockOfAnchor.clear();
  blockOfMessage.clear();
  pendingNext = 0;
  pendingLineBreaks = 0;
  pendingUnits = 0;
  estimateCursor = 0;
  scrollTarget = none;
  heights.clear();
  laidOutCount = 0;
  exactSum = 0;
  estimatedSum = 0;
  calibration = 1.0;
  anchorRow = 0;
  // This is scroll position 0: with borders of 8 the first row's top is at 8, and the offset of -8
  // takes it back.
  anchorOffset = -borders;
  finds.clear();
  selection.clear();
  hoveredLink.clear();
}

// Line breaks plus the lines the text would fill if it ran on without them, never less than one
// line. With 2 breaks, 300 units of width 8 and a row 600 wide, that is 2 + 4 = 6 lines, or 120
// pixels at a line height of 20.
int ksMessageView::estimateOf(int breaks, std::size_t units, int width) const {
  const double lines = breaks + static_cast<double>(units) * unitWidth / std::max(1, width);
  return std::max(1, static_cast<int>(std::lround(std::max(1.0, lines) * lineHeight)));
}

int ksMessageView::estimateOf(const Row& row, int width) const {
  return estimateOf(row.breaks, row.units, width);
}

void ksMessageView::queueBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  std::size_t pieces = 0;
  std::size_t units = 0;
  for (BBS::Coe::PageBlock& block : newBlocks) {
    // Blocks may arrive already cut or as plain markup. The latter are cut and measured here,
    // before their sums are added below.
    if (block.pieces.empty()) {
      block.pieces = BBS::Coe::cutMarkup(block.markup, maxRowCharacters);
      block.markup.clear();
      BBS::Coe::measureBlock(block);
    }
    pendingLineBreaks += block.lineBreaks;
    pendingUnits += block.textUnits;
    units += block.textUnits;
    pieces += block.pieces.size();
  }
  // Room for every row at once: memory is touched as rows are made, in the
  // slices, and never copied as the vectors grow.
  rows.reserve(rows.size() + pieces);
  heights.reserve(heights.size() + pieces);
  blocks.reserve(blocks.size() + newBlocks.size());
  // Relies on the blocks coming in order of their message numbers, so that the last one has the
  // highest.
  if (!newBlocks.empty()) blockOfMessage.reserve(newBlocks.back().message + 1);
  finds.index().reserve(pieces, units);
  if (pending.empty()) {
    pending = std::move(newBlocks);
    pendingNext = 0;
  } else {
    // Added at the end, so pendingNext still points at the next block to make.
    pending.insert(pending.end(), std::make_move_iterator(newBlocks.begin()),
                   std::make_move_iterator(newBlocks.end()));
  }
}

// Turns waiting blocks into rows until the time is up, and returns false only when none were
// waiting.
bool ksMessageView::makeRows(Clock::time_point until) {
  if (pendingNext >= pending.size()) return false;
  const int width = contentWidth();
  const std::size_t firstNew = rows.size();
  std::size_t made = 0;
  std::string utf8;
  // The clock is first read before the eighth block, so a call makes at least seven if that many
  // wait, even when until has already passed. A block is never split between two calls.
  while (pendingNext < pending.size()) {
    // The clock is read now and then: a block takes well under a microsecond.
    if (made % 8 == 7 && Clock::now() >= until) break;
    ++made;
    BBS::Coe::PageBlock& pageBlock = pending[pendingNext++];
    Block block{std::move(pageBlock.anchor), pageBlock.message, pageBlock.isMessage, rows.size(),
                0};
    for (BBS::Coe::MarkupPiece& piece : pageBlock.pieces) {
      Row row;
      // Encoded aside, then copied at its size: the encoder leaves room for
      // four bytes a character.
      utf8.clear();
      BBS::Utf8::append(utf8, piece.markup);
      row.markup.assign(utf8);
      row.join = piece.join;
      row.block = static_cast<std::uint32_t>(blocks.size());
      row.breaks = piece.lineBreaks;
      row.units = static_cast<std::uint32_t>(std::min<std::size_t>(piece.textUnits, UINT32_MAX));
      row.estimate = estimateOf(row, width);
      // The row keeps its plain estimate and heights gets the calibrated one, so a later
      // calibration can be applied without compounding. Each row needs exactly one entry here, in
      // the same order as rows.
      heights.append(static_cast<int>(std::lround(row.estimate * calibration)));
      rows.push_back(std::move(row));
      ++block.rowCount;
    }
    // Its memory goes back now, a little each slice.
    std::vector<BBS::Coe::MarkupPiece>().swap(pageBlock.pieces);
    // The block leaves the waiting sums as its rows enter heights, so virtualHeight counts it
    // once.
    pendingLineBreaks -= pageBlock.lineBreaks;
    pendingUnits -= pageBlock.textUnits;
    if (block.isMessage) {
      // The numbers may have gaps, and those entries hold none. The index stored is the one the
      // block gets when it is pushed below.
      if (blockOfMessage.size() <= block.message) blockOfMessage.resize(block.message + 1, none);
      blockOfMessage[block.message] = blocks.size();
    } else if (!block.anchor.empty()) {
      // When an anchor repeats, emplace keeps the first block that had it.
      blockOfAnchor.emplace(block.anchor, blocks.size());
    }
    blocks.push_back(std::move(block));
  }
  if (pendingNext >= pending.size()) {
    std::vector<BBS::Coe::PageBlock>().swap(pending);
    pendingNext = 0;
    pendingLineBreaks = 0;
    pendingUnits = 0;
  }
  // The place scrolled to before its block was made.
  if (scrollTarget != none && scrollTarget < blocks.size()) {
    anchorAt(blocks[scrollTarget].firstRow, 0);
    scrollTarget = none;
  } else {
    // An offset reaching past the old last row now moves on into the new ones. With 250 in a last
    // row 100 high and new rows of 80, it ends at 70 in the second new row.
    anchorAt(anchorRow, anchorOffset);
  }
  // New rows go into the find index at once only if it already held every row before them, as it
  // must be filled in row order.
  if (finds.index().indexedRows() == firstNew) indexSlice(until);
  return true;
}

void ksMessageView::showPage(const wxString& page) {
  showBlocks(BBS::Coe::splitPage(page, maxRowCharacters));
}

std::size_t ksMessageView::blockOf(const wxString& anchor) const {
  unsigned long number = 0;
  // ToULong alone would also take a leading space or sign, so only pure digits count as a message
  // number. Anything else is looked up as a named anchor.
  const bool isNumber =
      anchor.ToULong(&number) && anchor.find_first_not_of("0123456789") == wxString::npos;
  if (isNumber && number < blockOfMessage.size() && blockOfMessage[number] != none) {
    return blockOfMessage[number];
  }
  if (!isNumber) {
    const auto found = blockOfAnchor.find(anchor.ToStdWstring());
    if (found != blockOfAnchor.end()) return found->second;
  }
  // A block not made yet: the messages come in order of their numbers.
  const auto first = pending.begin() + static_cast<std::ptrdiff_t>(pendingNext);
  if (isNumber) {
    // Halving works because the waiting blocks are sorted by message number. Several blocks can
    // share a number, so the loop after it picks the one that is the message itself.
    auto at = std::lower_bound(first, pending.end(), number,
                               [](const BBS::Coe::PageBlock& block, unsigned long n) {
                                 return block.message < n;
                               });
    for (; at != pending.end() && at->message == number; ++at) {
      if (at->isMessage) return blocks.size() + static_cast<std::size_t>(at - first);
    }
    return none;
  }
  const std::wstring wanted = anchor.ToStdWstring();
  for (auto at = first; at != pending.end(); ++at) {
    if (!at->isMessage && at->anchor == wanted) {
      // Counted on from the made blocks: with 40 made, the third one waiting is 42. It keeps that
      // index once it is made.
      return blocks.size() + static_cast<std::size_t>(at - first);
    }
  }
  return none;
}

// The reset comes first because it also clears the place, the finds and the selection. onPageSet
// is called last, when the new page is in place and can be scrolled or searched.
void ksMessageView::showBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  resetRows();
  queueBlocks(std::move(newBlocks));
  // Rows enough for the first screen at once, the rest in the slices; a
  // view out of sight (a tab behind) makes them once it is shown.
  if (IsShownOnScreen()) makeRows(Clock::now() + std::chrono::milliseconds(sliceMs / 2));
  updateScrollBar();
  scheduleSlice();
  Refresh();
  if (onPageSet) onPageSet(*this);
}

void ksMessageView::replacePage(const wxString& page, const wxString& anchor) {
  replaceBlocks(BBS::Coe::splitPage(page, maxRowCharacters), anchor);
}

void ksMessageView::replaceBlocks(std::vector<BBS::Coe::PageBlock> newBlocks,
                                  const wxString& anchor) {
  // The place has to be read before showBlocks, which resets it to the top.
  const std::size_t topMessage = static_cast<std::size_t>(std::max(0, messageAtTop()));
  std::int64_t offset = anchorOffset;
  if (!rows.empty() && blocks[rows[anchorRow].block].message != topMessage) offset = 0;
  // The offset is carried over only if the top row is the first of its block. From a later row the
  // view goes back to the start of the message instead.
  const bool withinFirstRow =
      !rows.empty() && scrollTarget == none && rows[anchorRow].block < blocks.size() &&
      blocks[rows[anchorRow].block].firstRow == anchorRow;
  showBlocks(std::move(newBlocks));
  if (!anchor.empty() && scrollToMessage(anchor)) return;
  if (topMessage == 0) return;
  // With scrollTarget still set, the message's rows are not made and anchorRow belongs to another
  // block, so the old offset would mean nothing there.
  if (scrollToMessage(wxString::Format("%zu", topMessage)) && withinFirstRow &&
      scrollTarget == none) {
    anchorAt(anchorRow, offset);
    keepInRange();
    updateScrollBar();
  }
}

void ksMessageView::appendBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  queueBlocks(std::move(newBlocks));
  makeRows(Clock::now() + std::chrono::milliseconds(sliceMs / 2));
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

void ksMessageView::appendPage(const wxString& page) {
  std::size_t last = 0;
  for (const Block& block : blocks) last = std::max(last, block.message);
  if (!pending.empty()) last = std::max(last, pending.back().message);
  std::vector<BBS::Coe::PageBlock> newBlocks;
  for (BBS::Coe::PageBlock& block : BBS::Coe::splitPage(page, maxRowCharacters)) {
    // The page may repeat messages already held: with 50 as the last number, a page of 1 to 53
    // adds only 51 to 53. A block that is no message may share the last number, and is added if
    // its anchor is not known yet.
    if (block.message > last ||
        (block.message == last && !block.isMessage && !block.anchor.empty() &&
         blockOf(wxString(block.anchor)) == none)) {
      newBlocks.push_back(std::move(block));
    }
  }
  appendBlocks(std::move(newBlocks));
}

wxString ksMessageView::messagesPage(const std::vector<std::size_t>& numbers) const {
  // Bounded as any pop-up is: a message named many times or many long ones
  // cost a page of bounded size.
  BBS::Coe::PopupExcerpt excerpt;
  for (const std::size_t number : numbers) {
    const std::size_t found = blockOf(wxString::Format("%zu", number));
    if (found == none) continue;
    wxString markup;
    if (found < blocks.size()) {
      const Block& block = blocks[found];
      for (std::size_t row = block.firstRow; row < block.firstRow + block.rowCount; ++row) {
        markup += wxString::FromUTF8(rows[row].markup.data(), rows[row].markup.size());
      }
    } else {
      // Undoes the numbering of blockOf, so a message whose rows are not made yet can be shown as
      // well.
      for (const BBS::Coe::MarkupPiece& piece : pending[pendingNext + found - blocks.size()].pieces) {
        markup += wxString(piece.markup);
      }
    }
    excerpt.add(number, markup);
  }
  return excerpt.page();
}

wxString ksMessageView::markup() const {
  wxString all;
  for (const Row& row : rows) all += wxString::FromUTF8(row.markup.data(), row.markup.size());
  // Blocks before pendingNext have given their pieces to rows, so starting there neither repeats
  // nor drops markup.
  for (std::size_t i = pendingNext; i < pending.size(); ++i) {
    for (const BBS::Coe::MarkupPiece& piece : pending[i].pieces) all += wxString(piece.markup);
  }
  return all;
}

// Makes and lays out every row without a time limit, so the cost grows with the whole page. The
// size returned includes the borders on both sides.
wxSize ksMessageView::fitRows() {
  makeRows(Clock::time_point::max());
  int widest = 0;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (!rowReady(row)) layOutRow(row);
    widest = std::max(widest, rows[row].layout->widestLine());
  }
  estimateCursor = rows.size();
  anchorAt(anchorRow, anchorOffset);
  updateScrollBar();
  return {widest + 2 * borders, static_cast<int>(std::min<std::int64_t>(virtualHeight(), INT_MAX))};
}

// --- Fonts and estimates ----------------------------------------------------

void ksMessageView::useReadersFont() {
  const std::shared_ptr<const Config::Preferences> settings = Config::current();
  const Config::DisplayPreferences& display = settings->display;
  const bool chosen = !display.threadFontFace.empty() || display.threadFontSize > 0;
  // A choice that was taken back still has to go on, so that the fonts are set back with the empty
  // face and size.
  if (!chosen && !readersFont) return;
  fonts.use(display.threadFontFace, display.threadFontSize);
  readersFont = chosen;
  if (rows.empty()) return;
  // Every row is measured again in the new font; the row at the top stays
  // there, at the same share of its height.
  const int oldLineHeight = lineHeight;
  measureFont();
  for (std::size_t row = 0; row < rows.size(); ++row) dropRow(row);
  exactSum = 0;
  estimatedSum = 0;
  calibration = 1.0;
  reestimate();
  // Going from a line height of 20 to 30 turns an offset of 60 into 90. An offset of zero or less
  // lies at the row's top or in the border, which does not grow with the font.
  if (anchorOffset > 0) anchorOffset = anchorOffset * lineHeight / std::max(1, oldLineHeight);
  keepInRange();
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

void ksMessageView::measureFont() {
  lineHeight = std::max(1, fonts.lineHeight());
  unitWidth = fonts.unitWidth();
}

// Unlike estimateOf this has no least height, so when nothing waits it adds 0 to the page.
std::int64_t ksMessageView::estimatedHeight(std::int64_t lineBreaks, std::size_t units) const {
  const double lines =
      static_cast<double>(lineBreaks) + static_cast<double>(units) * unitWidth / contentWidth();
  return std::llround(lines * lineHeight * calibration);
}

// Only marks the rows: heights keeps its old values until estimateSlice, starting again from the
// first row, replaces them.
void ksMessageView::reestimate() {
  exactSum = 0;
  estimatedSum = 0;
  for (Row& row : rows) row.exact = false;
  estimateCursor = 0;
}

void ksMessageView::estimateSlice(Clock::time_point until) {
  const int width = contentWidth();
  for (std::size_t done = 0; estimateCursor < rows.size(); ++estimateCursor, ++done) {
    if (done % 256 == 255 && Clock::now() >= until) break;
    Row& row = rows[estimateCursor];
    // A height known exactly must not be overwritten by a guess.
    if (row.exact) continue;
    row.estimate = estimateOf(row, width);
    heights.set(estimateCursor, static_cast<int>(std::lround(row.estimate * calibration)));
  }
  // The place stays with its row.
  anchorAt(anchorRow, anchorOffset);
}

// --- Place and scrolling ----------------------------------------------------

void ksMessageView::SetBorders(int pixels) {
  // A view at the very top stays there with the new border. Elsewhere the offset is relative to
  // its row and needs no change.
  if (anchorRow == 0 && anchorOffset == -borders) anchorOffset = -pixels;
  borders = pixels;
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row].exact = false;
  reestimate();
  Refresh();
}

int ksMessageView::contentWidth() const {
  // Never below 1, even in a window narrower than its borders, since estimates divide by it.
  return std::max(1, GetClientSize().GetWidth() - 2 * borders);
}

std::int64_t ksMessageView::rowTop(std::size_t row) const { return borders + heights.top(row); }

// Waiting blocks are included, so the scroll bar spans about the whole page before its rows exist.
std::int64_t ksMessageView::virtualHeight() const {
  return heights.total() + estimatedHeight(pendingLineBreaks, pendingUnits) + 2 * borders;
}

std::int64_t ksMessageView::maxScroll() const {
  return std::max<std::int64_t>(0, virtualHeight() - GetClientSize().GetHeight());
}

std::int64_t ksMessageView::scrollPosition() const {
  if (rows.empty()) return 0;
  return rowTop(anchorRow) + anchorOffset;
}

// Sets the place and moves it to the row the offset really falls in. Unless there are no rows, row
// must be a valid index. In the last row the offset may exceed the height, for the lower border or
// for blocks still waiting.
void ksMessageView::anchorAt(std::size_t row, std::int64_t offset) {
  anchorRow = row;
  anchorOffset = offset;
  if (rows.empty()) {
    anchorRow = 0;
    anchorOffset = -borders;
    return;
  }
  // The row the offset falls in, so that the place stays with its text
  // when rows above change their heights.
  while (anchorOffset >= heights.height(anchorRow) && anchorRow + 1 < rows.size()) {
    anchorOffset -= heights.height(anchorRow);
    ++anchorRow;
  }
  while (anchorOffset < 0 && anchorRow > 0) {
    --anchorRow;
    anchorOffset += heights.height(anchorRow);
  }
  if (anchorRow == 0) anchorOffset = std::max<std::int64_t>(anchorOffset, -borders);
}

void ksMessageView::setScrollPosition(std::int64_t position) {
  position = std::clamp<std::int64_t>(position, 0, maxScroll());
  if (rows.empty()) return;
  // The heights start below the upper border, hence the subtraction. With borders of 8, position
  // 500 looks up 492; if that row's top is at 480 on the page, the offset becomes 20.
  const std::size_t row = heights.rowAt(position - borders);
  anchorAt(row, position - rowTop(row));
}

void ksMessageView::keepInRange() {
  if (rows.empty()) return;
  const std::int64_t position = scrollPosition();
  // Rows that shrank or a taller window can leave the place beyond the end.
  if (position > maxScroll()) setScrollPosition(maxScroll());
  else anchorAt(anchorRow, anchorOffset);
}

void ksMessageView::scrollBy(std::int64_t pixels) {
  if (rows.empty() || pixels == 0) return;
  // The reader's own scrolling gives up a target still waiting, or makeRows would jump to it
  // later.
  scrollTarget = none;
  anchorAt(anchorRow, anchorOffset + pixels);
  keepInRange();
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

void ksMessageView::updateScrollBar() {
  const int page = GetClientSize().GetHeight();
  const std::int64_t total = virtualHeight();
  if (total <= page) {
    SetScrollbar(wxVERTICAL, 0, 0, 0);
    return;
  }
  SetScrollbar(wxVERTICAL, static_cast<int>(scrollPosition()), page, static_cast<int>(total));
}

std::size_t ksMessageView::rowAtY(int y) const {
  if (rows.empty()) return 0;
  return heights.rowAt(scrollPosition() + y - borders);
}

int ksMessageView::rowScreenY(std::size_t row) const {
  // Subtracted in 64 bits first, so only the distance from the view's top has to fit an int.
  return static_cast<int>(rowTop(row) - scrollPosition());
}

bool ksMessageView::scrollToMessage(const wxString& anchor) {
  const std::size_t found = blockOf(anchor);
  if (found == none) return false;
  if (found < blocks.size()) {
    scrollTarget = none;
    // Offset 0 puts the block at the top edge, but near the end of the page keepInRange may leave
    // it lower in the view.
    anchorAt(blocks[found].firstRow, 0);
    keepInRange();
  } else {
    // Landed on exactly once its rows are made, in the next slices; until
    // then the view stands where the estimates put it.
    scrollTarget = found;
    std::int64_t lineBreaks = 0;
    std::size_t units = 0;
    // Adds up only the blocks waiting before the target, as they are what will stand between it
    // and the last row made.
    for (std::size_t i = pendingNext; i < pendingNext + found - blocks.size(); ++i) {
      lineBreaks += pending[i].lineBreaks;
      units += pending[i].textUnits;
    }
    if (!rows.empty()) {
      anchorAt(rows.size() - 1, heights.height(rows.size() - 1) + estimatedHeight(lineBreaks, units));
    }
  }
  updateScrollBar();
  scheduleSlice();
  Refresh();
  return true;
}

int ksMessageView::messageAtTop() const {
  if (scrollTarget != none) {
    // While a target waits, its message is given rather than the one at the estimated place, so
    // replacing the page meanwhile still leads to it.
    return static_cast<int>(pending[pendingNext + scrollTarget - blocks.size()].message);
  }
  if (rows.empty()) return 0;
  // A place above the first row (the top border) is above every message.
  if (anchorRow == 0 && anchorOffset < 0) {
    const Block& first = blocks[rows[0].block];
    // A page that opens with a message gives that message's number even from the border; an
    // opening block of another kind gives 0.
    return first.isMessage ? static_cast<int>(first.message) : 0;
  }
  return static_cast<int>(blocks[rows[anchorRow].block].message);
}

std::size_t ksMessageView::messageAt(const wxPoint& point) const {
  if (rows.empty()) return 0;
  const std::int64_t y = scrollPosition() + point.y - borders;
  if (y < 0) return 0;
  return blocks[rows[heights.rowAt(y)].block].message;
}

std::int64_t ksMessageView::topOf(const wxString& anchor) const {
  const std::size_t found = blockOf(anchor);
  // Also -1 for a block still waiting, since its top would only be a guess.
  if (found == none || found >= blocks.size()) return -1;
  return rowTop(blocks[found].firstRow);
}

bool ksMessageView::messageTop(std::size_t number, int& y) const {
  // Looks only among blocks already made. When the message is found but out of view, y is still
  // set although the result is false.
  const std::size_t found = number < blockOfMessage.size() ? blockOfMessage[number] : none;
  if (found == none) return false;
  y = rowScreenY(blocks[found].firstRow);
  return y >= 0 && y < GetClientSize().GetHeight();
}
