#pragma once
// An HTTP server on 127.0.0.1 for tests and benchmarks: it keeps the bytes of
// every request it receives and answers each with what the test's handler
// returns, byte for byte, so a test can also send broken responses. Each
// connection is served on a thread of its own; all are joined when the server
// goes. Needs no display and no test framework. Given a certificate, it
// answers over TLS a connection that opens with a handshake, on the same
// port.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SampleService {
class TlsServerContext;
struct TlsIdentity;
}  // namespace SampleService

class LoopbackHttpServer {
 public:
  struct Reply {
    // Sent first, as is: normally the status line, the header lines and the
    // empty line, each ended by CR LF.
    std::string head;
    std::string body;
    // When larger than body, the body is sent repeated up to this many bytes,
    // so large bodies need no memory of their size.
    std::uint64_t bodyLength = 0;
    // Ends the connection with a reset instead of an orderly close.
    bool reset = false;
    // When not zero, the head goes out at once and the body one byte at a
    // time with this pause before each, until all is sent, the client goes
    // or the server stops: a server that drips its answer (with an empty
    // head and the whole response as the body, its head too).
    std::chrono::milliseconds dripPause{0};
    // Sends nothing and holds the connection until the client closes it: a
    // server that accepts and never answers.
    bool silent = false;
  };
  using Handler = std::function<Reply(const std::string& request)>;

  explicit LoopbackHttpServer(Handler handler);
  // Listens on another loopback address ("127.0.0.2"), and on port when it
  // is not 0, so that two servers can share a port.
  LoopbackHttpServer(Handler handler, const std::string& address, unsigned short port);
  // On 127.0.0.1, HTTPS under tls as well as HTTP.
  LoopbackHttpServer(Handler handler, const SampleService::TlsIdentity& tls);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  unsigned short port() const { return listeningPort; }
  // Every request received so far, as raw bytes up to the empty line, and
  // the body that its "Content-Length" announces.
  std::vector<std::string> requests() const;

 private:
  void start(const std::string& address, unsigned short port);
  void acceptLoop();
  void serve(int connection);

  Handler handler;
  std::unique_ptr<SampleService::TlsServerContext> tls;  // null: plain HTTP only
  int listener = -1;
  int wakeRead = -1, wakeWrite = -1;
  unsigned short listeningPort = 0;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  mutable std::mutex lock;
  std::vector<std::string> received;
  std::vector<std::thread> workers;
};

// A response of the given status line ("200 OK") with a Content-Length, the
// extra header lines (each ended by CR LF) and the body.
LoopbackHttpServer::Reply httpReply(const std::string& status, const std::string& extraHeaders,
                                    const std::string& body);

// A port on 127.0.0.1 where nothing listens: held bound, so no other socket
// takes it, and refusing every connection for as long as the object lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  unsigned short port() const { return boundPort; }

 private:
  int socketFd = -1;
  unsigned short boundPort = 0;
};

// A port on 127.0.0.1 that listens but never accepts: its queue of
// connections waiting to be accepted is held full, so the system drops every
// further attempt to connect, and a client waits for an answer that never
// comes, as from a host that has gone silent.
class UnacceptingPort {
 public:
  UnacceptingPort();
  ~UnacceptingPort();
  UnacceptingPort(const UnacceptingPort&) = delete;
  UnacceptingPort& operator=(const UnacceptingPort&) = delete;
  unsigned short port() const { return boundPort; }

 private:
  int listener = -1;
  int waiting = -1;  // the connection that fills the queue
  unsigned short boundPort = 0;
};

// The gzip form of bytes, as a server would send it.
std::string gzipBytes(const std::string& bytes);
