#include "gui/thread_view/page/ksMessageView.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "bbs/text/TextFold.h"
#include "config/SettingsInEffect.h"
#include "gui/thread_view/page/LaidOutRow.h"
#include "gui/thread_view/page/MessageText.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t none = static_cast<std::size_t>(-1);

// Around the screen, rows laid out ahead of the reader: a screen above and
// two below, where reading goes.
constexpr double marginAbove = 1.0;
constexpr double marginBelow = 2.0;
// Rows laid out beyond which those far from the screen give their cells
// back, and how far "far" is, in screens.
constexpr std::size_t keptRows = 300;
constexpr double keptScreens = 4.0;
// Re-estimating every row is worth it once laid-out rows say the estimates
// are off by more than this.
constexpr double recalibrateBy = 0.03;

const wxColour matchColour(255, 235, 90);
const wxColour currentMatchColour(255, 150, 50);

const wchar_t* const excerptHead = L"<html><body>\n";
const wchar_t* const excerptTail = L"</body></html>\n";

// The text of a word cell from character from to to, measured in the
// device context's font.
int extentOf(wxDC& dc, const wxString& word, std::size_t from, std::size_t to) {
  if (to <= from) return 0;
  wxCoord width = 0;
  wxCoord height = 0;
  dc.GetTextExtent(word.Mid(from, to - from), &width, &height);
  return width;
}

}  // namespace

struct ksMessageView::Row {
  std::wstring markup;
  std::size_t block = 0;
  BBS::Coe::MarkupPiece::Join join = BBS::Coe::MarkupPiece::Join::none;
  int breaks = 0;
  double units = 0;
  bool exact = false;  // its height is its laid-out height
  int estimate = 0;    // the raw estimate its exact height is compared with
  std::unique_ptr<LaidOutRow> layout;
  std::uint64_t used = 0;
  mutable std::wstring text;
  mutable bool textReady = false;
  // The marks of the find, relative to the row, with the match each shows.
  std::vector<std::pair<wxRect, std::size_t>> marks;
  std::uint64_t marksVersion = 0;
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
  rows.clear();
  blocks.clear();
  blockOfAnchor.clear();
  blockOfMessage.clear();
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
  ++marksVersion;
  selecting = false;
  hasSelection = false;
  hoveredLink.clear();
}

void ksMessageView::addBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  std::size_t pieces = 0;
  for (const BBS::Coe::PageBlock& block : newBlocks) pieces += std::max<std::size_t>(1, block.pieces.size());
  rows.reserve(rows.size() + pieces);
  blocks.reserve(blocks.size() + newBlocks.size());
  for (BBS::Coe::PageBlock& pageBlock : newBlocks) {
    Block block{std::move(pageBlock.anchor), pageBlock.message, pageBlock.isMessage, rows.size(),
                0};
    if (pageBlock.pieces.empty()) pageBlock.pieces = BBS::Coe::cutMarkup(pageBlock.markup, maxRowCharacters);
    for (BBS::Coe::MarkupPiece& piece : pageBlock.pieces) {
      Row row;
      row.markup = std::move(piece.markup);
      row.join = piece.join;
      row.block = blocks.size();
      row.breaks = piece.lineBreaks;
      row.units = static_cast<double>(piece.textUnits);
      row.estimate = estimateOf(row);
      heights.append(static_cast<int>(std::lround(row.estimate * calibration)));
      rows.push_back(std::move(row));
      ++block.rowCount;
    }
    if (block.isMessage) {
      if (blockOfMessage.size() <= block.message) blockOfMessage.resize(block.message + 1, none);
      blockOfMessage[block.message] = blocks.size();
    } else if (!block.anchor.empty()) {
      blockOfAnchor.emplace(block.anchor, blocks.size());
    }
    blocks.push_back(std::move(block));
  }
}

void ksMessageView::showPage(const wxString& page) {
  showBlocks(BBS::Coe::splitPage(page, maxRowCharacters));
}

std::size_t ksMessageView::blockOf(const wxString& anchor) const {
  unsigned long number = 0;
  if (anchor.ToULong(&number) && anchor.find_first_not_of("0123456789") == wxString::npos) {
    return number < blockOfMessage.size() ? blockOfMessage[number] : none;
  }
  const auto found = blockOfAnchor.find(anchor.ToStdWstring());
  return found == blockOfAnchor.end() ? none : found->second;
}

