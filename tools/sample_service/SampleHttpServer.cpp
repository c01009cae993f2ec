/*
 * Serves the sample site over HTTP/1.0 and 1.1 on loopback addresses, with TLS when an identity is
 * given. One acceptor thread polls the listeners and hands a connection to a detached thread,
 * which reads requests in turn and answers them. An answer first takes the redirect, delay and
 * replaced document that apply, under the one lock that guards the tables changed at run time, and
 * then sends without it. Replaced documents win over those of the site, which is only read. On
 * destruction the acceptor is stopped and joined first, then the open connections are shut down
 * and waited for.
 */
#include "tools/sample_service/SampleHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>

#include "tools/sample_service/SampleBbsCgi.h"
#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleSite.h"
#include "tools/sample_service/TlsConnection.h"

namespace SampleService {

namespace {

// Checked before each read, so the buffer can pass it by nearly one read: at 16383 bytes another
// 4096 may still be added.
constexpr size_t maxHeadBytes = 16 * 1024;
// A post's form is small; a larger body is refused unread.
constexpr size_t maxBodyBytes = 64 * 1024;
const char* const bbsCgiPath = "/test/bbs.cgi";
// Set as the socket's receive timeout, so that a silent client does not hold its thread for good.
constexpr int idleSeconds = 15;

std::string lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Returns a listening socket that the caller must close, or -1 on any failure.
int listenOn(const std::string& address, unsigned short port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) return -1;
  // Loopback only: 127.0.0.0/8.
  if ((ntohl(where.sin_addr.s_addr) >> 24) != 127) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  // Lets a restarted service bind its port again while old connections still linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      listen(fd, 64) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// Stands outside the unnamed namespace because a member function of SampleHttpServer takes it as a
// parameter.
struct HttpRequest {
  std::string method, target, version;
  std::map<std::string, std::string> headers;  // names in lower case
};

namespace {

// Splits a head that comes without its final blank line. The method ends at the first space and
// the version starts after the last, so "GET /a b HTTP/1.1" gives the target "/a b". Fewer than
// two spaces fail, and so does an empty head, which serveConnection relies on to get a 400.
bool parseRequest(const std::string& head, HttpRequest& request) {
  size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t firstSpace = requestLine.find(' ');
  const size_t lastSpace = requestLine.rfind(' ');
  if (firstSpace == std::string::npos || firstSpace == lastSpace) return false;
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  request.version = requestLine.substr(lastSpace + 1);
  size_t start = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (start < head.size()) {
    lineEnd = head.find("\r\n", start);
    // The last header has no line end of its own, as the caller cut the head before it.
    if (lineEnd == std::string::npos) lineEnd = head.size();
    const std::string line = head.substr(start, lineEnd - start);
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    // A header that comes twice keeps its last value.
    request.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
    start = lineEnd + 2;
  }
  return true;
}

// The "Content-Length" of a request head: 0 when there is none, -1 when it
// is no plain number.
long long contentLength(const std::string& head) {
  // Lowering keeps the length, so a position found in the lowered copy also holds in head. This
  // works on the raw text because the body's length is needed before answer parses the head.
  const std::string lowered = lower(head);
  const size_t at = lowered.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the searched text: two bytes of line end and fifteen of "content-length:".
  const size_t start = at + 17;
  const std::string value = trim(head.substr(start, head.find("\r\n", start) - start));
  // Twelve digits at most keep std::stoll from overflowing; a sign is refused as well, since only
  // digits pass.
  if (value.empty() || value.size() > 12 ||
      value.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  return std::stoll(value);
}

std::string header(const HttpRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? "" : found->second;
}

// True when the request lists gzip (or x-gzip) without q=0.
bool acceptsGzip(const std::string& acceptEncoding) {
  // The first gzip item decides. "br, gzip;q=0" gives false, "gzip;q=0.5" true, and a parameter
  // other than q counts as acceptance. A bare "*" is not taken for gzip.
  size_t start = 0;
  while (start <= acceptEncoding.size()) {
    size_t end = acceptEncoding.find(',', start);
    if (end == std::string::npos) end = acceptEncoding.size();
    const std::string item = lower(acceptEncoding.substr(start, end - start));
    const size_t semicolon = item.find(';');
    const std::string coding = trim(item.substr(0, semicolon));
    if (coding == "gzip" || coding == "x-gzip") {
      if (semicolon == std::string::npos) return true;
      const std::string parameter = trim(item.substr(semicolon + 1));
      if (parameter.rfind("q=", 0) != 0) return true;
      return std::strtod(parameter.c_str() + 2, nullptr) > 0;
    }
    start = end + 1;
  }
  return false;
}

// The path of an origin-form or absolute-form target, without its query.
std::string pathOf(std::string target) {
  const size_t schemeEnd = target.find("://");
  if (schemeEnd != std::string::npos &&
      (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0)) {
    const size_t slash = target.find('/', schemeEnd + 3);
    target = slash == std::string::npos ? "/" : target.substr(slash);
  }
  return target.substr(0, target.find('?'));
}

std::string statusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 304:
      return "Not Modified";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Payload Too Large";
    case 505:
      return "HTTP Version Not Supported";
  }
  return "Error";
}

// Each run of the service sets a cookie of its own, so a client's cookie
// from an earlier run is asked to confirm again.
std::string freshCookie() {
  static std::atomic<unsigned> runs{0};
  std::random_device random;
  char text[32];
  // Eight hex digits of random number and four of the run counter; the counter keeps servers of
  // one process apart, and its mask holds it to four digits.
  std::snprintf(text, sizeof text, "PON=%08x%04x", random(), ++runs & 0xFFFFu);
  return text;
}

// The name a request is for, in lower case, without its port.
std::string hostOf(const std::string& hostHeader) {
  // "Sample1.5ch.io:8443" becomes "sample1.5ch.io". A bracketed IPv6 address is left as it is,
  // because its colons do not mark a port alone.
  std::string host = lower(hostHeader);
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']') == std::string::npos) host.erase(colon);
  return host;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string errorPage(int status) {
  return "<html><head><title>" + std::to_string(status) + " " + statusText(status) +
         "</title></head><body><h1>" + std::to_string(status) + " " + statusText(status) +
         "</h1></body></html>\n";
}

}  // namespace

