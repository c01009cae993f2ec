#pragma once
// The view of a thread tab that lays out only what the reader can see. The
// page the translator made is taken apart into blocks (the title, each
// message, the new-message line; see BBS::Coe::PageBlocks), a block too long
// for one slice into pieces (BBS::Coe::MarkupPieces): the rows of the view.
// Each row is read (BBS::Coe::RichText) and laid out on its own (RowLayout),
// when it comes on screen or near it, on the GUI thread in slices of a few
// milliseconds while the events wait; a row not laid out yet has a height
// estimated from its text, corrected as rows are laid out. A page given
// whole becomes rows in slices too, the top first. The view keeps its place as a
// row and an offset in it, so scrolling to a message lands on it exactly
// whatever the rows above it measure. Rows far from the screen give their
// layouts back. Finding and copying work on the rows' text without laying
// them out (see ThreadFind); marks and the selection are drawn on the rows
// on screen.
//
// Like the HTML view it replaces, it loads nothing a page names and follows
// no link itself: a click sends the toolkit's link event, and the window
// decides what becomes of it.

#include <wx/string.h>
#include <wx/window.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bbs/address/ThreadAddress.h"
#include "bbs/coe/MarkupPieces.h"
#include "bbs/coe/PageBlocks.h"
#include "gui/thread_view/page/RowFonts.h"
#include "gui/thread_view/page/RowHeights.h"
#include "gui/thread_view/page/TextSelection.h"
#include "gui/thread_view/page/FindMarks.h"

class RowLayout;
class wxDC;

class ksMessageView : public wxWindow {
 public:
  // How long one slice of laying out may take before the events waiting
  // are handled; a row takes at most a few milliseconds more.
  static constexpr int sliceMs = 12;
  // The longest row, in characters of markup: a block longer than this is
  // laid out in pieces, each starting on a line of its own. A row this long
  // takes a millisecond or two to lay out, and few messages are longer.
  static constexpr std::size_t maxRowCharacters = BBS::Coe::viewPieceCharacters;

