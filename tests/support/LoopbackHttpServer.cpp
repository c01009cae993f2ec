/*
 * One thread polls the listening socket and gives each accepted connection a worker thread, which
 * reads a request, records it, asks the handler for a reply and sends that in the way its fields
 * demand. The recorded requests and the list of workers share one mutex. The destructor sets a
 * flag, wakes the acceptor through a pipe and joins every thread before it closes the server's
 * descriptors.
 */
#include "support/LoopbackHttpServer.h"

#include "tools/sample_service/SampleCertificates.h"
#include "tools/sample_service/SampleSite.h"
#include "tools/sample_service/TlsConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Bounds the head and the body separately: reading stops once this much has come without an empty
// line, and a larger announced body is read only up to this size.
constexpr size_t maxRequestBytes = 64 * 1024;

sockaddr_in loopbackAddress(unsigned short port, const std::string& host = "127.0.0.1") {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
      (ntohl(address.sin_addr.s_addr) >> 24) != 127) {
    throw std::runtime_error("not a loopback address: " + host);
  }
  return address;
}

unsigned short boundPortOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("getsockname failed");
  }
  return ntohs(address.sin_port);
}

// Port 0 lets the system choose a free port, which boundPortOf then reads back. SOCK_CLOEXEC keeps
// programs started by a test from inheriting the socket.
int boundLoopbackSocket(const std::string& host = "127.0.0.1", unsigned short port = 0) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const sockaddr_in address = loopbackAddress(port, host);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

using SampleService::TlsConnection;

bool sendAll(TlsConnection& peer, const char* data, size_t size) {
  return peer.sendAll(data, size);
}