// The first address must succeed, otherwise the constructor throws; a later one that fails is
// reported and skipped.
SampleHttpServer::SampleHttpServer(const SampleSite& servedSite,
                                   const std::vector<std::string>& addresses, unsigned short port,
                                   bool logEachRequest, const TlsIdentity* identity)
    : cookie(freshCookie()),
      site(servedSite),
      logRequests(logEachRequest),
      tls(identity != nullptr ? std::make_unique<TlsServerContext>(*identity) : nullptr) {
  for (const std::string& address : addresses) {
    // With port 0 the system picks a port for the first address, which is read back below, and the
    // other addresses then use the same one. Boards on both hosts can so be reached under one port
    // number.
    const int fd = listenOn(address, listeningPort != 0 ? listeningPort : port);
    if (fd < 0) {
      if (listeners.empty()) throw std::runtime_error("cannot listen on " + address);
      std::fprintf(stderr,
                   "kestrune_sample_service: cannot listen on %s; its boards are not served\n",
                   address.c_str());
      continue;
    }
    if (listeningPort == 0) {
      sockaddr_in bound{};
      socklen_t length = sizeof bound;
      getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
      listeningPort = ntohs(bound.sin_port);
    }
    listeners.push_back(fd);
    listening.push_back(address);
  }
  if (listeners.empty()) throw std::runtime_error("no address to listen on");
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  wakeRead = ends[0];
  wakeWrite = ends[1];
  // Started last, since the thread uses the listeners and the pipe at once.
  acceptor = std::thread([this] { acceptLoop(); });
}

SampleHttpServer::~SampleHttpServer() {
  {
    // The flag is set under the lock so that a request about to sleep in its delay cannot check
    // it, miss the notification and then wait its full time.
    std::lock_guard<std::mutex> guard(lock);
    stopping = true;
  }
  stopped.notify_all();
  const char wake = 'x';
  // One byte in the pipe makes the acceptor's poll return at once.
  if (write(wakeWrite, &wake, 1) < 0) {
    // The acceptor also looks at the flag once a second.
  }
  // Joined before the lock is taken, because the acceptor may need that lock to finish. After this
  // no connection is added to the open ones.
  acceptor.join();
  std::unique_lock<std::mutex> guard(lock);
  // The shutdown wakes threads that are blocked in a receive; closing the socket is left to the
  // thread that serves it.
  for (const int connection : open) shutdown(connection, SHUT_RDWR);
  // The connection threads are detached and use this object, so it must not go before the last has
  // taken itself off the list. The wait releases the lock for them.
  allClosed.wait(guard, [this] { return open.empty(); });
  guard.unlock();
  for (const int fd : listeners) close(fd);
  close(wakeRead);
  close(wakeWrite);
}

