#include "gui/thread_view/page/ksMessageView.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "bbs/coe/RichText.h"
#include "bbs/text/TextFold.h"
#include "bbs/text/Utf8.h"
#include "config/SettingsInEffect.h"
#include "gui/thread_view/page/RowLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t none = static_cast<std::size_t>(-1);

// Around the screen, rows laid out ahead of the reader: a screen above and
// two below, where reading goes.
constexpr double marginAbove = 1.0;
constexpr double marginBelow = 2.0;
// Rows laid out beyond which those far from the screen give their layouts
// back, and how far "far" is, in screens.
constexpr std::size_t keptRows = 300;
constexpr double keptScreens = 4.0;
// Estimating every row again is worth it once laid-out rows say the
// estimates are off by more than this.
constexpr double recalibrateBy = 0.03;

const wxColour matchColour(255, 235, 90);
const wxColour currentMatchColour(255, 150, 50);

const wchar_t* const excerptHead = L"<html><body>\n";
const wchar_t* const excerptTail = L"</body></html>\n";

// Frees items of the vectors retired, the last first, until the time is up;
// true when all are freed.
template <typename Item>
bool freeSome(std::vector<std::vector<Item>>& retired, Clock::time_point until) {
  for (std::size_t freed = 0; !retired.empty(); ++freed) {
    if (freed % 64 == 63 && Clock::now() >= until) return false;
    if (retired.back().empty()) {
      retired.pop_back();
    } else {
      retired.back().pop_back();
    }
  }
  return true;
}

}  // namespace

struct ksMessageView::Row {
  // In UTF-8, a quarter of the room of wide characters for the markup's
  // ASCII, which most of it is.
  std::string markup;
  std::unique_ptr<RowLayout> layout;
  std::uint32_t block = 0;
  std::int32_t estimate = 0;  // the raw estimate its exact height is compared with
  std::uint32_t units = 0;
  std::int32_t breaks = 0;
  BBS::Coe::MarkupPiece::Join join = BBS::Coe::MarkupPiece::Join::none;
  bool exact = false;  // its height is its laid-out height
};

ksMessageView::ksMessageView(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, (style & ~wxHSCROLL) | wxVSCROLL | wxWANTS_CHARS, name) {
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
  Bind(wxEVT_LEFT_DCLICK, &ksMessageView::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &ksMessageView::OnLeftUp, this);
  Bind(wxEVT_MOTION, &ksMessageView::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &ksMessageView::OnLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &ksMessageView::OnCaptureLost, this);
  useReadersFont();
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
  anchorOffset = -borders;
  finder.clear();
  currentMatch = 0;
  matchChosen = false;
  forgetMarks();
  selecting = false;
  hasSelection = false;
  hoveredLink.clear();
}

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
  if (!newBlocks.empty()) blockOfMessage.reserve(newBlocks.back().message + 1);
  finder.reserve(pieces, units);
  if (pending.empty()) {
    pending = std::move(newBlocks);
    pendingNext = 0;
  } else {
    pending.insert(pending.end(), std::make_move_iterator(newBlocks.begin()),
                   std::make_move_iterator(newBlocks.end()));
  }
}

bool ksMessageView::makeRows(Clock::time_point until) {
  if (pendingNext >= pending.size()) return false;
  const int width = contentWidth();
  const std::size_t firstNew = rows.size();
  std::size_t made = 0;
  std::string utf8;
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
      heights.append(static_cast<int>(std::lround(row.estimate * calibration)));
      rows.push_back(std::move(row));
      ++block.rowCount;
    }
    // Its memory goes back now, a little each slice.
    std::vector<BBS::Coe::MarkupPiece>().swap(pageBlock.pieces);
    pendingLineBreaks -= pageBlock.lineBreaks;
    pendingUnits -= pageBlock.textUnits;
    if (block.isMessage) {
      if (blockOfMessage.size() <= block.message) blockOfMessage.resize(block.message + 1, none);
      blockOfMessage[block.message] = blocks.size();
    } else if (!block.anchor.empty()) {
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
    anchorAt(anchorRow, anchorOffset);
  }
  if (finder.indexedRows() == firstNew) indexSlice(until);
  return true;
}

