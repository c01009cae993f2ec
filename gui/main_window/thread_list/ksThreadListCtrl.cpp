#include "gui/main_window/thread_list/ksThreadListCtrl.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>

#include "app/Translate.h"

namespace {

// The second column shows the count of messages the board's list gives.
const char* const columnTitles[] = {"タイトル", "レス数", "最新取得日時", "最終書き込み",
                                    "新着件数", "新着日時", "勢い"};
// The widest text each column but the title shows, for its width.
const char* const widestTexts[] = {
    "",       "00000", "0000/00/00 00:00", "0000/00/00(水) 00:00:00.00", "0000", "0000/00/00 00:00",
    "00000.0"};

// The title column takes what the others leave, at least this much while
// the others fit; in a narrow window it gives way down to the least, and
// then the others narrow down to their headers, so that every column stays
// on screen.
constexpr int minTitleWidth = 250;
constexpr int leastTitleWidth = 120;
constexpr int minimalTitleWidth = 40;
constexpr int columnPadding = 12;

}  // namespace

ksThreadListCtrl::ksThreadListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size)
    : wxListCtrl(parent, id, position, size, wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator,
                 "listCtrl") {
  for (const char* title : columnTitles) AppendColumn(tr(title));
  newMessagesAttr.SetFont(GetFont().Bold());
  readAttr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  fitColumns();
  Bind(wxEVT_LIST_COL_CLICK, &ksThreadListCtrl::OnColumnClick, this);
  Bind(wxEVT_SIZE, &ksThreadListCtrl::OnSize, this);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &ksThreadListCtrl::OnActivated, this);
  // The toolkit's own list draws its rows in a child window of its own,
  // which alone sees the clicks on them.
  // That child's class is private to the toolkit: it is found among the
  // children by its address.
  for (wxWindow* child : GetChildren()) {
    if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) rowArea = child;
  }
  rowArea->Bind(wxEVT_LEFT_DOWN, &ksThreadListCtrl::OnRowsClicked, this);
  rowArea->Bind(wxEVT_LEFT_DCLICK, &ksThreadListCtrl::OnRowsDoubleClicked, this);
}

void ksThreadListCtrl::OnRowsClicked(wxMouseEvent& event) {
  event.Skip();
  // A click with a modifier extends the selection; it opens nothing.
  if (event.HasAnyModifiers()) return;
  int flags = 0;
  const long row = HitTest(event.GetPosition(), flags);
  if (row < 0) return;
  // GTK may report the second press of a double click as a click too.
  const wxLongLong now = wxGetLocalTimeMillis();
  if (row == lastClickedRow &&
      now - lastClickedAt < wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)) {
    return;
  }
  lastClickedRow = row;
  lastClickedAt = now;
  open(row);
}

void ksThreadListCtrl::OnRowsDoubleClicked(wxMouseEvent& event) {
  event.Skip();
  activatedByMouse = true;
}

void ksThreadListCtrl::OnActivated(wxListEvent& event) {
  if (activatedByMouse) {
    activatedByMouse = false;
    return;
  }
  open(event.GetIndex());
}

void ksThreadListCtrl::open(long row) {
  if (onOpen && threadAt(row) != nullptr) onOpen(row);
}

void ksThreadListCtrl::fitColumns() {
  wxClientDC dc(this);
  naturalWidths.assign(BBS::ThreadRows::columnCount, 0);
  headerWidths.assign(BBS::ThreadRows::columnCount, 0);
  for (int column = 1; column < BBS::ThreadRows::columnCount; ++column) {
    dc.SetFont(GetFont());
    // A narrowed column still shows its header's text; the sort
    // indicator's room beside it is given up first.
    const int text = dc.GetTextExtent(tr(columnTitles[column])).x;
    const int header = text + columnPadding / 2;
    // Rows with new messages are bold, and wider.
    dc.SetFont(newMessagesAttr.GetFont());
    const int widest = dc.GetTextExtent(wxString::FromUTF8(widestTexts[column])).x;
    headerWidths[column] = header;
    naturalWidths[column] = std::max(text + 2 * columnPadding, widest + columnPadding);
  }
  fitTitleColumn();
}

