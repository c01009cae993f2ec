#pragma once
// The threads a board's stored "subject.txt" names, read for the index
// quietly: a line that cannot be read is left out, as the reader is not
// looking at the list.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace BBS::Search {

struct ListedTitle {
  wxString key;
  wxString title;
  std::int64_t messages = -1;  // -1 when the line gives no count
};

// Nothing when the file is missing or cannot be read.
std::optional<std::vector<ListedTitle>> readListedTitles(const wxString& path);

}  // namespace BBS::Search
