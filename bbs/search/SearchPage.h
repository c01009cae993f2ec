#pragma once
// The page of results a search gives.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bbs/address/ThreadAddress.h"
#include "bbs/search/SearchRequest.h"
#include "bbs/search/SearchSnippet.h"

namespace BBS::Search {

// A message that holds every term.
struct MessageHit {
  ThreadAddress thread;
  wxString threadTitle;
  // Its number in the thread, as the thread view counts.
  std::size_t message = 0;
  // The date field as text: date, time and the poster's ID.
  wxString date;
  wxString name;
  SearchSnippet snippet;
};

// A thread whose title holds every term.
struct TitleHit {
  ThreadAddress thread;
  wxString title;
  SearchSnippet snippet;
  // Whether its messages are stored and indexed; one only listed by its
  // board is downloaded when opened.
  bool stored = false;
  // The count of messages its board's list gave; -1 when it is not listed.
  std::int64_t listedMessages = -1;
};

struct SearchPage {
  enum class Status { answered, refused, cancelled };

  Status status = Status::answered;
  // Why a query was refused, or a note on how it was answered (a query
  // too short for the messages searches the titles only); for the reader.
  wxString notice;
  // The query's terms as typed, for marking them where a result opens.
  std::vector<std::wstring> terms;
  // Whether the titles were searched instead of the messages.
  bool titlesOnly = false;
  // Newest first: by thread key, then by message number.
  std::vector<MessageHit> messages;
  std::vector<TitleHit> titles;
  // Set when there are more results: the request for the next page takes
  // it as its `after`.
  std::optional<SearchPosition> next;
};

}  // namespace BBS::Search
