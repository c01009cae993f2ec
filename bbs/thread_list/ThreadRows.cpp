/*
 * Keeps the threads in the order given and shows them through rows, a list of indexes that is
 * rebuilt whenever the threads, the sort or the filter change. A rebuild first picks the threads
 * whose folded title holds the folded filter, then sorts the indexes. Number and time columns are
 * compared through one numeric value per thread, and titles as text. The cell texts come from the
 * same fields but are made apart from the sort values.
 */
#include "bbs/thread_list/ThreadRows.h"

#include <wx/datetime.h>

#include <algorithm>
#include <utility>

#include "bbs/text/TextFold.h"

namespace BBS {

namespace {

// Digits of a date as the service writes it ("2024/05/01(水) 12:00:00.00"),
// read in order as one number, so that later dates give larger numbers.
std::int64_t dateKey(const wxString& date) {
  std::int64_t key = 0;
  int digits = 0;
  for (const wxUniChar c : date) {
    if (c < '0' || c > '9') continue;
    key = key * 10 + (c - '0');
    // A full date has 16 digits, 2024050112000000 for the header's example. That fits the integer,
    // and for present-day years it also stays below 2^53, so the later conversion to double loses
    // nothing.
    if (++digits == 16) break;
  }
  // Dates with fewer digits (no seconds) still line up with full ones.
  for (; digits < 16 && digits > 0; ++digits) key *= 10;
  return key;
}

// A column's value as a number; false when the row has none.
bool numberOf(const ThreadRow& thread, int column, double& value) {
  // The value is written even when the result is false, so callers must check the result before
  // using it.
  const ThreadState& state = thread.state;
  switch (column) {
    case ThreadRows::count:
      value = static_cast<double>(thread.messages);
      return thread.messages >= 0;
    case ThreadRows::lastFetched:
      value = static_cast<double>(state.lastFetched);
      return state.read && state.lastFetched > 0;
    case ThreadRows::lastPost:
      value = static_cast<double>(dateKey(state.lastPost));
      return state.read && !state.lastPost.empty();
    case ThreadRows::newCount:
      // Zero is a value here: a read thread with nothing new sorts as 0, while an unread one has
      // no value.
      value = static_cast<double>(state.newMessages());
      return state.read;
    case ThreadRows::newTime:
      value = static_cast<double>(state.newSince);
      return state.read && state.newSince > 0;
    case ThreadRows::momentum:
      value = thread.momentum;
      return thread.momentum >= 0;
    default:
      return false;
  }
}

wxString timeText(std::int64_t seconds) {
  if (seconds <= 0) return wxString();
  return wxDateTime(static_cast<time_t>(seconds)).Format("%Y/%m/%d %H:%M");
}

wxString momentumText(double perDay) {
  if (perDay < 0) return wxString();
  return wxString::Format(perDay < 100 ? "%.1f" : "%.0f", perDay);
}

}  // namespace

wxString ThreadRows::cellText(const ThreadRow& thread, int column) {
  const ThreadState& state = thread.state;
  switch (column) {
    case title:
      return thread.title;
    case count:
      return thread.count;
    case lastFetched:
      return state.read ? timeText(state.lastFetched) : wxString();
    case lastPost:
      return state.read ? state.lastPost : wxString();
    case newCount:
      return state.read ? wxString::Format("%lld", static_cast<long long>(state.newMessages()))
                        : wxString();
    case newTime:
      return state.newMessages() > 0 ? timeText(state.newSince) : wxString();
    case momentum:
      return momentumText(thread.momentum);
    default:
      return wxString();
  }
}

void ThreadRows::setThreads(std::vector<ThreadRow> entries) {
  threads = std::move(entries);
  // rebuild compares only the number of folded titles, so a new list of the same length would
  // otherwise be filtered by the old titles.
  foldedTitles.clear();
  rebuild();
}

void ThreadRows::sortBy(int column, bool up) {
  // Any column out of range becomes -1, which leaves the rows as rebuild filled them.
  sortedBy = column >= 0 && column < columnCount ? column : -1;
  ascending = up;
  rebuild();
}

void ThreadRows::setFilter(const wxString& text) {
  if (text == filterText) return;
  filterText = text;
  foldedFilter = TextFold::fold(text.ToStdWstring());
  rebuild();
}

long ThreadRows::rowOf(const ThreadAddress& thread) const {
  // Searches the shown rows, so a thread hidden by the filter also gives -1.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (threads[rows[row]].thread == thread) return static_cast<long>(row);
  }
  return -1;
}

bool ThreadRows::update(const ThreadAddress& thread,
                        const std::function<void(ThreadRow&)>& change) {
  for (ThreadRow& entry : threads) {
    if (entry.thread != thread) continue;
    change(entry);
    return true;
  }
  return false;
}

void ThreadRows::moveToBoard(const BoardAddress& board) {
  for (ThreadRow& entry : threads) entry.thread = entry.thread.onBoard(board);
}

void ThreadRows::rebuild() {
  // Starting again from the threads' own order, not from the last sort, lets the stable sort keep
  // ties in the service's order.
  rows.clear();
  rows.reserve(threads.size());
  if (foldedFilter.empty()) {
    for (std::size_t i = 0; i < threads.size(); ++i) rows.push_back(i);
  } else {
    if (foldedTitles.size() != threads.size()) {
      foldedTitles.clear();
      foldedTitles.reserve(threads.size());
      for (const auto& thread : threads) {
        foldedTitles.push_back(TextFold::fold(thread.title.ToStdWstring()));
      }
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
      if (foldedTitles[i].find(foldedFilter) != std::wstring::npos) rows.push_back(i);
    }
  }
  sortRows();
}

void ThreadRows::sortRows() {
  if (sortedBy < 0) return;
  if (sortedBy == title) {
    // Descending swaps the comparison instead of reversing the result, so equal titles keep their
    // order both ways.
    std::stable_sort(rows.begin(), rows.end(), [this](std::size_t a, std::size_t b) {
      const int order = threads[a].title.compare(threads[b].title);
      return ascending ? order < 0 : order > 0;
    });
    return;
  }
  // Each row's number once, not once per comparison.
  struct Keyed {
    double value;
    bool present;
    std::size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  for (const std::size_t index : rows) {
    Keyed key{0, false, index};
    key.present = numberOf(threads[index], sortedBy, key.value);
    keyed.push_back(key);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
    // Tested before the direction, so rows without a value end up last in either one.
    if (a.present != b.present) return a.present;
    if (!a.present) return false;
    return ascending ? a.value < b.value : a.value > b.value;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].index;
}

}  // namespace BBS