  ksMessageView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style, const wxString& name);
  ~ksMessageView() override;

  // Shows page at its top, in place of anything shown. Nothing is laid out
  // yet: the rows on screen are, in the slices that follow. Taking the page
  // apart grows with the page; for a long one a worker should do it
  // (splitPage with maxRowCharacters) and hand showBlocks the blocks.
  void showPage(const wxString& page);
  // The same with the page already taken apart; the work left here grows
  // with the number of rows only.
  void showBlocks(std::vector<BBS::Coe::PageBlock> blocks);
  // Shows page in place of the one shown and scrolls to the link target
  // anchor, or, when anchor is empty or the page has none, to the message
  // that was at the top, at the same offset.
  void replacePage(const wxString& page, const wxString& anchor);
  // The same with the page already taken apart.
  void replaceBlocks(std::vector<BBS::Coe::PageBlock> blocks, const wxString& anchor);
  // Adds the blocks after the ones shown; the rows shown stay as they are,
  // laid out, and so do the place, the selection and the marks.
  void appendBlocks(std::vector<BBS::Coe::PageBlock> blocks);
  // The blocks of page after the last message shown.
  void appendPage(const wxString& page);

  // The markup of the messages numbered numbers, in that order, as a page of
  // their own (for a pop-up); empty when there is none of them.
  wxString messagesPage(const std::vector<std::size_t>& numbers) const;
  // The markup of every block given, in order, as a page of its own.
  wxString markup() const;

  // Makes and lays out every row at the current width, and gives the size
  // the rows take: their widest line and their height, with the borders.
  // For a view of a few messages (a pop-up), which is sized to its text.
  wxSize fitRows();

  // Lays the rows out again in the reader's thread font as it is in effect
  // (the toolkit's face and size where the reader chose none), the message
  // at the top staying there.
  void useReadersFont();
  // The space left and right of the rows, and above the first.
  void SetBorders(int pixels);

  // The target of the link at a point of the client area; empty when there
  // is none.
  wxString linkAt(const wxPoint& point);
  // The number of the message at a point of the client area: the last one
  // that starts at or above it; 0 above the first.
  std::size_t messageAt(const wxPoint& point) const;
  // Scrolls so that the block with the link target anchor ("12", "new")
  // starts at the top; false when the page has none.
  bool scrollToMessage(const wxString& anchor);
  // The number of the message at the top of the view; 0 above the first.
  int messageAtTop() const;

  // Finds what (case and width folded) in every message, marks the matches
  // on screen and returns how many there are (at most ThreadFind::
  // maxMatches; see findCapped); an empty what clears the marks.
  std::size_t findText(const wxString& what);
  // Makes match index the current one and scrolls it into view.
  void showMatch(std::size_t index);
  std::size_t matchCount() const { return finds.index().count(); }
  // Whether the last find had more matches than are marked.
  bool findCapped() const { return finds.index().capped(); }
  void clearFind();

  // The selected text: the lines of each message, a blank line between
  // messages.
  wxString SelectionToText() const;
  // Puts the selected text on the clipboard (not the X primary selection);
  // false when nothing is selected.
  bool copySelectionToClipboard();
  void selectAll();
  void clearSelection();
  // The text of every row, as copying the whole view would give it.
  wxString ToText() const;

  // What is known of the rows, for tests and measures.
  std::size_t rowCount() const;
  std::size_t laidOutRows() const;
  // How many times a row was parsed since the view was made.
  std::size_t parsedRows() const { return parseCount; }
  // Whether rows near the screen wait to be laid out.
  bool layoutPending() const;
  // Whether any work waits for the slices: rows near the screen, or rows
  // the find's index does not hold yet.
  bool busy() const;
  // Whether every row in the client area is laid out at the current width.
  bool screenLaidOut() const;
  std::int64_t virtualHeight() const;
  std::int64_t scrollPosition() const;
  // Scrolls by pixels (positive: down), as the scroll bar's line and page
  // steps do.
  void scrollBy(std::int64_t pixels);
  // Where the marks on screen are, in client coordinates; current marks
  // first when any is current.
  std::vector<wxRect> marksOnScreen();
  // The top of message number's first row in client coordinates; false when
  // it is not on screen.
  bool messageTop(std::size_t number, int& y) const;
  // The top of the block with the link target anchor within the whole
  // height; -1 when there is none among the rows made.
  std::int64_t topOf(const wxString& anchor) const;
  // The text of match index, as the row shows it; the match made current
  // by showMatch, or -1 when none is.
  wxString matchText(std::size_t index);
  int currentMatchIndex() const { return finds.currentIndex(); }

  // The thread the view shows; empty when it shows none it can fetch again.
  BBS::ThreadAddress thread;
  // When the reader last had the view in front, in milliseconds since 1970
  // (UTC); 0: never.
  std::int64_t lastViewed = 0;
  // A message to bring to the top once the view comes to the front; 0: none.
  int messageToShow = 0;

  // Called with the link target under the pointer each time it changes
  // (empty when the pointer leaves a link), with the pointer's place in
  // screen coordinates.
  std::function<void(ksMessageView& view, const wxString& target, const wxPoint& screenPoint)>
      onHoveredLinkChanged;
  // Called after the view took a page (marks are gone then).
  std::function<void(ksMessageView& view)> onPageSet;

 private:
  struct Row;
  struct Block {
    std::wstring anchor;
    std::size_t message;
    bool isMessage;
    std::size_t firstRow;
    std::size_t rowCount;
  };
  using TextPoint = TextSelection::Point;

  void resetRows();
  // The block that starts with link target anchor; none when there is none.
  std::size_t blockOf(const wxString& anchor) const;
  // Keeps blocks to be made into rows after those there are.
  void queueBlocks(std::vector<BBS::Coe::PageBlock> blocks);
  // Makes rows of the blocks kept until the time is up; false when none
  // were kept.
  bool makeRows(std::chrono::steady_clock::time_point until);
  void measureFont();
  int estimateOf(int lineBreaks, std::size_t textUnits, int contentWidth) const;
  int estimateOf(const Row& row, int contentWidth) const;
  // The estimated height of text of these measures.
  std::int64_t estimatedHeight(std::int64_t lineBreaks, std::size_t textUnits) const;
  // Makes every row's height an estimate again, row by row in the slices
  // (see estimateSlice).
  void reestimate();
  void estimateSlice(std::chrono::steady_clock::time_point until);

  int contentWidth() const;
  std::int64_t rowTop(std::size_t row) const;
  std::int64_t maxScroll() const;
  void setScrollPosition(std::int64_t position);
  void anchorAt(std::size_t row, std::int64_t offset);
  void keepInRange();
  void updateScrollBar();
  // The row that covers client y.
  std::size_t rowAtY(int y) const;
  int rowScreenY(std::size_t row) const;

  bool rowReady(std::size_t row) const;
  void layOutRow(std::size_t row);
  void dropRow(std::size_t row);
  void dropFarRows();
  // The next row that should be laid out; false when none waits.
  bool nextRowToLayOut(std::size_t& row) const;
  void layOutSlice();
  void scheduleSlice();
  void indexSlice(std::chrono::steady_clock::time_point until);
  // Frees some of what the pages shown before held.
  void retireSlice(std::chrono::steady_clock::time_point until);

  std::wstring rowText(std::size_t row) const;
  RowLayout& laidOut(std::size_t row);
  TextPoint textPointAt(const wxPoint& point);
  // The rows as the selection reads them.
  TextSelection::Rows selectionRows() const;

  // The find's marks in row, as places in its text.
  const std::vector<FindMarks::Mark>& marksOf(std::size_t row);
  void drawRow(wxDC& dc, std::size_t row, int y);

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void hoverAt(const wxPoint& point);

  RowFonts fonts;
  std::vector<Row> rows;
  std::vector<Block> blocks;
  // The block of each message number (none: no such message), and of each
  // other link target.
  std::vector<std::size_t> blockOfMessage;
  std::unordered_map<std::wstring, std::size_t> blockOfAnchor;
  RowHeights heights;
  // What pages shown before held, freed in the slices.
  std::vector<std::vector<Row>> retiredRows;
  std::vector<std::vector<Block>> retiredBlocks;
  std::vector<std::vector<BBS::Coe::PageBlock>> retiredPending;
  // Blocks given and not made into rows yet, from pendingNext on, and
  // their measures added up.
  std::vector<BBS::Coe::PageBlock> pending;
  std::size_t pendingNext = 0;
  std::int64_t pendingLineBreaks = 0;
  std::size_t pendingUnits = 0;
  // The rows before this one have their estimates at the current width and
  // calibration.
  std::size_t estimateCursor = 0;
  // The block scrolled to before it was made (none: no such block).
  std::size_t scrollTarget = static_cast<std::size_t>(-1);
  std::size_t laidOutCount = 0;
  std::size_t parseCount = 0;

  // Estimates: a line's height and the width of a half-width character,
  // and how far laid-out rows were from their estimates.
  int lineHeight = 16;
  double unitWidth = 7.0;
  double exactSum = 0;
  double estimatedSum = 0;
  double calibration = 1.0;

  int borders = 10;
  // The place: row anchorRow starts anchorOffset pixels above the client
  // area's top (below it when negative, as above the first row).
  std::size_t anchorRow = 0;
  std::int64_t anchorOffset = 0;

  bool sliceScheduled = false;

  FindMarks finds;

  TextSelection selection;
  wxPoint pressPoint;

  wxString hoveredLink;
  bool readersFont = false;
};
