#pragma once
// Reads the status line and the header lines of a response from a socket,
// up to the empty line that ends them, and keeps any body bytes read with
// them for the body's stream.
//
// The toolkit's own reader loops for ever when the server closes inside the
// head and keeps a header line of any length in memory, so the head is read
// here: a closed or reset connection, a timed-out read, a passed deadline, a
// head over maxHeadBytes and a malformed status line all give status 0.

#include <cstddef>
#include <string>

#include "bbs/tcp_ip/ResponseHead.h"

namespace BBS {
namespace TCP_IP {

class DownloadDeadline;
class TcpConnection;

class ResponseHeadReader {
 public:
  // The whole head, status line and empty line included.
  static constexpr std::size_t maxHeadBytes = 64 * 1024;

  // Reads from connection, each wait bounded by deadline (neither owned).
  ResponseHeadReader(TcpConnection& connection, const DownloadDeadline& deadline);

  ResponseHead read();
  // The bytes after the head that arrived with it: the start of the body.
  const std::string& bodyStart() const { return afterHead; }

 private:
  TcpConnection& connection;
  const DownloadDeadline& deadline;
  std::string afterHead;
};

}  // namespace TCP_IP
}  // namespace BBS
