#pragma once
// The sample service's "/test/bbs.cgi": takes a post as the service's writing
// page sends it (a form over Shift_JIS bytes) and answers with the
// service's Shift_JIS pages. A client that has not got the service's cookie
// yet is asked to confirm first, with the cookie and the form's hidden
// fields; with the cookie the message is appended to the thread. Nothing is
// kept between runs: the cookie and the grown documents live in memory.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample_service/SampleSite.h"

namespace SampleService {

struct BbsCgiAnswer {
  std::string page;       // Shift_JIS HTML
  std::string setCookie;  // the "Set-Cookie" value; empty for none
  // The documents the post changed (the thread's dat, the board's
  // subject.txt) by path, to be served from now on.
  std::vector<std::pair<std::string, std::shared_ptr<const SampleDocument>>> changed;
};

// The largest message the service takes, in Shift_JIS bytes and in lines.
inline constexpr std::size_t maxMessageBytes = 2048;
inline constexpr std::size_t maxMessageLines = 32;

// Answers one post. form is the request's body as received, cookieHeader
// the request's "Cookie" value, cookie the service's cookie ("PON=..."),
// which the confirmation sets and a post must bring back; documentAt gives
// the document served now at a path (null when there is none). now is the
// post's time, seconds since 1970.
BbsCgiAnswer answerPost(
    const std::string& form, const std::string& cookieHeader, const std::string& cookie,
    const std::function<std::shared_ptr<const SampleDocument>(const std::string&)>& documentAt,
    long long now);

}  // namespace SampleService