void ksThreadListCtrl::fitTitleColumn() {
  if (naturalWidths.empty()) return;
  int others = 0;
  int slack = 0;
  for (int column = 1; column < BBS::ThreadRows::columnCount; ++column) {
    others += naturalWidths[column];
    slack += naturalWidths[column] - headerWidths[column];
  }
  // The vertical scroll bar's room is kept, so that no horizontal one
  // appears for a few pixels.
  const int room = GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
  const int title = room - others >= minTitleWidth ? room - others
                                                   : std::max(leastTitleWidth, room - others);
  // What the others must give up, shared by what each can give.
  const int excess = std::min(slack, std::max(0, others + title - room));
  // Past that, the title alone gives way again.
  const int narrowTitle = std::max(minimalTitleWidth, std::min(title, room - (others - excess)));
  int given = 0;
  for (int column = 1; column < BBS::ThreadRows::columnCount; ++column) {
    const int canGive = naturalWidths[column] - headerWidths[column];
    int gives = slack > 0 ? excess * canGive / slack : 0;
    if (column == BBS::ThreadRows::columnCount - 1) gives = std::min(canGive, excess - given);
    given += gives;
    SetColumnWidth(column, naturalWidths[column] - gives);
  }
  SetColumnWidth(0, narrowTitle);
}

void ksThreadListCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  fitTitleColumn();
}

void ksThreadListCtrl::setThreads(std::vector<ksGuiMgr::ThreadEntry> entries) {
  shown.setThreads(std::move(entries));
  showRows();
}

void ksThreadListCtrl::sortByColumn(int column) {
  // The fastest threads are what a reader looks for by momentum.
  const bool firstWay = column != BBS::ThreadRows::momentum;
  sortBy(column, shown.sortColumn() == column ? !shown.sortAscending() : firstWay);
}

void ksThreadListCtrl::sortBy(int column, bool ascending) {
  shown.sortBy(column, ascending);
  if (shown.sortColumn() >= 0) {
    ShowSortIndicator(shown.sortColumn(), ascending);
  } else {
    RemoveSortIndicator();
  }
  showRows();
}

void ksThreadListCtrl::setFilter(const wxString& text) {
  shown.setFilter(text);
  showRows();
}

void ksThreadListCtrl::updateThread(const BBS::ThreadAddress& thread,
                                    const std::function<void(ksGuiMgr::ThreadEntry&)>& change) {
  if (shown.update(thread, change)) Refresh();
}

void ksThreadListCtrl::moveToBoard(const BBS::BoardAddress& board) { shown.moveToBoard(board); }

void ksThreadListCtrl::showRows() {
  // The old selection names a row of the old order.
  if (GetSelectedItemCount() > 0) {
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
      SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
  }
  SetItemCount(static_cast<long>(shown.shown()));
  Refresh();
}

void ksThreadListCtrl::OnColumnClick(wxListEvent& event) { sortByColumn(event.GetColumn()); }

const ksGuiMgr::ThreadEntry* ksThreadListCtrl::threadAt(long row) const {
  if (row < 0 || static_cast<size_t>(row) >= shown.shown()) return nullptr;
  return &shown.at(static_cast<size_t>(row));
}

wxString ksThreadListCtrl::OnGetItemText(long item, long column) const {
  const ksGuiMgr::ThreadEntry* thread = threadAt(item);
  if (thread == nullptr) return wxString();
  return BBS::ThreadRows::cellText(*thread, static_cast<int>(column));
}

const wxItemAttr* ksThreadListCtrl::rowAttr(long row) const { return OnGetItemAttr(row); }

wxItemAttr* ksThreadListCtrl::OnGetItemAttr(long item) const {
  const ksGuiMgr::ThreadEntry* thread = threadAt(item);
  if (thread == nullptr || !thread->state.read) return nullptr;
  // The toolkit takes the attributes as modifiable but only reads them.
  auto* self = const_cast<ksThreadListCtrl*>(this);
  return thread->state.newMessages() > 0 ? &self->newMessagesAttr : &self->readAttr;
}
