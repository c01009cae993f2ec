#pragma once
// What the reader typed into the search field, read as the terms a message
// must hold: words separated by spaces must all occur, a phrase in double
// quotes ("..." or full-width ＂...＂) occurs as written, spaces included,
// and a quote left open runs to the end. Nothing the reader types has a
// meaning of its own beyond that: "*", "OR", "NEAR(" and brackets are
// text to be found like any other.
//
// Terms are compared folded as the find bar folds (Latin letters without
// case, full and half width alike), which is also how the index holds the
// text. The index finds text by its runs of three characters, so a term
// shorter than that cannot be looked up in it; a query with no longer term
// searches the titles alone.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BBS::Search {

class SearchQuery {
 public:
  // More terms than this are refused rather than looked for.
  static constexpr std::size_t maxTerms = 32;
  // The shortest term the index can look up, in folded characters.
  static constexpr std::size_t shortestIndexedTerm = 3;

  static SearchQuery parse(std::wstring_view text);
  // The same for UTF-8 text, which is refused when it is not valid UTF-8.
  static SearchQuery parseUtf8(std::string_view text);

  // A refused query has no terms and says why, in words for the reader.
  bool refused() const { return !refusal.empty(); }
  const wxString& refusalReason() const { return refusal; }

  // The terms as typed, for marking them where a result is opened.
  const std::vector<std::wstring>& terms() const { return typedTerms; }
  // The same, folded: what is compared.
  const std::vector<std::wstring>& foldedTerms() const { return folded; }
  // Whether a term is long enough to be looked up in the index.
  bool usesIndex() const;
  // The full-text expression that gives every message that may hold all
  // the terms: runs of three characters of the longer terms, each written
  // as a quoted string of the index's query language (a quote inside
  // doubled), all of them required. It is bound to a statement as a value,
  // never made part of the statement's text. Empty when no term is long
  // enough.
  std::string matchExpression() const;

 private:
  void addTerm(const std::wstring& typed);

  std::vector<std::wstring> typedTerms;
  std::vector<std::wstring> folded;
  wxString refusal;
};

}  // namespace BBS::Search
