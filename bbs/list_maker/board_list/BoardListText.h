#pragma once
// The text of the board-list file "2ch.brd", in UTF-8: the declaration, one
// element per category holding one per board, with four- and eight-space
// indents, and no line feed at the end. Every value reads back as written:
// "&", "<" and the double quote become references, a tab a character
// reference (a parser would turn a literal one into a space), and characters
// XML cannot hold at all become U+FFFD. For a board name this is the "&" to
// "&amp;" the file has always had, so a name holding "&amp;" in the page
// reads back so.

#include <string>
#include <string_view>

namespace BBS::ListMaker {

class BoardListText {
 public:
  BoardListText();

  // Makes room for about bytes more.
  void reserveMore(std::size_t bytes);
  // Closes the category before, if any, and opens one.
  void openCategory(std::wstring_view name);
  void addBoard(std::wstring_view url, std::wstring_view name, unsigned id);
  // Closes the list; the text is complete after it.
  const std::string& finish();

 private:
  std::string text;  // its first used bytes are the text
  std::size_t used = 0;
  bool inCategory = false;
};

}  // namespace BBS::ListMaker
