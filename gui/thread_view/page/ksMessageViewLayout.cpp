#include "gui/thread_view/page/ksMessageView.h"

#include <algorithm>
#include <cmath>

#include "bbs/coe/RichText.h"
#include "bbs/text/Utf8.h"
#include "gui/thread_view/page/ksMessageViewRow.h"

namespace {

using Clock = MessageViewClock;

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
  const TextPoint from = selection.from();
  const TextPoint to = selection.to();
  for (std::size_t row = 0; row < rows.size() && laidOutCount > keptRows / 2; ++row) {
    if (row >= first && row <= last) {
      row = last;
      continue;
    }
    if (!rows[row].layout) continue;
    // The ends of a selection stay, for the selection's sake.
    if (selection.held() && (row == from.row || row == to.row)) continue;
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
  return layoutPending() || finds.index().indexedRows() < rows.size() || pendingNext < pending.size() ||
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
  if (finds.index().indexedRows() >= rows.size()) return;
  std::size_t indexed = 0;
  while (finds.index().indexedRows() < rows.size()) {
    if (indexed++ % 16 == 15 && Clock::now() >= until) break;
    finds.index().appendRow(rowText(finds.index().indexedRows()));
  }
  // Rows added after a find are searched as they are indexed.
  if (finds.index().active()) {
    const std::size_t before = finds.index().count();
    finds.index().findInNewRows();
    if (finds.index().count() != before) {
      finds.matchesChanged();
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
  sliceScheduled = nextRowToLayOut(row) || finds.index().indexedRows() < rows.size() ||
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