void ksMessageView::showPage(const wxString& page) {
  showBlocks(BBS::Coe::splitPage(page, maxRowCharacters));
}

std::size_t ksMessageView::blockOf(const wxString& anchor) const {
  unsigned long number = 0;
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
      return blocks.size() + static_cast<std::size_t>(at - first);
    }
  }
  return none;
}

void ksMessageView::showBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  resetRows();
  queueBlocks(std::move(newBlocks));
  // Rows enough for the first screen at once; the rest in the slices.
  makeRows(Clock::now() + std::chrono::milliseconds(sliceMs / 2));
  updateScrollBar();
  scheduleSlice();
  Refresh();
  if (onPageSet) onPageSet(*this);
}

void ksMessageView::replacePage(const wxString& page, const wxString& anchor) {
  const std::size_t topMessage = static_cast<std::size_t>(std::max(0, messageAtTop()));
  std::int64_t offset = anchorOffset;
  if (!rows.empty() && blocks[rows[anchorRow].block].message != topMessage) offset = 0;
  const bool withinFirstRow =
      !rows.empty() && scrollTarget == none && rows[anchorRow].block < blocks.size() &&
      blocks[rows[anchorRow].block].firstRow == anchorRow;
  showPage(page);
  if (!anchor.empty() && scrollToMessage(anchor)) return;
  if (topMessage == 0) return;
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
    if (block.message > last ||
        (block.message == last && !block.isMessage && !block.anchor.empty() &&
         blockOf(wxString(block.anchor)) == none)) {
      newBlocks.push_back(std::move(block));
    }
  }
  appendBlocks(std::move(newBlocks));
}

wxString ksMessageView::messagesPage(const std::vector<std::size_t>& numbers) const {
  wxString messages;
  for (const std::size_t number : numbers) {
    const std::size_t found = blockOf(wxString::Format("%zu", number));
    if (found == none) continue;
    if (found < blocks.size()) {
      const Block& block = blocks[found];
      for (std::size_t row = block.firstRow; row < block.firstRow + block.rowCount; ++row) {
        messages += wxString::FromUTF8(rows[row].markup.data(), rows[row].markup.size());
      }
    } else {
      for (const BBS::Coe::MarkupPiece& piece : pending[pendingNext + found - blocks.size()].pieces) {
        messages += wxString(piece.markup);
      }
    }
  }
  if (messages.empty()) return {};
  return excerptHead + messages + excerptTail;
}

// --- Fonts and estimates ----------------------------------------------------

void ksMessageView::useReadersFont() {
  const std::shared_ptr<const Config::Preferences> settings = Config::current();
  const Config::DisplayPreferences& display = settings->display;
  const bool chosen = !display.threadFontFace.empty() || display.threadFontSize > 0;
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

std::int64_t ksMessageView::estimatedHeight(std::int64_t lineBreaks, std::size_t units) const {
  const double lines =
      static_cast<double>(lineBreaks) + static_cast<double>(units) * unitWidth / contentWidth();
  return std::llround(lines * lineHeight * calibration);
}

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
    if (row.exact) continue;
    row.estimate = estimateOf(row, width);
    heights.set(estimateCursor, static_cast<int>(std::lround(row.estimate * calibration)));
  }
  // The place stays with its row.
  anchorAt(anchorRow, anchorOffset);
}

// --- Place and scrolling ----------------------------------------------------

void ksMessageView::SetBorders(int pixels) {
  if (anchorRow == 0 && anchorOffset == -borders) anchorOffset = -pixels;
  borders = pixels;
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row].exact = false;
  reestimate();
  Refresh();
}

