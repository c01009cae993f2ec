#pragma once
// The stretch of a message or title shown with a search result: some text
// before the first place a term occurs and more after it, with every
// occurrence of a term in it marked. It holds the text as the message has
// it, in parts marked or not; html() writes it for a page, where nothing of
// the text can be taken for markup.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BBS::Search {

class TermFinders;

struct SnippetPart {
  std::wstring text;
  bool marked = false;

  friend bool operator==(const SnippetPart& a, const SnippetPart& b) {
    return a.text == b.text && a.marked == b.marked;
  }
};

class SearchSnippet {
 public:
  // Characters shown before the first occurrence, and in all.
  static constexpr std::size_t charactersBefore = 30;
  static constexpr std::size_t charactersShown = 120;

  SearchSnippet() = default;
  // The snippet of plain text (line breaks are shown as spaces) for the
  // folded terms; the start of the text when no term occurs in it.
  static SearchSnippet of(std::wstring_view text, const TermFinders& terms);

  const std::vector<SnippetPart>& parts() const { return pieces; }
  // The text shown, marks aside.
  std::wstring text() const;
  // Every character of the text escaped for HTML, each marked part between
  // markOpen and markClose.
  wxString html(const wxString& markOpen = "<b>", const wxString& markClose = "</b>") const;

 private:
  void add(std::wstring_view text, bool marked);

  std::vector<SnippetPart> pieces;
};

}  // namespace BBS::Search
