#pragma once
// One TCP connection to a server, owning its socket. Every wait (for the
// connection to be made, for room to send, for data to read) is bounded by a
// DownloadDeadline. The toolkit's socket in blocking mode, which a worker
// thread must use, ignores its timeout when it connects and reads, and its
// connect waits for as long as the system retries; so the socket is kept
// non-blocking here and each wait is a poll.

#include <wx/stream.h>

#include <cstddef>

class wxString;

namespace BBS {
namespace TCP_IP {

class DownloadDeadline;

class TcpConnection {
 public:
  TcpConnection();
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Connects to a dotted IPv4 address; false when it is refused, fails, or
  // is not made within the deadline's next wait. Closes an earlier connection.
  bool connect(const wxString& address, unsigned short port, const DownloadDeadline& deadline);
  // Sends all of data; false when the connection fails or stalls.
  bool sendAll(const char* data, std::size_t size, const DownloadDeadline& deadline);
  // One read of what the server has sent, after waiting for it. state is
  // wxSTREAM_NO_ERROR with data, wxSTREAM_EOF at an orderly close and
  // wxSTREAM_READ_ERROR on a reset, an error, a timed-out wait or a passed
  // deadline; the count is 0 in the last two cases.
  std::size_t readSome(void* buffer, std::size_t size, const DownloadDeadline& deadline,
                       wxStreamError& state);

 private:
  // Whether the socket became ready for events within the deadline's wait.
  bool waitFor(short events, const DownloadDeadline& deadline);
  void close();

  int socketFd = -1;
};

}  // namespace TCP_IP
}  // namespace BBS