int ksMessageView::contentWidth() const {
  return std::max(1, GetClientSize().GetWidth() - 2 * borders);
}

std::int64_t ksMessageView::rowTop(std::size_t row) const { return borders + heights.top(row); }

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
  const std::size_t row = heights.rowAt(position - borders);
  anchorAt(row, position - rowTop(row));
}

void ksMessageView::keepInRange() {
  if (rows.empty()) return;
  const std::int64_t position = scrollPosition();
  if (position > maxScroll()) setScrollPosition(maxScroll());
  else anchorAt(anchorRow, anchorOffset);
}

void ksMessageView::scrollBy(std::int64_t pixels) {
  if (rows.empty() || pixels == 0) return;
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
  return static_cast<int>(rowTop(row) - scrollPosition());
}

bool ksMessageView::scrollToMessage(const wxString& anchor) {
  const std::size_t found = blockOf(anchor);
  if (found == none) return false;
  if (found < blocks.size()) {
    scrollTarget = none;
    anchorAt(blocks[found].firstRow, 0);
    keepInRange();
  } else {
    // Landed on exactly once its rows are made, in the next slices; until
    // then the view stands where the estimates put it.
    scrollTarget = found;
    std::int64_t lineBreaks = 0;
    std::size_t units = 0;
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
    return static_cast<int>(pending[pendingNext + scrollTarget - blocks.size()].message);
  }
  if (rows.empty()) return 0;
  // A place above the first row (the top border) is above every message.
  if (anchorRow == 0 && anchorOffset < 0) {
    const Block& first = blocks[rows[0].block];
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

bool ksMessageView::messageTop(std::size_t number, int& y) const {
  const std::size_t found = number < blockOfMessage.size() ? blockOfMessage[number] : none;
  if (found == none) return false;
  y = rowScreenY(blocks[found].firstRow);
  return y >= 0 && y < GetClientSize().GetHeight();
}

// --- Laying out -------------------------------------------------------------

bool ksMessageView::rowReady(std::size_t row) const {
  return rows[row].layout && rows[row].exact && rows[row].layout->width() == contentWidth();
}

std::wstring ksMessageView::rowText(std::size_t row) const {
  const Row& r = rows[row];
  if (r.layout) return r.layout->text().text;
  return BBS::Coe::shownText(BBS::Utf8::decode(r.markup));
}

void ksMessageView::layOutRow(std::size_t index) {
  Row& row = rows[index];
  const int width = contentWidth();
  if (!row.layout) {
    row.layout = std::make_unique<RowLayout>(BBS::Coe::readRichText(BBS::Utf8::decode(row.markup)));
    ++laidOutCount;
    ++parseCount;
  }
  row.layout->layOut(width, fonts);
  const int height = row.layout->height();
  if (!row.exact) {
    row.exact = true;
    exactSum += height;
    estimatedSum += row.estimate;
  }
  heights.set(index, height);
}

void ksMessageView::dropRow(std::size_t index) {
  Row& row = rows[index];
  if (row.layout) {
    row.layout.reset();
    --laidOutCount;
  }
  row.exact = false;
}

void ksMessageView::dropFarRows() {
  if (laidOutCount <= keptRows) return;
  const int screen = std::max(1, GetClientSize().GetHeight());
  const std::int64_t top = scrollPosition() - static_cast<std::int64_t>(keptScreens * screen);
  const std::int64_t bottom = scrollPosition() + static_cast<std::int64_t>((keptScreens + 1) * screen);
  const std::size_t first = heights.rowAt(std::max<std::int64_t>(0, top - borders));
  const std::size_t last = heights.rowAt(std::max<std::int64_t>(0, bottom - borders));
  const TextPoint from = std::min(selectionAnchor, selectionEnd);
  const TextPoint to = std::max(selectionAnchor, selectionEnd);
  for (std::size_t row = 0; row < rows.size() && laidOutCount > keptRows / 2; ++row) {
    if (row >= first && row <= last) {
      row = last;
      continue;
    }
    if (!rows[row].layout) continue;
    // The ends of a selection stay, for the selection's sake.
    if (hasSelection && (row == from.row || row == to.row)) continue;
    // The height stays as laid out: it is still right at this width.
    const int height = rows[row].layout->height();
    const bool wasExact = rows[row].exact;
    rows[row].layout.reset();
    --laidOutCount;
    if (wasExact) heights.set(row, height);
  }
}

bool ksMessageView::nextRowToLayOut(std::size_t& found) const {
  if (rows.empty()) return false;
  const int screen = GetClientSize().GetHeight();
  const std::int64_t position = scrollPosition();
  // The screen first, top down, then the margin below, then the one above.
  const std::int64_t below = position + static_cast<std::int64_t>(screen * (1 + marginBelow));
  for (std::size_t row = anchorRow; row < rows.size() && rowTop(row) < below; ++row) {
    if (!rowReady(row)) {
      found = row;
      return true;
    }
  }
  const std::int64_t above = position - static_cast<std::int64_t>(screen * marginAbove);
  for (std::size_t row = anchorRow; row-- > 0 && rowTop(row + 1) > above;) {
    if (!rowReady(row)) {
      found = row;
      return true;
    }
  }
  return false;
}

bool ksMessageView::layoutPending() const {
  std::size_t row = 0;
  return nextRowToLayOut(row);
}

bool ksMessageView::busy() const {
  return layoutPending() || finder.indexedRows() < rows.size() || pendingNext < pending.size() ||
         !retiredRows.empty() || !retiredPending.empty() || !retiredBlocks.empty();
}

bool ksMessageView::screenLaidOut() const {
  if (rows.empty()) return true;
  const int screen = GetClientSize().GetHeight();
  for (std::size_t row = anchorRow; row < rows.size() && rowScreenY(row) < screen; ++row) {
    if (!rowReady(row)) return false;
  }
  return true;
}

std::size_t ksMessageView::laidOutRows() const { return laidOutCount; }

std::size_t ksMessageView::rowCount() const { return rows.size(); }

void ksMessageView::layOutSlice() {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(sliceMs);
  const int screen = GetClientSize().GetHeight();
  // Rows laid out off screen change nothing shown, as long as the place
  // stays with its row: the screen is painted again only when needed.
  const auto onScreen = [&](std::size_t row) {
    const int y = rowScreenY(row);
    return y < screen && y + heights.height(row) > 0;
  };
  bool changed = false;
  bool shownChanged = false;
  std::size_t row = 0;
  while (Clock::now() < until && nextRowToLayOut(row)) {
    layOutRow(row);
    changed = true;
    // A row above the place changes where the place is, not what shows.
    anchorAt(anchorRow, anchorOffset);
    shownChanged = shownChanged || onScreen(row);
  }
  // Rows still to make come next: the screen may wait for them.
  const std::size_t made = rows.size();
  if (Clock::now() < until && makeRows(until)) {
    changed = true;
    shownChanged = shownChanged || (made < rows.size() && rowScreenY(made) < screen);
  }
  if (changed) {
    if (estimatedSum > 0 && std::abs(exactSum / estimatedSum - calibration) > recalibrateBy * calibration) {
      calibration = exactSum / estimatedSum;
      estimateCursor = 0;
    }
  }
  // Then the estimates of the rows not laid out, and the find's index,
  // while nothing on screen waits.
  if (Clock::now() < until && estimateCursor < rows.size()) {
    estimateSlice(until);
    changed = true;
  }
  if (changed) {
    const std::size_t placeRow = anchorRow;
    const std::int64_t placeOffset = anchorOffset;
    keepInRange();
    shownChanged = shownChanged || placeRow != anchorRow || placeOffset != anchorOffset;
    dropFarRows();
    updateScrollBar();
    if (shownChanged) Refresh();
  }
  if (Clock::now() < until && !nextRowToLayOut(row)) indexSlice(until);
  if (Clock::now() < until) retireSlice(until);
}

void ksMessageView::retireSlice(Clock::time_point until) {
  freeSome(retiredRows, until) && freeSome(retiredPending, until) &&
      freeSome(retiredBlocks, until);
}

void ksMessageView::indexSlice(Clock::time_point until) {
  if (finder.indexedRows() >= rows.size()) return;
  std::size_t indexed = 0;
  while (finder.indexedRows() < rows.size()) {
    if (indexed++ % 16 == 15 && Clock::now() >= until) break;
    finder.appendRow(rowText(finder.indexedRows()));
  }
  // Rows added after a find are searched as they are indexed.
  if (finder.active()) {
    const std::size_t before = finder.count();
    finder.findInNewRows();
    if (finder.count() != before) {
      forgetMarks();
      Refresh();
    }
  }
}

void ksMessageView::scheduleSlice() { sliceScheduled = true; }

void ksMessageView::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (!sliceScheduled || !IsShownOnScreen()) return;
  layOutSlice();
  std::size_t row = 0;
  sliceScheduled = nextRowToLayOut(row) || finder.indexedRows() < rows.size() ||
                   pendingNext < pending.size() || estimateCursor < rows.size() ||
                   !retiredRows.empty() || !retiredPending.empty() || !retiredBlocks.empty();
  if (sliceScheduled) event.RequestMore();
}

void ksMessageView::OnSize(wxSizeEvent& event) {
  event.Skip();
  // Rows laid out for another width keep their cells; they are laid out
  // again, without parsing, when they are needed.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].exact && rows[row].layout && rows[row].layout->width() != contentWidth()) {
      rows[row].exact = false;
    } else if (rows[row].exact && !rows[row].layout) {
      rows[row].exact = false;
    }
  }
  if (!rows.empty()) reestimate();
  keepInRange();
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

