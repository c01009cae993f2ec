#pragma once
// Id to (number, text), as the GUI manager keeps its hosts, boards and
// threads: a vector sorted by id. Ids are handed out in increasing order, so
// new entries go to the end; a lookup bisects.

#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class ksIdMap {
 public:
  using Value = std::pair<std::int32_t, wxString>;

  // The entry of id, inserted as (0, empty text) when there is none, as the
  // subscript of an ordered map does.
  Value& operator[](std::uint32_t id) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), id,
                                     [](const Entry& entry, std::uint32_t wanted) {
                                       return entry.first < wanted;
                                     });
    if (at != entries.end() && at->first == id) return at->second;
    return entries.insert(at, Entry(id, Value(0, wxString())))->second;
  }

  std::size_t size() const { return entries.size(); }

  // The latest id whose value satisfies matches; 0 when none does.
  template <typename Predicate>
  std::uint32_t findLast(Predicate matches) const {
    for (auto at = entries.rbegin(); at != entries.rend(); ++at) {
      if (matches(at->second)) return at->first;
    }
    return 0;
  }

 private:
  using Entry = std::pair<std::uint32_t, Value>;
  std::vector<Entry> entries;
};