void ksMessageView::showBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  resetRows();
  addBlocks(std::move(newBlocks));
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
      !rows.empty() && rows[anchorRow].block < blocks.size() &&
      blocks[rows[anchorRow].block].firstRow == anchorRow;
  showPage(page);
  if (!anchor.empty() && scrollToMessage(anchor)) return;
  if (topMessage == 0) return;
  if (scrollToMessage(wxString::Format("%zu", topMessage)) && withinFirstRow) {
    anchorAt(anchorRow, offset);
    keepInRange();
    updateScrollBar();
  }
}

void ksMessageView::appendBlocks(std::vector<BBS::Coe::PageBlock> newBlocks) {
  const bool indexWhole = finder.indexedRows() == rows.size();
  const std::size_t firstNew = rows.size();
  addBlocks(std::move(newBlocks));
  if (indexWhole) {
    for (std::size_t row = firstNew; row < rows.size(); ++row) finder.appendRow(rowText(row));
    if (finder.active()) finder.findInNewRows();
  }
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

void ksMessageView::appendPage(const wxString& page) {
  std::size_t last = 0;
  for (const Block& block : blocks) last = std::max(last, block.message);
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
    const std::size_t found = number < blockOfMessage.size() ? blockOfMessage[number] : none;
    if (found == none) continue;
    const Block& block = blocks[found];
    for (std::size_t row = block.firstRow; row < block.firstRow + block.rowCount; ++row) {
      messages += wxString(rows[row].markup);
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
  if (chosen) {
    parser.SetStandardFonts(display.threadFontSize > 0 ? display.threadFontSize : -1,
                            display.threadFontFace, wxString());
  } else {
    parser.SetFonts(wxString(), wxString(), nullptr);
  }
  readersFont = chosen;
  if (rows.empty()) return;
  // Every row is parsed again in the new font; the row at the top stays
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
  wxMemoryDC dc;
  parser.SetDC(&dc);
  const std::unique_ptr<wxHtmlContainerCell> sample(static_cast<wxHtmlContainerCell*>(
      parser.Parse(L"x<br>x<br>\x3042\x3042\x3042\x3042\x3042\x3042\x3042\x3042\x3042\x3042")));
  sample->Layout(1 << 20);
  lineHeight = std::max(1, sample->GetHeight() / 3);
  unitWidth = std::max(1.0, sample->GetMaxTotalWidth() / 20.0);
}

int ksMessageView::estimateOf(const Row& row) const {
  const double width = std::max(1, contentWidth());
  const double lines = row.breaks + row.units * unitWidth / width;
  return std::max(1, static_cast<int>(std::lround(std::max(1.0, lines) * lineHeight)));
}

void ksMessageView::reestimate() {
  exactSum = 0;
  estimatedSum = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    row.estimate = estimateOf(row);
    if (row.exact && row.layout) {
      exactSum += row.layout->height();
      estimatedSum += row.estimate;
    }
  }
  if (estimatedSum > 0) calibration = exactSum / estimatedSum;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (!row.exact) heights.set(i, static_cast<int>(std::lround(row.estimate * calibration)));
  }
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

std::int64_t ksMessageView::virtualHeight() const { return heights.total() + 2 * borders; }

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
  anchorAt(blocks[found].firstRow, 0);
  keepInRange();
  updateScrollBar();
  scheduleSlice();
  Refresh();
  return true;
}