void SampleHttpServer::delay(const std::string& path, std::chrono::milliseconds wait) {
  std::lock_guard<std::mutex> guard(lock);
  // Zero or a negative time takes the delay away again.
  if (wait.count() > 0) {
    delays[path] = wait;
  } else {
    delays.erase(path);
  }
}

void SampleHttpServer::replace(const std::string& path,
                               std::shared_ptr<const SampleDocument> document) {
  std::lock_guard<std::mutex> guard(lock);
  // A null document drops the replacement, so the site's own document shows again. An answer under
  // way holds its own shared pointer and is not disturbed.
  if (document) {
    replaced[path] = std::move(document);
  } else {
    replaced.erase(path);
  }
}

void SampleHttpServer::moveBoard(const std::string& boardKey, const std::string& newServer) {
  std::lock_guard<std::mutex> guard(lock);
  moveBoardLocked(boardKey, newServer);
}

// The count is of requests since the server started, not since this call: if the trigger has been
// asked for often enough already, the board moves now.
void SampleHttpServer::moveBoardAfter(const std::string& trigger, std::size_t times,
                                      const std::string& boardKey, const std::string& newServer) {
  std::lock_guard<std::mutex> guard(lock);
  if (served[trigger] >= times) {
    moveBoardLocked(boardKey, newServer);
  } else {
    // The empty path marks the entry as a board move; answer tells the two kinds of entry apart by
    // it.
    laterReplacements.push_back({trigger, times, "", nullptr, boardKey, newServer});
  }
}

// The caller must hold the lock, which is not recursive. The menu is made anew from all moves so
// far and takes the place of any earlier replacement of that page.
void SampleHttpServer::moveBoardLocked(const std::string& boardKey, const std::string& newServer) {
  movedBoards[boardKey] = newServer;
  replaced["/bbsmenu.html"] =
      std::make_shared<const SampleDocument>(todaysMenuDocument(movedBoards));
}

// Gives the status and the new address, or status 0 for no redirect. It reads the moved boards, so
// the caller must hold the lock.
std::pair<int, std::string> SampleHttpServer::redirectOf(const std::string& host,
                                                         const std::string& requestTarget) const {
  // The path and query, also of a target in absolute form.
  std::string target = requestTarget;
  if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) {
    const size_t slash = target.find('/', target.find("://") + 3);
    target = slash == std::string::npos ? "/" : target.substr(slash);
  }
  // The service's old domain answers with its new one.
  const std::string oldDomain = ".5ch.net";
  if (endsWith(host, oldDomain) && host.size() > oldDomain.size()) {
    return {301, "https://" + host.substr(0, host.size() - oldDomain.size()) + ".5ch.io" + target};
  }
  const std::string path = pathOf(target);
  // The search starts after the leading slash: in "/news/dat/1.dat" it finds position 5, and the
  // key is "news". A path without a second slash names no board.
  const size_t keyEnd = path.find('/', 1);
  if (path.empty() || path[0] != '/' || keyEnd == std::string::npos) return {0, ""};
  const std::string key = path.substr(1, keyEnd - 1);
  const auto moved = movedBoards.find(key);
  const SampleBoard* board = findSampleBoard(key);
  // Only the board's former server redirects. Requests to a loopback address or to the new server
  // get the documents, without which a client following the redirect would be sent round again.
  if (moved == movedBoards.end() || board == nullptr || host != board->server) return {0, ""};
  // Unlike a 301, a 308 obliges the client to repeat the same method and body, so a post stays a
  // post.
  return {308, "https://" + moved->second + target};
}