// --- Painting ---------------------------------------------------------------



const std::vector<ksMessageView::Mark>& ksMessageView::marksOf(std::size_t index) {
  const auto known = marks.find(index);
  if (known != marks.end()) return known->second;
  std::vector<Mark>& found = marks[index];
  const auto [first, last] = finder.matchesOf(index);
  if (first == last) return found;
  // Where the matches, found in the folded text, stand in the row's text.
  std::vector<std::size_t> origins;
  BBS::TextFold::fold(rowText(index), origins);
  for (std::size_t m = first; m < last; ++m) {
    const ThreadFind::Match& match = finder.match(m);
    const std::size_t start = origins[std::min<std::size_t>(match.start, origins.size() - 1)];
    const std::size_t end = origins[std::min<std::size_t>(match.end, origins.size() - 1)];
    found.push_back({start, end, m});
  }
  return found;
}

void ksMessageView::forgetMarks() { marks.clear(); }

void ksMessageView::drawRow(wxDC& dc, std::size_t index, int y) {
  Row& row = rows[index];
  const RowLayout& layout = *row.layout;
  std::vector<RowLayout::Highlight> highlights;
  if (finder.count() > 0) {
    for (const Mark& mark : marksOf(index)) {
      highlights.push_back({mark.start, mark.end,
                            matchChosen && mark.match == currentMatch ? currentMatchColour
                                                                      : matchColour,
                            wxNullColour});
    }
  }
  if (hasSelection && !(selectionAnchor == selectionEnd)) {
    const TextPoint from = std::min(selectionAnchor, selectionEnd);
    const TextPoint to = std::max(selectionAnchor, selectionEnd);
    if (index >= from.row && index <= to.row) {
      const std::size_t start = index == from.row ? from.place : 0;
      const std::size_t end = index == to.row ? to.place : rowText(index).size() + 1;
      highlights.push_back({start, end, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT),
                            wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)});
    }
  }
  const int screen = GetClientSize().GetHeight();
  layout.draw(dc, borders, y, -y, screen - y, fonts, highlights);
}

