#pragma once
// Where a thread lives: its board's address and its key, the number of its
// dat file. The service's own addresses of a thread (its dat file, its page
// in the web reader) are made from it and read back into it.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "bbs/address/BoardAddress.h"

namespace BBS {

class ThreadAddress {
 public:
  // Names no thread.
  ThreadAddress() = default;
  ThreadAddress(const BoardAddress& board, const wxString& threadKey);

  // The thread a web-reader address names:
  // "http(s)://host/test/read.cgi/board/key" followed by nothing, "/" or
  // "/" and anything (a message number, a range, a query). The host, the
  // board key and the thread key must be ones that may name a request and
  // a folder of the log tree.
  static std::optional<ThreadAddress> fromReadCgiUrl(const wxString& url);

  bool empty() const { return board_.empty() && threadKey_.empty(); }
  const BoardAddress& board() const { return board_; }
  const wxString& threadKey() const { return threadKey_; }
  // The same thread of its board moved to another server.
  ThreadAddress onBoard(const BoardAddress& board) const;

  // "https://host/board/dat/key.dat".
  wxString datUrl() const;
  // "https://host/test/read.cgi/board/key/".
  wxString readCgiUrl() const;

  void swap(ThreadAddress& other) noexcept {
    board_.swap(other.board_);
    threadKey_.swap(other.threadKey_);
  }

  friend bool operator==(const ThreadAddress& a, const ThreadAddress& b) {
    return a.threadKey_ == b.threadKey_ && a.board_ == b.board_;
  }
  friend bool operator!=(const ThreadAddress& a, const ThreadAddress& b) { return !(a == b); }
  friend bool operator<(const ThreadAddress& a, const ThreadAddress& b);

 private:
  BoardAddress board_;
  wxString threadKey_;
};

}  // namespace BBS

template <>
struct std::hash<BBS::ThreadAddress> {
  std::size_t operator()(const BBS::ThreadAddress& address) const noexcept;
};