void SampleHttpServer::acceptLoop() {
  std::vector<pollfd> watched;
  for (const int fd : listeners) watched.push_back({fd, POLLIN, 0});
  // The pipe goes last, and the loop below stops one short of it: it exists to end the poll, and
  // its byte is never read.
  watched.push_back({wakeRead, POLLIN, 0});
  while (!stopping) {
    if (poll(watched.data(), watched.size(), 1000) <= 0) continue;
    for (size_t i = 0; i + 1 < watched.size(); ++i) {
      if ((watched[i].revents & POLLIN) == 0) continue;
      const int connection = accept4(watched[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::lock_guard<std::mutex> guard(lock);
      // Looked at again under the lock, as the server may have begun to stop while the connection
      // was being accepted.
      if (stopping) {
        close(connection);
        continue;
      }
      // Entered before its thread starts, so the destructor cannot overlook a thread that has not
      // run yet.
      open.insert(connection);
      std::thread([this, connection] { serveConnection(connection); }).detach();
    }
  }
}

void SampleHttpServer::serveConnection(int connection) {
  timeval idle{idleSeconds, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  // Bytes received beyond the current request stay here and begin the next one, so a client may
  // send several requests without waiting.
  std::string pending;
  char buffer[4096];
  TlsConnection peer(connection);
  bool keepOpen = !tls || peer.acceptTlsIfOffered(*tls);
  while (keepOpen) {
    size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos &&
           pending.size() < maxHeadBytes) {
      const ssize_t count = peer.receive(buffer, sizeof buffer);
      if (count <= 0) break;
      pending.append(buffer, static_cast<size_t>(count));
    }
    if (headEnd == std::string::npos) {
      // The empty head fails to parse, which is what makes the answer a 400. A client that just
      // closed or fell silent gets no answer.
      if (pending.size() >= maxHeadBytes) answer(peer, "", "", true);  // 400, then close
      break;
    }
    const std::string head = pending.substr(0, headEnd);
    pending.erase(0, headEnd + 4);
    const long long length = contentLength(head);
    // A length that is no plain number takes the same way as one that is too large. The body stays
    // unread, so the connection cannot go on: its bytes would be taken for the next request.
    if (length < 0 || static_cast<unsigned long long>(length) > maxBodyBytes) {
      answer(peer, head, "", false);  // 413, then close
      break;
    }
    while (pending.size() < static_cast<size_t>(length)) {
      const ssize_t count = peer.receive(buffer, sizeof buffer);
      if (count <= 0) break;
      pending.append(buffer, static_cast<size_t>(count));
    }
    // The client stopped before its body was complete, so the request is dropped unanswered.
    if (pending.size() < static_cast<size_t>(length)) break;
    const std::string body = pending.substr(0, static_cast<size_t>(length));
    pending.erase(0, static_cast<size_t>(length));
    keepOpen = answer(peer, head, body, true);
  }
  peer.closeTls();
  shutdown(connection, SHUT_WR);
  close(connection);
  // The notification is given with the lock held: the destructor cannot leave its wait, and
  // destroy the condition variable, before this thread lets go.
  std::lock_guard<std::mutex> guard(lock);
  open.erase(connection);
  allClosed.notify_all();
}

// Counts like moveBoardAfter, from the server's start. The path must not be empty, because an
// empty one is read as a board move.
void SampleHttpServer::replaceAfter(const std::string& trigger, std::size_t times,
                                    const std::string& path,
                                    std::shared_ptr<const SampleDocument> document) {
  std::lock_guard<std::mutex> guard(lock);
  if (served[trigger] >= times) {
    replaced[path] = std::move(document);
  } else {
    laterReplacements.push_back({trigger, times, path, std::move(document), "", ""});
  }
}

// Counts requests as they arrive, before any delay, and includes HEAD requests, posts, redirects
// and paths that turn out not to exist. Those refused with 400, 405, 413 or 505 are left out.
std::size_t SampleHttpServer::requestsFor(const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock);
  const auto found = served.find(path);
  return found == served.end() ? 0 : found->second;
}

std::size_t SampleHttpServer::tlsRequestsFor(const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock);
  const auto found = servedOverTls.find(path);
  return found == servedOverTls.end() ? 0 : found->second;
}