void ksMessageView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (rows.empty()) return;
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int screen = GetClientSize().GetHeight();
  bool missing = false;
  for (std::size_t row = anchorRow; row < rows.size(); ++row) {
    const int y = rowScreenY(row);
    if (y >= screen) break;
    if (!rows[row].layout || rows[row].layout->width() != contentWidth()) {
      missing = true;
      continue;
    }
    drawRow(dc, row, y);
  }
  if (missing) scheduleSlice();
}

std::vector<wxRect> ksMessageView::marksOnScreen() {
  std::vector<wxRect> current;
  std::vector<wxRect> others;
  const int screen = GetClientSize().GetHeight();
  for (std::size_t row = anchorRow; row < rows.size(); ++row) {
    const int y = rowScreenY(row);
    if (y >= screen) break;
    if (!rows[row].layout || finder.count() == 0) continue;
    for (const Mark& mark : marksOf(row)) {
      for (const wxRect& box : rows[row].layout->boxesOf(mark.start, mark.end)) {
        const wxRect shown(box.x + borders, box.y + y, box.width, box.height);
        if (shown.GetBottom() < 0 || shown.y >= screen) continue;
        (matchChosen && mark.match == currentMatch ? current : others).push_back(shown);
      }
    }
  }
  current.insert(current.end(), others.begin(), others.end());
  return current;
}