int ksMessageView::messageAtTop() const {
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

const std::wstring& ksMessageView::rowText(std::size_t row) const {
  const Row& r = rows[row];
  if (!r.textReady) {
    r.text = shownText(r.markup);
    r.textReady = true;
  }
  return r.text;
}

void ksMessageView::layOutRow(std::size_t index) {
  Row& row = rows[index];
  const int width = contentWidth();
  if (!row.layout) {
    wxMemoryDC dc;
    parser.SetDC(&dc);
    std::unique_ptr<wxHtmlContainerCell> root(
        static_cast<wxHtmlContainerCell*>(parser.Parse(wxString(row.markup))));
    parser.SetDC(nullptr);
    row.layout = std::make_unique<LaidOutRow>(std::move(root), rowText(index));
    ++laidOutCount;
    ++parseCount;
  }
  row.layout->layOut(width);
  row.used = ++useClock;
  // Measured again when drawn.
  row.marks.clear();
  row.marksVersion = 0;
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
  row.marks.clear();
  row.marksVersion = 0;
  if (!hasSelection || index < std::min(selectionAnchor, selectionEnd).row ||
      index > std::max(selectionAnchor, selectionEnd).row) {
    row.text.clear();
    row.text.shrink_to_fit();
    row.textReady = false;
  }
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
    rows[row].marks.clear();
    rows[row].marksVersion = 0;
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
  return layoutPending() || finder.indexedRows() < rows.size();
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
  bool changed = false;
  std::size_t row = 0;
  while (Clock::now() < until && nextRowToLayOut(row)) {
    const std::int64_t before = scrollPosition();
    layOutRow(row);
    changed = true;
    // A row above the place changes where the place is, not what shows.
    (void)before;
    anchorAt(anchorRow, anchorOffset);
  }
  if (changed) {
    if (estimatedSum > 0 && std::abs(exactSum / estimatedSum - calibration) > recalibrateBy * calibration)
      reestimate();
    keepInRange();
    dropFarRows();
    updateScrollBar();
    Refresh();
  }
  // The find's index is made while nothing on screen waits.
  if (Clock::now() < until && !nextRowToLayOut(row)) indexSlice(until);
}

void ksMessageView::indexSlice(Clock::time_point until) {
  while (finder.indexedRows() < rows.size() && Clock::now() < until) {
    const std::size_t row = finder.indexedRows();
    if (rows[row].textReady) {
      finder.appendRow(rows[row].text);
    } else {
      finder.appendRow(shownText(rows[row].markup));
    }
  }
}

void ksMessageView::scheduleSlice() { sliceScheduled = true; }

void ksMessageView::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (!sliceScheduled || !IsShownOnScreen()) return;
  layOutSlice();
  std::size_t row = 0;
  sliceScheduled = nextRowToLayOut(row) || finder.indexedRows() < rows.size();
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

void ksMessageView::applyFontsUpTo(wxDC& dc, const wxHtmlCell* stop, const LaidOutRow& row) const {
  wxHtmlRenderingInfo info;
  std::vector<const wxHtmlCell*> stack{row.root().GetFirstChild()};
  while (!stack.empty()) {
    const wxHtmlCell* cell = stack.back();
    if (cell == nullptr) {
      stack.pop_back();
      continue;
    }
    if (cell == stop) return;
    stack.back() = cell->GetNext();
    if (const wxHtmlCell* child = cell->GetFirstChild()) {
      stack.push_back(child);
    } else if (dynamic_cast<const wxHtmlFontCell*>(cell) != nullptr) {
      const_cast<wxHtmlCell*>(cell)->DrawInvisible(dc, 0, 0, info);
    }
  }
}

void ksMessageView::prepareMarks(wxDC& dc, std::size_t index) {
  Row& row = rows[index];
  if (row.marksVersion == marksVersion) return;
  row.marksVersion = marksVersion;
  row.marks.clear();
  const auto [first, last] = finder.matchesOf(index);
  if (first == last) return;
  // Where the matches, found in the folded text, stand in the row's text.
  std::vector<std::size_t> origins;
  BBS::TextFold::fold(rowText(index), origins);
  const LaidOutRow& layout = *row.layout;
  const wxFont font = dc.GetFont();
  for (std::size_t m = first; m < last; ++m) {
    const ThreadFind::Match& match = finder.match(m);
    const std::size_t start = origins[std::min<std::size_t>(match.start, origins.size() - 1)];
    const std::size_t end = origins[std::min<std::size_t>(match.end, origins.size() - 1)];
    for (const LaidOutRow::WordPart& part : layout.partsOf(start, end)) {
      const wxString& word = LaidOutRow::wordOf(*part.cell);
      const wxPoint at = part.cell->GetAbsPos();
      int x = at.x;
      int width = part.cell->GetWidth();
      if (part.from > 0 || part.to < word.length()) {
        applyFontsUpTo(dc, part.cell, layout);
        x += extentOf(dc, word, 0, part.from);
        width = extentOf(dc, word, part.from, part.to);
      }
      row.marks.push_back({wxRect(x, at.y, width, part.cell->GetHeight()), m});
    }
  }
  dc.SetFont(font);
}

void ksMessageView::forgetMarks() { ++marksVersion; }

void ksMessageView::drawRow(wxDC& dc, std::size_t index, int y, wxHtmlRenderingInfo& info) {
  Row& row = rows[index];
  LaidOutRow& layout = *row.layout;
  if (finder.count() > 0) {
    prepareMarks(dc, index);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const auto& [rect, match] : row.marks) {
      dc.SetBrush(wxBrush(matchChosen && match == currentMatch ? currentMatchColour : matchColour));
      dc.DrawRectangle(rect.x + borders, rect.y + y, rect.width, rect.height);
    }
  }
  wxHtmlSelection selection;
  info.SetSelection(nullptr);
  info.GetState().SetSelectionState(wxHTML_SEL_OUT);
  if (hasSelection && !(selectionAnchor == selectionEnd)) {
    const TextPoint from = std::min(selectionAnchor, selectionEnd);
    const TextPoint to = std::max(selectionAnchor, selectionEnd);
    if (index >= from.row && index <= to.row) {
      const std::size_t start = index == from.row ? from.place : 0;
      const std::size_t end = index == to.row ? to.place : rowText(index).size() + 1;
      const std::vector<LaidOutRow::WordPart> parts = layout.partsOf(start, end);
      if (!parts.empty()) {
        selection.Set(parts.front().cell, parts.back().cell);
        selection.SetFromCharacterPos(static_cast<wxCoord>(parts.front().from));
        selection.SetToCharacterPos(static_cast<wxCoord>(parts.back().to));
        info.SetSelection(&selection);
      }
    }
  }
  layout.root().Draw(dc, borders, y, 0, GetClientSize().GetHeight(), info);
  info.SetSelection(nullptr);
}

