#pragma once
// Reads the status line and the header lines of a response, one line at a
// time as the transfer hands them over, up to the empty line that ends them.
//
// The library that carries the transfer reads heads more leniently than this
// program may: a loose status ("0200", a number that wraps round to 200) lets
// a broken or hostile status pass for another one, and a lone CR or LF ends a
// line for some readers and not for others. So every line is checked here and
// a head that fails is no head at all (status 0).

#include <cstddef>

#include "bbs/tcp_ip/transfer/ResponseHead.h"

namespace BBS {
namespace TCP_IP {

class ResponseHeadParser {
 public:
  // The whole head, status line and empty line included.
  static constexpr std::size_t maxHeadBytes = 64 * 1024;

  enum class Verdict { more, complete, broken };

  // One line as received, its CR LF included. Lines after the end of the
  // head, or after a broken one, are broken.
  Verdict feed(const char* line, std::size_t size);
  // Starts over for the next head, after an interim (1xx) one.
  void restart();

  // The head read; its status is 0 until the head is complete.
  const ResponseHead& head() const { return complete ? parsed : empty; }
  bool isComplete() const { return complete; }

 private:
  ResponseHead parsed;
  ResponseHead empty;
  std::size_t bytes = 0;
  int status = -1;  // of the status line, once read
  bool complete = false;
  bool broken = false;
};

}  // namespace TCP_IP
}  // namespace BBS
