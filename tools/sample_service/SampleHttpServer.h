#pragma once
// The sample service's HTTP server: HTTP/1.0 and 1.1 on loopback addresses
// only, GET and HEAD of the sample site's documents, gzip when the request
// accepts it, "Last-Modified" and "ETag" on every document, 304 for a
// matching "If-None-Match", and 404 for any other path; POST of a message
// to "/test/bbs.cgi", which grows the thread's documents for the rest of
// the run. Serves on a thread of
// its own, one more thread per connection, from construction to destruction.
// Given a certificate, it serves HTTPS on the same port as well: a
// connection that opens with a TLS handshake is answered over TLS.
//
// Requests that name a server of today's form in "Host" (the names reach it
// through a resolve list) are answered as the service answers them today:
// a name under the old domain 5ch.net is sent on to the same name and path
// under 5ch.io (301), and a board that moved is sent from its old server to
// the same path on its new one (308). Any other request is answered by its
// path alone, whatever host it names.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace SampleService {

class SampleSite;
class TlsConnection;
class TlsServerContext;
struct SampleDocument;
struct HttpRequest;
struct TlsIdentity;

class SampleHttpServer {
 public:
  // Listens on the port at each address; port 0 takes a free port, the same
  // for every address. Throws std::runtime_error when the first address
  // cannot be used; later ones that fail are left out.
  // With tls, HTTPS too, under that certificate; throws std::runtime_error
  // when it cannot be used.
  SampleHttpServer(const SampleSite& site, const std::vector<std::string>& addresses,
                   unsigned short port, bool logRequests, const TlsIdentity* tls = nullptr);
  ~SampleHttpServer();
  SampleHttpServer(const SampleHttpServer&) = delete;
  SampleHttpServer& operator=(const SampleHttpServer&) = delete;

  unsigned short port() const { return listeningPort; }
  // The addresses it really listens on.
  const std::vector<std::string>& addresses() const { return listening; }

  // Test hooks, none in force by default. Answers for path wait this long
  // before they are sent (a slow service); zero takes the delay away.
  void delay(const std::string& path, std::chrono::milliseconds wait);
  // Serves document at path instead of the site's (null goes back to the
  // site's), so a test can change a list between two requests.
  void replace(const std::string& path, std::shared_ptr<const SampleDocument> document);
  // Once trigger has been served times times, path serves document (as
  // replace does): a thread that grows after the reader first fetched it.
  void replaceAfter(const std::string& trigger, std::size_t times, const std::string& path,
                    std::shared_ptr<const SampleDocument> document);
  // How many requests named path, and how many of them came over TLS.
  std::size_t requestsFor(const std::string& path) const;
  std::size_t tlsRequestsFor(const std::string& path) const;
  // Moves the board of boardKey to newServer: today's menu lists it there,
  // and its old server sends every request for it there (308).
  void moveBoard(const std::string& boardKey, const std::string& newServer);
  // Moves the board as moveBoard does once trigger has been served times
  // times.
  void moveBoardAfter(const std::string& trigger, std::size_t times, const std::string& boardKey,
                      const std::string& newServer);
  // The cookie a post must bring: the confirmation sets it, and it is new
  // with each server.
  const std::string cookie;

 private:
  void acceptLoop();
  void serveConnection(int connection);
  // Answers one request; false when the connection is to be closed.
  // bodyRead is false for a body too large to be read.
  bool answer(TlsConnection& connection, const std::string& head, const std::string& body,
              bool bodyRead);
  bool answerPost(TlsConnection& connection, const HttpRequest& request, const std::string& form);
  // Where the service sends a request for path on host, with the status it
  // sends it with; an empty location when it answers the request itself.
  std::pair<int, std::string> redirectOf(const std::string& host, const std::string& target) const;
  // With the lock held.
  void moveBoardLocked(const std::string& boardKey, const std::string& newServer);

  const SampleSite& site;
  const bool logRequests;
  std::vector<int> listeners;
  std::vector<std::string> listening;
  unsigned short listeningPort = 0;
  int wakeRead = -1, wakeWrite = -1;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  mutable std::mutex lock;
  std::condition_variable allClosed;
  std::condition_variable stopped;        // wakes delayed answers when the server goes
  std::unique_ptr<TlsServerContext> tls;  // null: plain HTTP only
  std::set<int> open;                     // connections being served
  std::map<std::string, std::chrono::milliseconds> delays;                // guarded by lock
  std::map<std::string, std::shared_ptr<const SampleDocument>> replaced;  // guarded by lock
  std::map<std::string, std::size_t> served;                              // guarded by lock
  std::map<std::string, std::size_t> servedOverTls;                       // guarded by lock
  std::map<std::string, std::string> movedBoards;  // board key -> new server; guarded by lock
  struct LaterReplacement {
    std::string trigger;
    std::size_t times;
    std::string path;  // with document; or, when empty, the board that moves
    std::shared_ptr<const SampleDocument> document;
    std::string movedBoard;
    std::string newServer;
  };
  std::vector<LaterReplacement> laterReplacements;  // guarded by lock
};

}  // namespace SampleService