void ksMessageView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (rows.empty()) return;
  dc.SetMapMode(wxMM_TEXT);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetLayoutDirection(GetLayoutDirection());
  wxDefaultHtmlRenderingStyle style(this);
  wxHtmlRenderingInfo info;
  info.SetStyle(&style);
  const int screen = GetClientSize().GetHeight();
  bool missing = false;
  for (std::size_t row = anchorRow; row < rows.size(); ++row) {
    const int y = rowScreenY(row);
    if (y >= screen) break;
    if (!rows[row].layout || rows[row].layout->width() != contentWidth()) {
      missing = true;
      continue;
    }
    drawRow(dc, row, y, info);
  }
  if (missing) scheduleSlice();
}

std::vector<wxRect> ksMessageView::marksOnScreen() {
  std::vector<wxRect> current;
  std::vector<wxRect> others;
  wxClientDC dc(this);
  const int screen = GetClientSize().GetHeight();
  for (std::size_t row = anchorRow; row < rows.size(); ++row) {
    const int y = rowScreenY(row);
    if (y >= screen) break;
    if (!rows[row].layout || finder.count() == 0) continue;
    prepareMarks(dc, row);
    for (const auto& [rect, match] : rows[row].marks) {
      const wxRect shown(rect.x + borders, rect.y + y, rect.width, rect.height);
      if (shown.GetBottom() < 0) continue;
      (matchChosen && match == currentMatch ? current : others).push_back(shown);
    }
  }
  current.insert(current.end(), others.begin(), others.end());
  return current;
}

// --- Finding ----------------------------------------------------------------

