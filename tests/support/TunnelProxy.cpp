/*
 * Runs a small CONNECT proxy. The constructor opens a listener and starts the acceptor thread,
 * which hands each client to a worker; the worker records the request head, connects to the target
 * and relays bytes both ways. The threads share an atomic stop flag, and a mutex guards the
 * recorded heads.
 */
#include "support/TunnelProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

bool sendAll(int fd, const char* data, size_t size) {
  // send may take only part of the data, so the rest is offered again until it is gone.
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// A connection to "address:port" on loopback, or -1.
int connectToLoopback(const std::string& target) {
  const size_t colon = target.rfind(':');
  if (colon == std::string::npos) return -1;
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<unsigned short>(std::atoi(target.c_str() + colon + 1)));
  if (inet_pton(AF_INET, target.substr(0, colon).c_str(), &where.sin_addr) != 1 ||
      (ntohl(where.sin_addr.s_addr) >> 24) != 127) {
    return -1;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

// Copies bytes both ways until either side closes or the proxy stops.
void relay(int a, int b, const std::atomic<bool>& stopping) {
  char buffer[16384];
  while (!stopping) {
    pollfd watched[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    // The 200 ms limit lets the loop notice the stop flag on an idle tunnel; after a timeout both
    // revents are zero and nothing is read.
    if (poll(watched, 2, 200) < 0) return;
    for (int i = 0; i < 2; ++i) {
      if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t count = recv(watched[i].fd, buffer, sizeof buffer, 0);
      // Index 1 - i is the opposite end. A hang-up or error shows as a count of zero or less and
      // ends the tunnel.
      if (count <= 0 || !sendAll(watched[1 - i].fd, buffer, static_cast<size_t>(count))) return;
    }
  }
}

}  // namespace

TunnelProxy::TunnelProxy() {
  listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int ends[2];
  // The port in address is 0, so the system picks a free one and getsockname reads it back. The
  // pipe comes last, so on failure only the listener needs closing.
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(ends, O_CLOEXEC) != 0) {
    if (listener >= 0) close(listener);
    throw std::runtime_error("proxy: cannot listen");
  }
  listeningPort = ntohs(address.sin_port);
  wakeRead = ends[0];
  wakeWrite = ends[1];
  acceptor = std::thread([this] { acceptLoop(); });
}

TunnelProxy::~TunnelProxy() {
  stopping = true;
  const char wake = 'x';
  if (write(wakeWrite, &wake, 1) < 0) {
    // The acceptor also stops at its next poll timeout.
  }
  // The acceptor must end first, as it adds to workers; the descriptors are closed only after the
  // threads using them are done.
  acceptor.join();
  for (std::thread& worker : workers) worker.join();
  close(listener);
  close(wakeRead);
  close(wakeWrite);
}

std::vector<std::string> TunnelProxy::requests() const {
  std::lock_guard<std::mutex> guard(lock);
  return received;
}

void TunnelProxy::acceptLoop() {
  while (!stopping) {
    pollfd watched[2] = {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    // The byte in the wake pipe only cuts the poll short and is never read: the loop condition
    // then sees the stop flag.
    if (poll(watched, 2, 1000) <= 0 || (watched[0].revents & POLLIN) == 0) continue;
    const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard<std::mutex> guard(lock);
    workers.emplace_back([this, client] { serve(client); });
  }
}

void TunnelProxy::serve(int client) {
  std::string head;
  char byte;
  // One byte at a time: nothing after the head may be read ahead of the tunnel.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 &&
         recv(client, &byte, 1, 0) == 1) {
    head += byte;
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    // Recorded before any answer is sent, so a client that has its answer finds its request in the
    // list, refused ones included.
    received.push_back(head);
  }
  const std::string connectPrefix = "CONNECT ";
  const size_t targetEnd = head.find(' ', connectPrefix.size());
  const int server =
      head.rfind(connectPrefix, 0) == 0 && targetEnd != std::string::npos
          ? connectToLoopback(head.substr(connectPrefix.size(), targetEnd - connectPrefix.size()))
          : -1;
  if (server < 0) {
    const std::string refused = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
    sendAll(client, refused.data(), refused.size());
  } else {
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (sendAll(client, established.data(), established.size())) relay(client, server, stopping);
    close(server);
  }
  close(client);
}
