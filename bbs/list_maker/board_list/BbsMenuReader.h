#pragma once
// Reads the board menu in the form the service publishes it today
// ("bbsmenu.html") into the text of the board-list file: first a few links
// that are no boards (the portal, search, statistics), then the categories,
// each a name in bold, "<B>name</B>", followed by its boards' links,
// "<A HREF=https://server.5ch.io/board/>name</A>", separated by "<br>", one
// or several to a line. A board listed in several categories is kept in
// each, where the menu puts it; a category without a board that can be
// listed is left out.
//
// A link in a category whose address ends in "/" after a path, as a board's
// does, is a board: listed when it is "http(s)://host/key/" with a host
// that may name a server and a key that may name a folder of the log tree
// (the file keeps its address, scheme and all), skipped and counted when
// not (an absurd host, a key that would leave the log folder). So is one of
// another scheme ("javascript:", "file:"). Any other link (a site's front
// page, a page of a site) is no board and passed over, as are the links
// before the first category.

#include <cstddef>
#include <string>
#include <string_view>

#include "bbs/list_maker/board_list/BoardListText.h"

namespace BBS::ListMaker {

class BbsMenuReader {
 public:
  void takeLine(std::wstring_view line);
  // Makes room for about bytes more of the file's text.
  void reserveMore(std::size_t bytes) { text.reserveMore(bytes); }
  // The boards listed so far.
  unsigned boards() const { return boardId; }
  // The links in categories that name boards which cannot be stored.
  std::size_t skipped() const { return skippedBoards; }
  // The board-list file's text, complete.
  const std::string& finish() { return text.finish(); }

 private:
  // Where the markup at at ends: after the category or link it begins, or
  // one past its "<" when it begins neither.
  std::size_t takeCategory(std::wstring_view line, std::size_t at);
  std::size_t takeLink(std::wstring_view line, std::size_t at);
  void takeBoard(std::wstring_view address, std::wstring_view linkText);

  BoardListText text;
  bool inCategory = false;
  bool categoryWritten = false;
  std::wstring category;  // the name of the category the links are in
  std::wstring address;   // a board's address as the file keeps it
  std::wstring name;      // a board's name
  unsigned boardId = 0;
  std::size_t skippedBoards = 0;
};

}  // namespace BBS::ListMaker
