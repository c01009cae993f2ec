/*
 * Reads a web-reader address into a board and a thread key, and builds the dat and web-reader
 * addresses from them. Reading splits off the scheme, the host, the board key and the thread key
 * in that order, and gives nothing when a part is absent or fails its check. Order and hash rest
 * on the same two fields as equality, so addresses can be keys of sorted and hashed containers.
 */
#include "bbs/address/ThreadAddress.h"

#include <tuple>

#include "bbs/LogFolder.h"

namespace BBS {

namespace {

// The scheme of a web address, in any case, and the rest after "://".
std::optional<std::pair<BoardAddress::Scheme, wxString>> splitWebScheme(const wxString& url) {
  const std::pair<const char*, BoardAddress::Scheme> schemes[] = {
      {"http://", BoardAddress::Scheme::http}, {"https://", BoardAddress::Scheme::https}};
  for (const auto& [prefix, scheme] : schemes) {
    const wxString text(prefix);
    if (url.Left(text.length()).IsSameAs(text, false)) {
      return std::make_pair(scheme, url.Mid(text.length()));
    }
  }
  return std::nullopt;
}

}  // namespace

ThreadAddress::ThreadAddress(const BoardAddress& board, const wxString& threadKey)
    : board_(board), threadKey_(threadKey) {}

std::optional<ThreadAddress> ThreadAddress::fromReadCgiUrl(const wxString& url) {
  const auto split = splitWebScheme(url);
  if (!split) return std::nullopt;
  const wxString& rest = split->second;
  const size_t hostEnd = rest.find('/');
  if (hostEnd == wxString::npos) return std::nullopt;
  const wxString host = rest.Left(hostEnd);
  const wxString reader = "/test/read.cgi/";
  const wxString path = rest.Mid(hostEnd);
  if (!path.StartsWith(reader)) return std::nullopt;
  const wxString keys = path.Mid(reader.length());
  const size_t boardEnd = keys.find('/');
  if (boardEnd == wxString::npos) return std::nullopt;
  const wxString boardKey = keys.Left(boardEnd);
  // For "news/123/l50" the board key is "news" and this starts as "123/l50"; cutting at the first
  // "/", "?" or "#" leaves "123".
  wxString threadKey = keys.Mid(boardEnd + 1);
  const size_t threadEnd = threadKey.find_first_of("/?#");
  if (threadEnd != wxString::npos) threadKey.Truncate(threadEnd);
  // The checks come after all the cutting, so they see the very strings the address will hold.
  if (!isServerHostName(host) || !LogFolder::isSafeBoardKey(boardKey) ||
      !LogFolder::isSafeThreadKey(threadKey)) {
    return std::nullopt;
  }
  return ThreadAddress(BoardAddress(split->first, host, boardKey), threadKey);
}

ThreadAddress ThreadAddress::onBoard(const BoardAddress& board) const {
  return ThreadAddress(board, threadKey_);
}

wxString ThreadAddress::datUrl() const { return board_.url() + "dat/" + threadKey_ + ".dat"; }

wxString ThreadAddress::readCgiUrl() const {
  return board_.schemePrefix() + board_.host() + "/test/read.cgi/" + board_.boardKey() + "/" +
         threadKey_ + "/";
}

bool operator<(const ThreadAddress& a, const ThreadAddress& b) {
  return std::tie(a.board_, a.threadKey_) < std::tie(b.board_, b.threadKey_);
}

}  // namespace BBS

std::size_t std::hash<BBS::ThreadAddress>::operator()(
    const BBS::ThreadAddress& address) const noexcept {
  // Built from the fields operator== compares, so that equal addresses hash alike.
  return std::hash<BBS::BoardAddress>()(address.board()) * 131u +
         std::hash<std::wstring>()(address.threadKey().ToStdWstring());
}