// --- Finding ----------------------------------------------------------------

std::size_t ksMessageView::findText(const wxString& what) {
  clearSelection();
  // What is not made or indexed yet is, now: the count is wanted at once.
  makeRows(Clock::time_point::max());
  indexSlice(Clock::time_point::max());
  updateScrollBar();
  finder.find(what);
  currentMatch = 0;
  matchChosen = false;
  forgetMarks();
  Refresh();
  return finder.count();
}

void ksMessageView::showMatch(std::size_t index) {
  if (index >= finder.count()) return;
  currentMatch = index;
  matchChosen = true;
  forgetMarks();
  const std::size_t row = finder.match(index).row;
  if (!rowReady(row)) layOutRow(row);
  int markY = 0;
  int markHeight = lineHeight;
  for (const Mark& mark : marksOf(row)) {
    if (mark.match != index) continue;
    const std::vector<wxRect> boxes = rows[row].layout->boxesOf(mark.start, mark.end);
    if (!boxes.empty()) {
      markY = boxes.front().y;
      markHeight = boxes.front().height;
    }
    break;
  }
  const int screen = GetClientSize().GetHeight();
  const int y = rowScreenY(row) + markY;
  // A match already in view stays where it is; another comes to the upper
  // third, with the lines before it for context.
  if (!(y >= 0 && y + markHeight <= screen)) {
    anchorAt(row, markY - screen / 3);
    keepInRange();
    updateScrollBar();
    scheduleSlice();
  }
  Refresh();
}

void ksMessageView::clearFind() {
  clearSelection();
  finder.forgetMatches();
  matchChosen = false;
  forgetMarks();
  Refresh();
}

// --- Selection and copying --------------------------------------------------

RowLayout& ksMessageView::laidOut(std::size_t row) {
  if (!rowReady(row)) layOutRow(row);
  return *rows[row].layout;
}



wxString ksMessageView::linkAt(const wxPoint& point) {
  if (rows.empty()) return {};
  const std::size_t row = rowAtY(point.y);
  const RowLayout& layout = laidOut(row);
  const int link = layout.linkAt(wxPoint(point.x - borders, point.y - rowScreenY(row)));
  return link < 0 ? wxString() : wxString(layout.text().links[static_cast<std::size_t>(link)]);
}

ksMessageView::TextPoint ksMessageView::textPointAt(const wxPoint& point) {
  if (rows.empty()) return {};
  if (point.y < 0 && anchorRow == 0 && scrollPosition() <= 0) return {0, 0};
  const std::size_t row = rowAtY(std::max(0, point.y));
  const RowLayout& layout = laidOut(row);
  return {row, layout.placeAt(wxPoint(point.x - borders, point.y - rowScreenY(row)))};
}

