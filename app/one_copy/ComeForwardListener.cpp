#include "app/one_copy/ComeForwardListener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr char request[] = "come forward\n";
constexpr char reply[] = "ok\n";
// A peer that connects and says nothing is dropped after this long.
constexpr int peerPatienceMs = 1000;

bool socketAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return true;
}

// Reads until the buffer holds expected or the peer stops; false on time-out.
bool receive(int fd, const char* expected, std::chrono::milliseconds timeout) {
  const size_t length = std::strlen(expected);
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
    const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, length - received.size()), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    received.append(buffer, static_cast<size_t>(got));
  }
  return received == expected;
}

bool sendAll(int fd, const char* text) {
  size_t done = 0;
  const size_t length = std::strlen(text);
  while (done < length) {
    const ssize_t sent = ::send(fd, text + done, length - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

ComeForwardListener::ComeForwardListener(const std::string& socketName,
                                         std::function<void()> comeForward)
    : onRequest(std::move(comeForward)) {
  std::error_code failed;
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
  if (::listen(listening.get(), 8) != 0) {
    ::unlink(socketName.c_str());
    return;
  }
  socket = std::move(listening);
  thread = std::thread([this] { listen(); });
}

ComeForwardListener::~ComeForwardListener() {
  if (thread.joinable()) {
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
  for (;;) {
    pollfd waits[2] = {{socket.get(), POLLIN, 0}, {wakeRead.get(), POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    UniqueFd connection(::accept4(socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.valid()) answer(connection.get());
  }
}

void ComeForwardListener::answer(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return;
  if (peer.uid != ::geteuid()) return;
  if (!receive(connection, request, std::chrono::milliseconds(peerPatienceMs))) return;
  onRequest();
  sendAll(connection, reply);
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
  return sendAll(connection.get(), request) && receive(connection.get(), reply, timeout);
}