// Returns whether the connection may carry another request. Up to the document lookup a status of
// 200 means "nothing wrong so far"; the first check that fails decides the status.
bool SampleHttpServer::answer(TlsConnection& connection, const std::string& head,
                              const std::string& body, bool bodyRead) {
  HttpRequest request;
  int status = 200;
  if (!parseRequest(head, request)) {
    status = 400;
  } else if (request.version != "HTTP/1.0" && request.version != "HTTP/1.1") {
    status = 505;
  } else if (!bodyRead) {
    status = 413;
  } else if (request.method == "POST") {
    if (pathOf(request.target) != bbsCgiPath) status = 405;
  } else if (request.method != "GET" && request.method != "HEAD") {
    status = 405;
  }
  const bool http11 = request.version == "HTTP/1.1";

  // Stays empty for a refused request, which keeps it out of the counts below.
  const std::string path = status == 200 ? pathOf(request.target) : std::string();
  std::chrono::milliseconds wait{0};
  // Shares ownership, so the document survives being replaced while this request waits or sends.
  std::shared_ptr<const SampleDocument> replacement;
  std::pair<int, std::string> redirect{0, ""};
  {
    std::lock_guard<std::mutex> guard(lock);
    if (status == 200) redirect = redirectOf(hostOf(header(request, "host")), request.target);
    if (const auto found = delays.find(path); found != delays.end()) wait = found->second;
    if (const auto found = replaced.find(path); found != replaced.end())
      replacement = found->second;
    if (!path.empty()) {
      // The count includes this request. With times 2, the second request sets off the change but
      // still gets the old document, and the third gets the new one.
      const std::size_t times = ++served[path];
      if (connection.overTls()) ++servedOverTls[path];
      // This request still gets what was there; the next ones the change.
      for (auto later = laterReplacements.begin(); later != laterReplacements.end();) {
        if (later->trigger == path && times >= later->times) {
          if (later->path.empty()) {
            moveBoardLocked(later->movedBoard, later->newServer);
          } else {
            replaced[later->path] = later->document;
          }
          later = laterReplacements.erase(later);
        } else {
          ++later;
        }
      }
    }
  }
  if (wait.count() > 0) {
    // Cut short when the server goes, so that a long delay does not hold it.
    std::unique_lock<std::mutex> guard(lock);
    // Waiting gives up the lock, so other connections go on meanwhile. What a GET answers was
    // settled above: a replacement made during the delay does not show in it.
    stopped.wait_for(guard, wait, [this] { return stopping.load(); });
  }
  // Comes before the branch for posts, so a post to a host that redirects is redirected as well
  // and not carried out.
  if (status == 200 && redirect.first != 0) {
    const std::string page = errorPage(redirect.first);
    std::string response = request.version + " " + std::to_string(redirect.first) + " " +
                           statusText(redirect.first) + "\r\n";
    response += "Date: " + httpDate(std::time(nullptr)) + "\r\n";
    response += "Server: kestrune_sample_service\r\n";
    response += "Location: " + redirect.second + "\r\n";
    response += "Content-Type: text/html; charset=US-ASCII\r\n";
    response += "Content-Length: " + std::to_string(page.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (request.method != "HEAD") response += page;
    if (logRequests) {
      std::printf("%s %s %d %s\n", request.method.c_str(), request.target.c_str(), redirect.first,
                  redirect.second.c_str());
      std::fflush(stdout);
    }
    connection.sendAll(response);
    return false;
  }
  // A post that still has status 200 here is for bbs.cgi, since other paths got a 405 above.
  if (status == 200 && request.method == "POST") return answerPost(connection, request, body);
  const SampleDocument* document = status != 200 ? nullptr
                                   : replacement ? replacement.get()
                                                 : site.find(path);
  if (status == 200 && document == nullptr) status = 404;
  const bool gzip = document != nullptr && acceptsGzip(header(request, "accept-encoding"));
  std::string eTag;
  // The closing quote is cut off and put back after the suffix: "abc" in quotes becomes "abc-gzip"
  // in quotes. This relies on the document's tag ending in a quote.
  if (document != nullptr) {
    // The gzip form is another representation, so it has a tag of its own.
    eTag = gzip ? document->eTag.substr(0, document->eTag.size() - 1) + "-gzip\"" : document->eTag;
    const std::string ifNoneMatch = header(request, "if-none-match");
    // Searching for the quoted tag as a substring also finds it in a list of tags and behind a
    // weak "W/" prefix.
    if (!ifNoneMatch.empty() &&
        (ifNoneMatch == "*" || ifNoneMatch.find(eTag) != std::string::npos)) {
      status = 304;
    }
  }

  // HTTP/1.1 keeps the connection unless asked not to; after a refused request
  // its body, if any, was never read, so the connection closes.
  const bool keepAlive = http11 && (status == 200 || status == 304 || status == 404) &&
                         lower(header(request, "connection")).find("close") == std::string::npos;
  // Filled for HEAD too, because Content-Length must tell the size a GET would get; only the
  // sending leaves it out.
  const std::string answerBody = status == 200   ? (gzip ? document->gzipBody : document->body)
                                 : status == 304 ? std::string()
                                                 : errorPage(status);
  // A request whose version could not be read, or is another one, is answered as HTTP/1.0.
  std::string response = (http11 ? "HTTP/1.1 " : "HTTP/1.0 ") + std::to_string(status) + " " +
                         statusText(status) + "\r\n";
  response += "Date: " + httpDate(std::time(nullptr)) + "\r\n";
  response += "Server: kestrune_sample_service\r\n";
  if (document != nullptr) {
    response += "Last-Modified: " + document->lastModified + "\r\n";
    response += "ETag: " + eTag + "\r\n";
    response += "Vary: Accept-Encoding\r\n";
  }
  if (status == 405) {
    response += pathOf(request.target) == bbsCgiPath ? "Allow: POST\r\n" : "Allow: GET, HEAD\r\n";
  }
  if (status != 304) {
    response +=
        "Content-Type: " +
        (status == 200 ? document->contentType : std::string("text/html; charset=US-ASCII")) +
        "\r\n";
    if (status == 200 && gzip) response += "Content-Encoding: gzip\r\n";
    response += "Content-Length: " + std::to_string(answerBody.size()) + "\r\n";
  }
  response += std::string("Connection: ") + (keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
  if (request.method != "HEAD") response += answerBody;

  if (logRequests) {
    std::printf("%s %s %d%s %zu\n", request.method.c_str(), request.target.c_str(), status,
                gzip && status == 200 ? " gzip" : "", answerBody.size());
    std::fflush(stdout);
  }
  // A failed send ends the connection as well.
  return connection.sendAll(response) && keepAlive;
}

}  // namespace SampleService

namespace SampleService {

// Carries out the post and sends its page. The lock covers the reading and replacing of documents
// but not the sending, so a slow client does not hold up the others.
bool SampleHttpServer::answerPost(TlsConnection& connection, const HttpRequest& request,
                                  const std::string& form) {
  BbsCgiAnswer answer;
  {
    // The documents a post grows are read and replaced in one step, so that
    // two posts at once both land.
    std::lock_guard<std::mutex> guard(lock);
    const auto documentAt =
        [this](const std::string& path) -> std::shared_ptr<const SampleDocument> {
      // Earlier posts left their grown documents here, so looking here first makes a new message
      // follow theirs instead of starting from the site's original.
      if (const auto found = replaced.find(path); found != replaced.end()) return found->second;
      // The site outlives the server: a pointer that owns nothing.
      return std::shared_ptr<const SampleDocument>(std::shared_ptr<void>(), site.find(path));
    };
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    answer = SampleService::answerPost(form, header(request, "cookie"), cookie, documentAt,
                                       static_cast<long long>(std::time(nullptr)));
    for (auto& [path, document] : answer.changed) replaced[path] = std::move(document);
  }
  std::string response = request.version + " 200 OK\r\n";
  response += "Date: " + httpDate(std::time(nullptr)) + "\r\n";
  response += "Server: kestrune_sample_service\r\n";
  if (!answer.setCookie.empty()) response += "Set-Cookie: " + answer.setCookie + "\r\n";
  response += "Content-Type: text/html; charset=Shift_JIS\r\n";
  response += "Content-Length: " + std::to_string(answer.page.size()) + "\r\n";
  response += "Connection: close\r\n\r\n";
  response += answer.page;
  if (logRequests) {
    std::printf("POST %s 200 %zu\n", request.target.c_str(), answer.page.size());
    std::fflush(stdout);
  }
  connection.sendAll(response);
  // The response has announced "Connection: close", so the connection ends whether or not the send
  // succeeded.
  return false;
}

}  // namespace SampleService