// The body length a request's head announces, 0 when none.
size_t announcedLength(const std::string& head) {
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the text searched for. Its leading CR LF ties the match to the start of a
  // line, so "X-Content-Length:" isn't taken for it.
  return std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

// Reads up to the empty line that ends a request's head, and its body.
std::string readRequest(TlsConnection& peer) {
  std::string request;
  char buffer[4096];
  size_t headEnd;
  // Searches everything read so far, so an empty line split between two reads is still found.
  while ((headEnd = request.find("\r\n\r\n")) == std::string::npos &&
         request.size() < maxRequestBytes) {
    const ssize_t count = peer.receive(buffer, sizeof buffer);
    if (count <= 0) return request;
    request.append(buffer, static_cast<size_t>(count));
  }
  if (headEnd == std::string::npos) return request;
  // With the empty line found at offset 100 and 20 bytes announced, the whole request is 124
  // bytes.
  const size_t whole = headEnd + 4 + std::min(announcedLength(request), maxRequestBytes);
  while (request.size() < whole) {
    const ssize_t count = peer.receive(buffer, std::min(sizeof buffer, whole - request.size()));
    if (count <= 0) break;
    request.append(buffer, static_cast<size_t>(count));
  }
  return request;
}

// One byte at a time, pause before each; false once the client has gone or
// the server stops.
bool drip(TlsConnection& peer, const std::string& bytes, std::chrono::milliseconds pause,
          const std::atomic<bool>& stopping) {
  for (const char byte : bytes) {
    std::this_thread::sleep_for(pause);
    // The flag is checked after every pause, so a stopping server waits for little more than one
    // pause here.
    if (stopping || !sendAll(peer, &byte, 1)) return false;
  }
  return true;
}

void sendBody(TlsConnection& peer, const LoopbackHttpServer::Reply& reply) {
  // An empty body must leave here, as the loop below would send nothing and never end. A 1000-byte
  // body with bodyLength 2500 goes out as 1000, 1000 and 500 bytes.
  if (reply.bodyLength <= reply.body.size() || reply.body.empty()) {
    sendAll(peer, reply.body.data(), reply.body.size());
    return;
  }
  std::uint64_t left = reply.bodyLength;
  while (left > 0) {
    const size_t part = static_cast<size_t>(std::min<std::uint64_t>(left, reply.body.size()));
    if (!sendAll(peer, reply.body.data(), part)) return;
    left -= part;
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler respond)
    : LoopbackHttpServer(std::move(respond), "127.0.0.1", 0) {}

LoopbackHttpServer::LoopbackHttpServer(Handler respond, const SampleService::TlsIdentity& identity)
    : handler(std::move(respond)),
      tls(std::make_unique<SampleService::TlsServerContext>(identity)) {
  // The TLS context must exist before this call, because start launches the thread whose workers
  // read it.
  start("127.0.0.1", 0);
}

LoopbackHttpServer::LoopbackHttpServer(Handler respond, const std::string& address,
                                       unsigned short port)
    : handler(std::move(respond)) {
  start(address, port);
}

void LoopbackHttpServer::start(const std::string& address, unsigned short port) {
  listener = boundLoopbackSocket(address, port);
  if (listen(listener, 16) != 0) {
    close(listener);
    throw std::runtime_error("listen failed");
  }
  listeningPort = boundPortOf(listener);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    close(listener);
    throw std::runtime_error("pipe failed");
  }
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  // Started last, since the loop uses the listener and the pipe as soon as it runs.
  acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Set before the wake byte is written, so the woken acceptor sees it.
  stopping = true;
  const char wake = 'x';
  if (write(wakeWrite, &wake, 1) < 0) {
    // The acceptor also stops at its next poll timeout.
  }
  // Only the acceptor adds workers, so once it has ended the list can be walked without the lock.
  acceptor.join();
  for (std::thread& worker : workers) worker.join();
  close(listener);
  close(wakeRead);
  close(wakeWrite);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> guard(lock);
  return received;
}

void LoopbackHttpServer::acceptLoop() {
  while (!stopping) {
    pollfd watched[2] = {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    // A wake byte, a timeout or an error leads back to the check of stopping.
    if (poll(watched, 2, 1000) <= 0 || (watched[0].revents & POLLIN) == 0) continue;
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard<std::mutex> guard(lock);
    workers.emplace_back([this, connection] { serve(connection); });
  }
}

void LoopbackHttpServer::serve(int connection) {
  // A client that never finishes its request must not keep the test waiting.
  timeval limit{10, 0};
  // The limit holds for each receive, so it also ends the final wait below after ten seconds
  // without data.
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  TlsConnection peer(connection);
  if (tls && !peer.acceptTlsIfOffered(*tls)) {
    close(connection);
    return;
  }
  const std::string request = readRequest(peer);
  {
    std::lock_guard<std::mutex> guard(lock);
    received.push_back(request);
  }
  // Runs on the connection's own thread with the lock released, so handlers can overlap, and one
  // may call requests(), which already includes this request.
  const Reply reply = handler(request);
  if (reply.silent) {
    // Nothing is sent; the wait for the client's close below holds the line.
  } else if (reply.dripPause.count() > 0) {
    if (sendAll(peer, reply.head.data(), reply.head.size())) {
      drip(peer, reply.body, reply.dripPause, stopping);
    }
  } else if (sendAll(peer, reply.head.data(), reply.head.size())) {
    sendBody(peer, reply);
  }
  if (reply.reset) {
    // Lingering for zero seconds makes close drop unsent data and send a reset.
    linger abort{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  } else {
    if (!reply.silent) {
      // The TLS layer closes first, since nothing can be sent once the write side is shut.
      peer.closeTls();
      shutdown(connection, SHUT_WR);
    }
    // Wait for the client to close, so it reads everything before the socket goes.
    char scratch[256];
    while (recv(connection, scratch, sizeof scratch, 0) > 0) {
    }
  }
  close(connection);
}

LoopbackHttpServer::Reply httpReply(const std::string& status, const std::string& extraHeaders,
                                    const std::string& body) {
  LoopbackHttpServer::Reply reply;
  // The last CR LF is the empty line that ends the head, so each extra header must bring its own
  // line ending.
  reply.head = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n" + extraHeaders + "\r\n";
  reply.body = body;
  return reply;
}

// The socket is bound but never listens, so the system itself refuses connections. The descriptor
// is declared before the port and so is ready when its port is read.
RefusingPort::RefusingPort() : socketFd(boundLoopbackSocket()), boundPort(boundPortOf(socketFd)) {}

RefusingPort::~RefusingPort() { close(socketFd); }

UnacceptingPort::UnacceptingPort() : listener(boundLoopbackSocket()) {
  boundPort = boundPortOf(listener);
  // A backlog of 0 leaves room for one connection waiting to be accepted;
  // the one made here takes it.
  if (listen(listener, 0) != 0) {
    close(listener);
    throw std::runtime_error("listen failed");
  }
  // The system completes this connection without an accept, so connect returns while the
  // connection stays in the queue.
  waiting = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopbackAddress(boundPort);
  if (waiting < 0 ||
      connect(waiting, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (waiting >= 0) close(waiting);
    close(listener);
    throw std::runtime_error("connect to fill the queue failed");
  }
}

UnacceptingPort::~UnacceptingPort() {
  close(waiting);
  close(listener);
}

std::string gzipBytes(const std::string& bytes) {
  return SampleService::gzipBytes(bytes, Z_BEST_SPEED);
}
