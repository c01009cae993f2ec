#pragma once
// The rows a board's thread list shows: its threads in the service's order,
// or sorted by one column either way, narrowed to the titles that contain a
// filter text, and what each of its cells shows. Sorting and filtering
// reorder an index of the threads; the threads themselves are never copied
// or moved.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bbs/thread_list/ThreadRow.h"

namespace BBS {

class ThreadRows {
 public:
  enum Column { title, count, lastFetched, lastPost, newCount, newTime, momentum, columnCount };

  // Shows these threads in place of any before, keeping the sort and the
  // filter.
  void setThreads(std::vector<ThreadRow> entries);

  // Sorts by column, ascending or not; -1 goes back to the service's order.
  // Numbers and times sort as numbers, titles as text; rows without a value
  // come last either way, and equal rows keep the service's order.
  void sortBy(int column, bool ascending);
  int sortColumn() const { return sortedBy; }
  bool sortAscending() const { return ascending; }

  // Keeps only titles that contain text, compared folded (Latin letters
  // without case, full-width and half-width forms alike); empty keeps all.
  void setFilter(const wxString& text);
  const wxString& filter() const { return filterText; }

  // Rows shown, and threads in all.
  std::size_t shown() const { return rows.size(); }
  std::size_t total() const { return threads.size(); }
  // The thread of a shown row; row must be below shown().
  const ThreadRow& at(std::size_t row) const { return threads[rows[row]]; }
  // The shown row of a thread, or -1.
  long rowOf(const ThreadAddress& thread) const;
  // What column shows of thread: its title and count as the list gave
  // them, the record's times as local "YYYY/MM/DD hh:mm", the momentum with
  // one decimal below 100; empty where the thread has no value.
  static wxString cellText(const ThreadRow& thread, int column);
  // Changes the thread in place (rows keep their places until the next
  // sort); false when there is none.
  bool update(const ThreadAddress& thread, const std::function<void(ThreadRow&)>& change);
  // The board lives at board now: its threads are named there.
  void moveToBoard(const BoardAddress& board);

 private:
  void rebuild();
  void sortRows();

  std::vector<ThreadRow> threads;
  std::vector<std::size_t> rows;  // indexes into threads, as shown
  // Folded titles, made at the first filter and kept with the threads.
  std::vector<std::wstring> foldedTitles;
  int sortedBy = -1;
  bool ascending = true;
  wxString filterText;
  std::wstring foldedFilter;
};

}  // namespace BBS
