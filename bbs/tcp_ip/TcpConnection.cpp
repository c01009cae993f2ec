/*
 * Drives one non-blocking IPv4 socket, with poll doing the waiting. A successful connect leaves
 * the descriptor that sendAll and readSome then use; without one, both fail at once. Each wait
 * asks the deadline afresh, so connecting, sending and reading all draw on the same remaining
 * time.
 */
#include "bbs/tcp_ip/TcpConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/string.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "bbs/tcp_ip/DownloadDeadline.h"

namespace BBS {
namespace TCP_IP {

TcpConnection::TcpConnection() = default;

TcpConnection::~TcpConnection() { close(); }

void TcpConnection::close() {
  if (socketFd >= 0) ::close(socketFd);
  socketFd = -1;
}

bool TcpConnection::waitFor(short events, const DownloadDeadline& deadline) {
  for (;;) {
    if (deadline.passed()) return false;
    pollfd watched{socketFd, events, 0};
    const int ready = poll(&watched, 1, static_cast<int>(deadline.nextWait().count()));
    if (ready > 0) return true;  // an error or hang-up too: the next call reports it
    if (ready == 0) return false;
    // After a signal the loop polls again with a newly computed wait, so interruptions cannot
    // stretch it past the deadline.
    if (errno != EINTR) return false;
  }
}

bool TcpConnection::connect(const wxString& address, unsigned short port,
                            const DownloadDeadline& deadline) {
  close();
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  if (inet_pton(AF_INET, address.utf8_str().data(), &peer.sin_addr) != 1) return false;
  socketFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return false;
  if (::connect(socketFd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
    return true;
  }
  if (errno != EINPROGRESS && errno != EINTR) return false;
  if (!waitFor(POLLOUT, deadline)) return false;
  // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded or was,
  // say, refused.
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool TcpConnection::sendAll(const char* data, std::size_t size, const DownloadDeadline& deadline) {
  while (size > 0) {
    if (socketFd < 0 || !waitFor(POLLOUT, deadline)) return false;
    // Without MSG_NOSIGNAL, sending on a connection the peer has closed raises SIGPIPE, which by
    // default ends the process.
    const ssize_t sent = send(socketFd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (sent <= 0) return false;
    // A send may take only part: if 600 of 1000 bytes go out, the next round sends the last 400.
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

std::size_t TcpConnection::readSome(void* buffer, std::size_t size,
                                    const DownloadDeadline& deadline, wxStreamError& state) {
  state = wxSTREAM_READ_ERROR;
  if (socketFd < 0) return 0;
  for (;;) {
    if (!waitFor(POLLIN, deadline)) return 0;
    // The size must be above zero, since a read of zero bytes returns 0 and would pass for an
    // orderly close.
    const ssize_t count = recv(socketFd, buffer, std::min<std::size_t>(size, INT_MAX), 0);
    if (count > 0) {
      state = wxSTREAM_NO_ERROR;
      return static_cast<std::size_t>(count);
    }
    if (count == 0) {
      state = wxSTREAM_EOF;
      return 0;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return 0;
  }
}

}  // namespace TCP_IP
}  // namespace BBS
