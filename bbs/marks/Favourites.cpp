/*
 * Holds two lists, boards and threads, with no address twice in either, and mirrors both in one
 * file. The constructor fills them from the file without saving or notifying. Later calls that
 * change a list end in saveAndNotify, which rewrites the whole file and then tells the listeners;
 * a call that changes nothing does neither.
 */
#include "bbs/marks/Favourites.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <ctime>
#include <type_traits>
#include <unordered_set>

namespace BBS::Marks {

namespace {

template <typename Mark>
auto findMark(std::vector<Mark>& marks, const Mark& wanted) {
  return std::find_if(marks.begin(), marks.end(), [&](const Mark& mark) {
    if constexpr (std::is_same_v<Mark, ThreadMark>) {
      return mark.sameThread(wanted);
    } else {
      return mark.sameBoard(wanted);
    }
  });
}

}  // namespace

Favourites::Favourites(const wxString& path) : file(path, "favourites") {
  // A file may hold many thousands: each is looked up once among those read.
  std::unordered_set<BoardAddress> boardsSeen;
  std::unordered_set<ThreadAddress> threadsSeen;
  // An element that neither reader accepts is passed over, so the next save writes the file
  // without it.
  file.load([this, &boardsSeen, &threadsSeen](const wxXmlNode& node) {
    BoardMark board;
    ThreadMark thread;
    if (MarksFile::readBoard(node, board)) {
      // insert gives false for an address already seen, so of two equal elements the first stays,
      // with its name.
      if (boardsSeen.insert(board.board).second) boardMarks.push_back(board);
    } else if (MarksFile::readThread(node, thread)) {
      if (threadsSeen.insert(thread.thread).second) threadMarks.push_back(thread);
    }
  });
}

bool Favourites::contains(const ThreadMark& thread) const {
  return std::any_of(threadMarks.begin(), threadMarks.end(),
                     [&](const ThreadMark& mark) { return mark.sameThread(thread); });
}

bool Favourites::contains(const BoardMark& board) const {
  return std::any_of(boardMarks.begin(), boardMarks.end(),
                     [&](const BoardMark& mark) { return mark.sameBoard(board); });
}

bool Favourites::add(const ThreadMark& thread) {
  if (contains(thread)) return false;
  threadMarks.push_back(thread);
  // A time of 0 stands for not set. Only the stored copy is stamped; the caller's mark stays as it
  // was.
  if (threadMarks.back().time == 0) threadMarks.back().time = std::time(nullptr);
  saveAndNotify();
  return true;
}

bool Favourites::remove(const ThreadMark& thread) {
  const auto found = findMark(threadMarks, thread);
  if (found == threadMarks.end()) return false;
  threadMarks.erase(found);
  saveAndNotify();
  return true;
}

bool Favourites::add(const BoardMark& board) {
  if (contains(board)) return false;
  boardMarks.push_back(board);
  saveAndNotify();
  return true;
}

bool Favourites::remove(const BoardMark& board) {
  const auto found = findMark(boardMarks, board);
  if (found == boardMarks.end()) return false;
  boardMarks.erase(found);
  saveAndNotify();
  return true;
}

void Favourites::rekeyBoard(const BoardAddress& from, const BoardAddress& to) {
  const bool boards = Marks::rekeyBoard(boardMarks, from, to);
  // Called before the test on purpose: inside the || a moved board would keep the threads from
  // being rekeyed.
  const bool threads = Marks::rekeyBoard(threadMarks, from, to);
  if (boards || threads) saveAndNotify();
}

void Favourites::saveAndNotify() {
  std::vector<wxXmlNode*> elements;
  for (const BoardMark& board : boardMarks) elements.push_back(MarksFile::boardElement(board));
  for (const ThreadMark& thread : threadMarks) elements.push_back(MarksFile::threadElement(thread));
  // The document made in save takes over these raw elements, so they are not deleted here.
  file.save(elements);
  // Told even when the save failed, since the lists in memory have changed all the same.
  changed.notify();
}

}  // namespace BBS::Marks
