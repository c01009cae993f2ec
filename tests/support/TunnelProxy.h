#pragma once
// A proxy on 127.0.0.1 that opens tunnels (CONNECT) to loopback addresses
// only, as an HTTPS client asks of its proxy, and keeps the head of every
// request it receives. Each connection is served on a thread of its own; all
// are joined when the proxy goes.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TunnelProxy {
 public:
  TunnelProxy();
  ~TunnelProxy();
  TunnelProxy(const TunnelProxy&) = delete;
  TunnelProxy& operator=(const TunnelProxy&) = delete;

  unsigned short port() const { return listeningPort; }
  // The head of every request received so far, up to its empty line.
  std::vector<std::string> requests() const;

 private:
  void acceptLoop();
  void serve(int client);

  int listener = -1;
  int wakeRead = -1, wakeWrite = -1;
  unsigned short listeningPort = 0;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  mutable std::mutex lock;
  std::vector<std::string> received;
  std::vector<std::thread> workers;
};