wxString ksMessageView::SelectionToText() const {
  if (!hasSelection || selectionAnchor == selectionEnd) return {};
  const TextPoint from = std::min(selectionAnchor, selectionEnd);
  const TextPoint to = std::max(selectionAnchor, selectionEnd);
  std::wstring text;
  for (std::size_t row = from.row; row <= to.row; ++row) {
    const std::wstring shown = rowText(row);
    const std::size_t start = row == from.row ? std::min(from.place, shown.size()) : 0;
    const std::size_t end = row == to.row ? std::min(to.place, shown.size()) : shown.size();
    if (row > from.row) {
      if (rows[row].block != rows[row - 1].block) {
        text += L"\n\n";
      } else if (rows[row].join == BBS::Coe::MarkupPiece::Join::lineBreak) {
        text += L'\n';
      } else if (rows[row].join == BBS::Coe::MarkupPiece::Join::space) {
        text += L' ';
      }
    }
    if (end > start) text.append(shown, start, end - start);
  }
  // Blank lines where the selection began or ended between messages are no
  // part of it.
  const std::size_t first = text.find_first_not_of(L'\n');
  const std::size_t last = text.find_last_not_of(L'\n');
  if (first == std::wstring::npos) return {};
  return wxString(text.substr(first, last + 1 - first));
}

wxString ksMessageView::ToText() const {
  ksMessageView& self = const_cast<ksMessageView&>(*this);
  self.makeRows(Clock::time_point::max());
  self.updateScrollBar();
  if (rows.empty()) return {};
  const bool had = hasSelection;
  const TextPoint anchor = selectionAnchor;
  const TextPoint end = selectionEnd;
  self.hasSelection = true;
  self.selectionAnchor = {0, 0};
  self.selectionEnd = {rows.size() - 1, rowText(rows.size() - 1).size()};
  wxString text = SelectionToText();
  self.hasSelection = had;
  self.selectionAnchor = anchor;
  self.selectionEnd = end;
  return text;
}

bool ksMessageView::copySelectionToClipboard() {
  const wxString text = SelectionToText();
  if (text.empty()) return false;
  // Selecting with the mouse switched the clipboard to the primary
  // selection and left it there.
  wxTheClipboard->UsePrimarySelection(false);
  if (!wxTheClipboard->Open()) return false;
  wxTheClipboard->SetData(new wxTextDataObject(text));  // the clipboard owns it
  wxTheClipboard->Close();
  return true;
}

void ksMessageView::selectAll() {
  // Everything is every row, those not made yet too.
  makeRows(Clock::time_point::max());
  updateScrollBar();
  if (rows.empty()) return;
  hasSelection = true;
  selectionAnchor = {0, 0};
  selectionEnd = {rows.size() - 1, rowText(rows.size() - 1).size()};
  Refresh();
}

void ksMessageView::clearSelection() {
  if (!hasSelection) return;
  hasSelection = false;
  Refresh();
}

// --- Input ------------------------------------------------------------------

void ksMessageView::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() != wxVERTICAL) return;
  const int page = std::max(lineHeight, GetClientSize().GetHeight() - lineHeight);
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_TOP) {
    setScrollPosition(0);
  } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
    setScrollPosition(maxScroll());
  } else if (type == wxEVT_SCROLLWIN_LINEUP) {
    anchorAt(anchorRow, anchorOffset - lineHeight);
  } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
    anchorAt(anchorRow, anchorOffset + lineHeight);
  } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
    anchorAt(anchorRow, anchorOffset - page);
  } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
    anchorAt(anchorRow, anchorOffset + page);
  } else {
    setScrollPosition(event.GetPosition());
  }
  keepInRange();
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

