/*
 * Runs both ends of a short exchange over a Unix-domain stream socket. The constructor binds the
 * socket and starts a thread, which polls the listening socket, a wake pipe and the accepted
 * peers; a whole request runs the callback and then sends the reply. The destructor wakes the
 * thread through the pipe and joins it before closing the socket. The asking side connects, sends
 * the request and waits for the reply.
 */
#include "app/one_copy/ComeForwardListener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/one_copy/ComeForwardMessage.h"

namespace {

using ComeForwardMessage::Reading;

// A peer that connects and says nothing is dropped after this long; peers
// are heard side by side, so silent ones cannot keep a later copy waiting.
constexpr auto peerPatience = std::chrono::milliseconds(500);
// Peers heard at once; one more drops the one that came first.
constexpr std::size_t maxPeers = 32;

// False when name and its closing null do not fit in sun_path: with Linux's 108 bytes, 107
// characters pass and 108 do not.
bool socketAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return true;
}

// Reads until the buffer holds expected or the peer stops; false on time-out.
bool receive(int fd, std::string_view expected, std::chrono::milliseconds timeout) {
  const size_t length = expected.size();
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (received.size() < length) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[32];
    // Asks only for the bytes still missing, so nothing past expected is taken: once "ok" has
    // come, one more byte.
    const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, length - received.size()), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    received.append(buffer, static_cast<size_t>(got));
  }
  return ComeForwardMessage::read(received, expected) == Reading::whole;
}

bool sendAll(int fd, std::string_view text) {
  size_t done = 0;
  const size_t length = text.size();
  while (done < length) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which by default ends
    // the program. On a non-blocking socket a full send buffer also counts as failure.
    const ssize_t sent = ::send(fd, text.data() + done, length - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

// Each early return leaves socket empty and no thread started, so listening() is false and the
// destructor removes nothing.
ComeForwardListener::ComeForwardListener(const std::string& socketName,
                                         std::function<void()> comeForward)
    : onRequest(std::move(comeForward)) {
  std::error_code failed;
  // Resolved now, so that the destructor removes the right file even if the working directory has
  // changed since.
  socketPath = std::filesystem::absolute(socketName, failed).string();
  if (failed) socketPath = socketName;
  sockaddr_un address{};
  if (!socketAddress(socketName, address)) return;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  wakeRead.reset(pipeEnds[0]);
  wakeWrite.reset(pipeEnds[1]);
  UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listening.valid()) return;
  ::unlink(socketName.c_str());
  if (::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return;
  }
  // Only the user's own processes may connect; the peer's user is checked
  // as well, for the moment before the mode is set.
  ::chmod(socketName.c_str(), 0600);
  if (::listen(listening.get(), SOMAXCONN) != 0) {
    ::unlink(socketName.c_str());
    return;
  }
  // Set before the thread starts, because listen() reads it without a lock.
  socket = std::move(listening);
  thread = std::thread([this] { listen(); });
}

ComeForwardListener::~ComeForwardListener() {
  if (thread.joinable()) {
    // Any byte will do: listen() returns once the pipe is readable. The join must come before the
    // socket is closed, as the thread still polls it; it also waits for a callback in progress.
    const char stop = 's';
    while (::write(wakeWrite.get(), &stop, 1) < 0 && errno == EINTR) {
    }
    thread.join();
  }
  if (socket.valid()) {
    socket.reset();
    ::unlink(socketPath.c_str());
  }
}

void ComeForwardListener::listen() {
  struct Peer {
    UniqueFd connection;
    std::chrono::steady_clock::time_point deadline;
    std::string received;
  };
  std::vector<Peer> peers;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    peers.erase(std::remove_if(peers.begin(), peers.end(),
                               [now](const Peer& peer) { return peer.deadline <= now; }),
                peers.end());
    // The order is fixed: entry 0 is the listening socket, entry 1 the wake pipe, and peer i is
    // entry i + 2.
    std::vector<pollfd> waits = {{socket.get(), POLLIN, 0}, {wakeRead.get(), POLLIN, 0}};
    int timeoutMs = -1;
    for (const Peer& peer : peers) {
      waits.push_back({peer.connection.get(), POLLIN, 0});
      // The cast rounds down, so 1 is added: with 0.4 ms left, poll waits 1 ms rather than
      // spinning on 0 until the deadline.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(peer.deadline - now).count() + 1;
      if (timeoutMs < 0 || left < timeoutMs) timeoutMs = static_cast<int>(left);
    }
    if (::poll(waits.data(), waits.size(), timeoutMs) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    // The peers first: the indexes of waits follow peers as they are now.
    std::vector<bool> done(peers.size(), false);
    for (std::size_t i = 0; i < peers.size(); ++i) {
      if (waits[i + 2].revents == 0) continue;
      done[i] = hear(peers[i].connection.get(), peers[i].received);
    }
    // From the back, so that an erase does not shift the indexes still to be visited: with 1 and 3
    // done, 3 goes first.
    for (std::size_t i = peers.size(); i-- > 0;) {
      if (done[i]) peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if ((waits[0].revents & POLLIN) == 0) continue;
    UniqueFd connection(::accept4(socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection.valid() || !fromThisUser(connection.get())) continue;
    if (peers.size() == maxPeers) peers.erase(peers.begin());
    peers.push_back({std::move(connection), std::chrono::steady_clock::now() + peerPatience, {}});
  }
}

// The kernel records the peer's credentials at connect, so they do not depend on what the peer
// sends.
bool ComeForwardListener::fromThisUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

bool ComeForwardListener::hear(int connection, std::string& received) {
  char buffer[32];
  const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) return true;
  received.append(buffer, static_cast<size_t>(got));
  // Measured against the request, the default: after "come" the peer is kept for more, while bytes
  // beyond the final newline make it wrong.
  switch (ComeForwardMessage::read(received)) {
    case Reading::incomplete:
      return false;
    case Reading::wrong:
      return true;
    case Reading::whole:
      break;
  }
  // The callback runs before the reply, so "ok" tells the later copy that it has returned.
  onRequest();
  sendAll(connection, ComeForwardMessage::reply);
  return true;
}

bool askToComeForward(const std::string& socketName, std::chrono::milliseconds timeout) {
  sockaddr_un address{};
  if (!socketAddress(socketName, address)) return false;
  // Non-blocking, so that a listener whose queue is full does not hold up
  // the start: that counts as no answer.
  UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!connection.valid()) return false;
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
      0) {
    return false;
  }
  // The timeout bounds only the wait for the reply.
  return sendAll(connection.get(), ComeForwardMessage::request) &&
         receive(connection.get(), ComeForwardMessage::reply, timeout);
}
