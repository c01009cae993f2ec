#pragma once
// Where a board lives: its scheme, server and key, as "http://host/key/" or
// "https://host/key/" name it. Every board the program knows (from the board
// list, the reader's own boards, a link, a remembered tab, the history) is
// named by one of these, and two of them name the same board exactly when
// they are equal. Host names are kept in lower case, as DNS compares them.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace BBS {

class BoardAddress {
 public:
  enum class Scheme { http, https };

  // Names no board.
  BoardAddress() = default;
  BoardAddress(Scheme scheme, const wxString& host, const wxString& boardKey);

  // The board "http://host/key/" or "https://host/key/" names, nothing
  // else: no port, user, query, fragment or further path, and a host and
  // key that may name a request and a folder of the log tree.
  static std::optional<BoardAddress> fromUrl(const wxString& url);

  bool empty() const { return host_.empty() && boardKey_.empty(); }
  Scheme scheme() const { return scheme_; }
  bool secure() const { return scheme_ == Scheme::https; }
  const wxString& host() const { return host_; }
  const wxString& boardKey() const { return boardKey_; }
  // The same board on another server or over another scheme: where it
  // lives after a move.
  BoardAddress onHost(const wxString& host) const;
  BoardAddress withScheme(Scheme scheme) const;

  // "http://" or "https://".
  wxString schemePrefix() const;
  // "https://host/key/".
  wxString url() const;
  // "https://host/key/subject.txt".
  wxString subjectUrl() const;

  void swap(BoardAddress& other) noexcept {
    std::swap(scheme_, other.scheme_);
    host_.swap(other.host_);
    boardKey_.swap(other.boardKey_);
  }

  friend bool operator==(const BoardAddress& a, const BoardAddress& b) {
    return a.scheme_ == b.scheme_ && a.host_ == b.host_ && a.boardKey_ == b.boardKey_;
  }
  friend bool operator!=(const BoardAddress& a, const BoardAddress& b) { return !(a == b); }
  friend bool operator<(const BoardAddress& a, const BoardAddress& b);

 private:
  Scheme scheme_ = Scheme::http;
  wxString host_;
  wxString boardKey_;
};

// Whether host may name a server: dot-separated labels of ASCII letters,
// digits and "-", none empty, none starting or ending with "-".
bool isServerHostName(const wxString& host);

}  // namespace BBS

template <>
struct std::hash<BBS::BoardAddress> {
  std::size_t operator()(const BBS::BoardAddress& address) const noexcept;
};
