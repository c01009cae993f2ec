#pragma once
// The sample service's HTTP server: HTTP/1.0 and 1.1 on loopback addresses
// only, GET and HEAD of the sample site's documents, gzip when the request
// accepts it, "Last-Modified" and "ETag" on every document, 304 for a
// matching "If-None-Match", and 404 for any other path. Serves on a thread of
// its own, one more thread per connection, from construction to destruction.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace SampleService {

class SampleSite;

class SampleHttpServer {
 public:
  // Listens on the port at each address; port 0 takes a free port, the same
  // for every address. Throws std::runtime_error when the first address
  // cannot be used; later ones that fail are left out.
  SampleHttpServer(const SampleSite& site, const std::vector<std::string>& addresses,
                   unsigned short port, bool logRequests);
  ~SampleHttpServer();
  SampleHttpServer(const SampleHttpServer&) = delete;
  SampleHttpServer& operator=(const SampleHttpServer&) = delete;

  unsigned short port() const { return listeningPort; }
  // The addresses it really listens on.
  const std::vector<std::string>& addresses() const { return listening; }

 private:
  void acceptLoop();
  void serveConnection(int connection);
  // Answers one request; false when the connection is to be closed.
  bool answer(int connection, const std::string& head);

  const SampleSite& site;
  const bool logRequests;
  std::vector<int> listeners;
  std::vector<std::string> listening;
  unsigned short listeningPort = 0;
  int wakeRead = -1, wakeWrite = -1;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  std::mutex lock;
  std::condition_variable allClosed;
  std::set<int> open;  // connections being served
};

}  // namespace SampleService