void ksMessageView::OnMouseWheel(wxMouseEvent& event) {
  const int delta = std::max(1, event.GetWheelDelta());
  const int lines = std::max(1, event.GetLinesPerAction());
  scrollBy(-static_cast<std::int64_t>(event.GetWheelRotation()) * lines * lineHeight / delta);
}

void ksMessageView::OnKeyDown(wxKeyEvent& event) {
  const int page = std::max(lineHeight, GetClientSize().GetHeight() - lineHeight);
  const int modifiers = event.GetModifiers();
  switch (event.GetKeyCode()) {
    case WXK_UP:
      scrollBy(-lineHeight);
      return;
    case WXK_DOWN:
      scrollBy(lineHeight);
      return;
    case WXK_PAGEUP:
      if (modifiers != wxMOD_NONE) break;
      scrollBy(-page);
      return;
    case WXK_PAGEDOWN:
      if (modifiers != wxMOD_NONE) break;
      scrollBy(page);
      return;
    case WXK_HOME:
      setScrollPosition(0);
      scrollBy(0);
      updateScrollBar();
      scheduleSlice();
      Refresh();
      return;
    case WXK_END:
      setScrollPosition(maxScroll());
      updateScrollBar();
      scheduleSlice();
      Refresh();
      return;
    case 'C':
      if (modifiers == wxMOD_CONTROL && copySelectionToClipboard()) return;
      break;
    case 'A':
      if (modifiers == wxMOD_CONTROL) {
        selectAll();
        return;
      }
      break;
    default:
      break;
  }
  event.Skip();
}

void ksMessageView::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  pressPoint = event.GetPosition();
  selectionAnchor = selectionEnd = textPointAt(pressPoint);
  hasSelection = true;
  selecting = true;
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void ksMessageView::OnMotion(wxMouseEvent& event) {
  event.Skip();
  const wxPoint point = event.GetPosition();
  if (selecting && event.LeftIsDown()) {
    // Dragging past an edge scrolls that way.
    const int screen = GetClientSize().GetHeight();
    if (point.y < 0) scrollBy(point.y);
    if (point.y > screen) scrollBy(point.y - screen);
    selectionEnd = textPointAt(wxPoint(point.x, std::clamp(point.y, 0, std::max(0, screen - 1))));
    Refresh();
    return;
  }
  hoverAt(point);
}

void ksMessageView::OnLeftUp(wxMouseEvent& event) {
  if (HasCapture()) ReleaseMouse();
  if (!selecting) return;
  selecting = false;
  const wxPoint point = event.GetPosition();
  const bool moved = std::abs(point.x - pressPoint.x) > 2 || std::abs(point.y - pressPoint.y) > 2;
  if (moved && !(selectionAnchor == selectionEnd)) return;
  clearSelection();
  const wxString target = linkAt(point);
  if (target.empty()) return;
  wxHtmlLinkInfo link(target);
  link.SetEvent(&event);
  wxHtmlLinkEvent linkEvent(GetId(), link);
  linkEvent.SetEventObject(this);
  HandleWindowEvent(linkEvent);
}

void ksMessageView::OnCaptureLost(wxMouseCaptureLostEvent&) { selecting = false; }

void ksMessageView::hoverAt(const wxPoint& point) {
  const wxString link = linkAt(point);
  if (link == hoveredLink) return;
  hoveredLink = link;
  SetCursor(link.empty() ? wxNullCursor : wxCursor(wxCURSOR_HAND));
  if (onHoveredLinkChanged) onHoveredLinkChanged(*this, link, ClientToScreen(point));
}

void ksMessageView::OnLeave(wxMouseEvent& event) {
  event.Skip();
  if (hoveredLink.empty()) return;
  hoveredLink.clear();
  SetCursor(wxNullCursor);
  if (onHoveredLinkChanged)
    onHoveredLinkChanged(*this, wxString(), ClientToScreen(event.GetPosition()));
}