std::size_t ksMessageView::findText(const wxString& what) {
  clearSelection();
  // What is not indexed yet is, now: the count is wanted at once.
  indexSlice(Clock::time_point::max());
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
  wxClientDC dc(this);
  prepareMarks(dc, row);
  int markY = 0;
  int markHeight = lineHeight;
  for (const auto& [rect, match] : rows[row].marks) {
    if (match == index) {
      markY = rect.y;
      markHeight = rect.height;
      break;
    }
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

LaidOutRow& ksMessageView::laidOut(std::size_t row) {
  if (!rowReady(row)) layOutRow(row);
  return *rows[row].layout;
}

bool ksMessageView::hitCell(const wxPoint& point, CellHit& hit) {
  if (rows.empty()) return false;
  const std::size_t row = rowAtY(point.y);
  LaidOutRow& layout = laidOut(row);
  const int y = point.y - rowScreenY(row);
  const int x = point.x - borders;
  wxHtmlCell* cell = layout.root().FindCellByPos(x, y);
  if (cell == nullptr) return false;
  const wxPoint at = cell->GetAbsPos();
  hit = {row, cell, wxPoint(x - at.x, y - at.y)};
  return true;
}

wxString ksMessageView::linkAt(const wxPoint& point) {
  CellHit hit{};
  if (!hitCell(point, hit)) return {};
  const wxHtmlLinkInfo* link = hit.cell->GetLink(hit.inCell.x, hit.inCell.y);
  return link != nullptr ? link->GetHref() : wxString();
}

ksMessageView::TextPoint ksMessageView::textPointAt(const wxPoint& point) {
  if (rows.empty()) return {};
  if (point.y < 0 && anchorRow == 0 && scrollPosition() <= 0) return {0, 0};
  const std::size_t row = rowAtY(std::max(0, point.y));
  LaidOutRow& layout = laidOut(row);
  const int y = point.y - rowScreenY(row);
  const int x = point.x - borders;
  if (y >= layout.height()) return {row, rowText(row).size()};
  const wxHtmlCell* cell = layout.root().FindCellByPos(x, y, wxHTML_FIND_NEAREST_BEFORE);
  if (cell == nullptr) {
    cell = layout.root().FindCellByPos(x, y, wxHTML_FIND_NEAREST_AFTER);
    if (cell == nullptr) return {row, 0};
    return {row, layout.textPlace(cell, 0)};
  }
  const auto* word = dynamic_cast<const wxHtmlWordCell*>(cell);
  if (word == nullptr) return {row, layout.textPlace(cell, 0)};
  const wxString& text = LaidOutRow::wordOf(*word);
  const int inCell = x - cell->GetAbsPos().x;
  const int top = cell->GetAbsPos().y;
  // A point below the word's line (the nearest cell before it) takes the
  // whole word.
  std::size_t index = text.length();
  if (y < top + cell->GetHeight() && inCell < cell->GetWidth()) {
    wxClientDC dc(this);
    applyFontsUpTo(dc, cell, layout);
    // The first character whose middle lies right of the point.
    std::size_t low = 0;
    std::size_t high = text.length();
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      const int left = extentOf(dc, text, 0, middle);
      const int right = extentOf(dc, text, 0, middle + 1);
      if ((left + right) / 2 < inCell) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    index = low;
  }
  return {row, layout.textPlace(cell, index)};
}

wxString ksMessageView::SelectionToText() const {
  if (!hasSelection || selectionAnchor == selectionEnd) return {};
  const TextPoint from = std::min(selectionAnchor, selectionEnd);
  const TextPoint to = std::max(selectionAnchor, selectionEnd);
  std::wstring text;
  for (std::size_t row = from.row; row <= to.row; ++row) {
    const std::wstring& shown = rowText(row);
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
    if (!rows[row].layout && !(row == from.row || row == to.row)) {
      rows[row].text.clear();
      rows[row].textReady = false;
    }
  }
  // Blank lines where the selection began or ended between messages are no
  // part of it.
  const std::size_t first = text.find_first_not_of(L'\n');
  const std::size_t last = text.find_last_not_of(L'\n');
  if (first == std::wstring::npos) return {};
  return wxString(text.substr(first, last + 1 - first));
}

wxString ksMessageView::ToText() const {
  if (rows.empty()) return {};
  ksMessageView& self = const_cast<ksMessageView&>(*this);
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
  CellHit hit{};
  if (!hitCell(point, hit)) return;
  const wxHtmlLinkInfo* target = hit.cell->GetLink(hit.inCell.x, hit.inCell.y);
  if (target == nullptr) return;
  wxHtmlLinkInfo link(*target);
  link.SetEvent(&event);
  link.SetHtmlCell(hit.cell);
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
