#pragma once
// The order of search results, newest first: by thread key (the time the
// thread was made) from the highest down, then by board (the one the index
// met first first), then by message number from the highest down. A page ends at a position in this order, and the next page
// goes on from it, whatever was indexed in between.

#include <wx/string.h>

#include <cstdint>

#include "bbs/search/IndexCatalogue.h"
#include "bbs/search/SearchRequest.h"

namespace BBS::Search {

// Whether the result (key, board, message) comes after position.
inline bool comesAfter(const wxString& key, std::int64_t board, std::int64_t message,
                       const SearchPosition& position) {
  const int keys = IndexCatalogue::compareKeys(key, position.threadKey);
  if (keys != 0) return keys < 0;
  if (board != position.board) return board > position.board;
  return message < position.message;
}

}  // namespace BBS::Search
