/*
 * Backs a virtual report list with a vector of thread entries: setThreads replaces the vector and
 * the row count together, and the control then pulls each cell's text through OnGetItemText as it
 * draws.
 */
#include "gui/main_window/ksThreadListCtrl.h"

#include <wx/intl.h>

namespace {

const char* const columnTitles[] = {"タイトル", "取得件数", "最新取得日時", "最終書き込み",
                                    "新着件数", "新着日時", "勢い"};

constexpr int titleColumnWidth = 300;

}  // namespace

ksThreadListCtrl::ksThreadListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size)
    : wxListCtrl(parent, id, position, size, wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator,
                 "listCtrl") {
  for (const char* title : columnTitles) AppendColumn(wxGetTranslation(wxString::FromUTF8(title)));
  // At the default width a title shows its first few characters only.
  SetColumnWidth(0, titleColumnWidth);
}

void ksThreadListCtrl::setThreads(std::vector<ksGuiMgr::ThreadEntry> entries) {
  threads = std::move(entries);
  // Set after the vector is replaced, so that rows asked for under the new count are found in the
  // new entries.
  SetItemCount(static_cast<long>(threads.size()));
  Refresh();
}

std::uint32_t ksThreadListCtrl::threadIdAt(long row) const {
  // The sign is tested before the cast, which would turn -1 into a huge index; with 3 entries,
  // rows 0 to 2 pass.
  if (row < 0 || static_cast<size_t>(row) >= threads.size()) return 0;
  return threads[static_cast<size_t>(row)].threadId;
}

wxString ksThreadListCtrl::OnGetItemText(long item, long column) const {
  if (item < 0 || static_cast<size_t>(item) >= threads.size()) return wxString();
  const ksGuiMgr::ThreadEntry& thread = threads[static_cast<size_t>(item)];
  if (column == 0) return thread.title;
  if (column == 1) return thread.count;
  return wxString();
}
