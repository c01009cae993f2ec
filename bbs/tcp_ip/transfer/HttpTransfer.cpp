#include "bbs/tcp_ip/transfer/HttpTransfer.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include <strings.h>

#include "bbs/tcp_ip/transfer/CookieJars.h"
#include "bbs/tcp_ip/transfer/ResponseHeadParser.h"

namespace BBS {
namespace TCP_IP {

namespace {

using Clock = std::chrono::steady_clock;

// The library checks the host name itself once the chain is verified, and
// records a failed check as "unspecified"; no key is pinned, so that check
// is the only one of its own.
CertificateRefusal refusalOf(long verifyResult) {
  switch (verifyResult) {
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return CertificateRefusal::otherHost;
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return CertificateRefusal::expired;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
      return CertificateRefusal::unknownAuthority;
    default:
      return CertificateRefusal::other;
  }
}

// Each wait for the socket is cut into slices this long, so that a raised
// stop signal ends the transfer within about this time.
constexpr std::chrono::milliseconds waitSlice{50};
// Fewer, larger reads of a large body.
constexpr long receiveBufferBytes = 256 * 1024;
// Received bytes not yet read past which the transfer pauses until the
// reader has caught up: the library may read many buffers in one step, and
// a body must never be held whole in memory.
constexpr std::size_t pauseAtBytes = 256 * 1024;

// Headers the library adds by itself unless the request names them; an
// empty value keeps them off the wire.
const char* const libraryHeaders[] = {
    "Accept", "Expect", "Proxy-Connection", "Pragma", "Transfer-Encoding", "Content-Type"};

void initialiseLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool names(const std::string& line, const char* name) {
  const size_t length = std::strlen(name);
  return line.size() > length && line[length] == ':' &&
         strncasecmp(line.c_str(), name, length) == 0;
}

}  // namespace

struct HttpTransfer::Exchange {
  Request request;
  // Copied by its characters: the transfer runs on a worker thread.
  std::string proxy;
  std::string trustedCertificates;
  std::vector<std::string> resolveList;
  std::shared_ptr<const std::atomic<bool>> stop;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* resolved = nullptr;
  bool attached = false;

  ResponseHeadParser parser;
  bool headBroken = false;
  // Where the reader waits for bytes: the body callback fills it directly.
  char* target = nullptr;
  std::size_t targetSize = 0;
  std::size_t targetFilled = 0;
  std::string body;  // received beyond the reader's buffer, not yet read
  std::size_t bodyRead = 0;
  std::uint64_t received = 0;
  bool tooLarge = false;
  bool paused = false;
  bool progressed = false;  // the last step brought bytes

  std::chrono::milliseconds timeout;
  Clock::time_point end;
  Clock::time_point lastActivity;
  curl_off_t uploaded = 0;
  bool stopped = false;
  bool timedOut = false;
  bool finished = false;
  CURLcode result = CURLE_OK;
  CertificateRefusal refusal = CertificateRefusal::none;

  Exchange(Request toSend, const TransferPolicy& policy,
           std::shared_ptr<const std::atomic<bool>> stopSignal)
      : request(std::move(toSend)),
        proxy(policy.proxy.utf8_str()),
        trustedCertificates(policy.extraTrustedCertificates.fn_str()),
        stop(std::move(stopSignal)),
        timeout(policy.timeout) {
    for (const wxString& entry : policy.resolveList) resolveList.emplace_back(entry.utf8_str());
    lastActivity = Clock::now();
    end = lastActivity + policy.deadline;
  }

  ~Exchange() {
    if (attached) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolved);
  }

  bool stopRaised() const { return stop && stop->load(); }

  bool configure();
  void step();
  void finish() { finished = true; }

  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadedNow);
};

size_t HttpTransfer::Exchange::onHeader(char* data, size_t size, size_t count, void* self) {
  auto& exchange = *static_cast<Exchange*>(self);
  const size_t bytes = size * count;
  exchange.lastActivity = Clock::now();
  // Trailer fields after a chunked HTTP/1.1 body; nothing reads them.
  if (exchange.parser.isComplete() && exchange.request.http11) return bytes;
  switch (exchange.parser.feed(data, bytes)) {
    case ResponseHeadParser::Verdict::more:
      return bytes;
    case ResponseHeadParser::Verdict::complete: {
      const int status = exchange.parser.head().status;
      if (status >= 200) return bytes;
      if (exchange.request.interimHeadsPassed) {
        exchange.parser.restart();
        return bytes;
      }
      // The library would go on to the next head; this client reports the
      // interim one and reads no further.
      return 0;
    }
    case ResponseHeadParser::Verdict::broken:
      break;
  }
  exchange.headBroken = true;
  return 0;
}

size_t HttpTransfer::Exchange::onBody(char* data, size_t size, size_t count, void* self) {
  auto& exchange = *static_cast<Exchange*>(self);
  const size_t bytes = size * count;
  const bool readerWaits =
      exchange.target != nullptr && exchange.targetFilled < exchange.targetSize;
  if (!readerWaits && exchange.body.size() - exchange.bodyRead >= pauseAtBytes) {
    // The library keeps these bytes and hands them over again on resuming.
    exchange.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  exchange.lastActivity = Clock::now();
  exchange.received += bytes;
  if (exchange.received > exchange.request.maxBodyBytes) {
    exchange.tooLarge = true;
    return 0;
  }
  size_t taken = 0;
  if (readerWaits) {
    taken = std::min(bytes, exchange.targetSize - exchange.targetFilled);
    std::memcpy(exchange.target + exchange.targetFilled, data, taken);
    exchange.targetFilled += taken;
  }
  exchange.body.append(data + taken, bytes - taken);
  return bytes;
}

int HttpTransfer::Exchange::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t,
                                       curl_off_t uploadedNow) {
  auto& exchange = *static_cast<Exchange*>(self);
  if (uploadedNow != exchange.uploaded) {
    exchange.uploaded = uploadedNow;
    exchange.lastActivity = Clock::now();
  }
  return exchange.stopRaised() ? 1 : 0;
}

bool HttpTransfer::Exchange::configure() {
  initialiseLibraryOnce();
  easy = curl_easy_init();
  multi = curl_multi_init();
  if (easy == nullptr || multi == nullptr) return false;

  for (const std::string& line : request.headerLines) {
    curl_slist* longer = curl_slist_append(headers, line.c_str());
    if (longer == nullptr) return false;
    headers = longer;
  }
  for (const char* name : libraryHeaders) {
    const bool named = std::any_of(request.headerLines.begin(), request.headerLines.end(),
                                   [name](const std::string& line) { return names(line, name); });
    if (named) continue;
    curl_slist* longer = curl_slist_append(headers, (std::string(name) + ":").c_str());
    if (longer == nullptr) return false;
    headers = longer;
  }

  const long timeoutMs = static_cast<long>(timeout.count());
  const long deadlineMs = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(end - lastActivity).count());

  bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // A resolver that hangs is left behind instead of waited for. Older
  // libraries without the option wait for it when the transfer goes.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  ok = ok &&
       curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                        request.http11 ? CURL_HTTP_VERSION_1_1 : CURL_HTTP_VERSION_1_0) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
  // The request's headers go to the server alone, never into a proxy's
  // CONNECT; and the proxy's answer to it is no head of the response.
  ok = ok && curl_easy_setopt(easy, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L) == CURLE_OK;
  // Chunks are undone only for HTTP/1.1; an HTTP/1.0 answer that names a
  // transfer coding is refused by the caller, with the coding left in place.
  ok = ok &&
       curl_easy_setopt(easy, CURLOPT_HTTP_TRANSFER_DECODING, request.http11 ? 1L : 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::onHeader) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::onBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Exchange::onProgress) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, deadlineMs) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, receiveBufferBytes) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (ok && !trustedCertificates.empty())
    ok = curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCertificates.c_str()) == CURLE_OK;
  if (ok && !proxy.empty()) ok = curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK;
  for (const std::string& entry : resolveList) {
    curl_slist* longer = curl_slist_append(resolved, entry.c_str());
    if (longer == nullptr) return false;
    resolved = longer;
  }
  if (ok && resolved != nullptr) {
    ok = curl_easy_setopt(easy, CURLOPT_RESOLVE, resolved) == CURLE_OK;
  }
  if (ok && request.post) {
    ok = curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(request.postBody.size())) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.postBody.data()) == CURLE_OK;
  }
  if (ok && !request.cookieHost.empty()) {
    CURLSH* jar = CookieJars::jarOf(request.cookieHost);
    // An empty file name starts the cookie engine without reading a file;
    // no jar file is named, so nothing is ever written.
    ok = jar != nullptr && curl_easy_setopt(easy, CURLOPT_SHARE, jar) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "") == CURLE_OK;
  }
  ok = ok && curl_multi_add_handle(multi, easy) == CURLM_OK;
  attached = ok;
  return ok;
}

void HttpTransfer::Exchange::step() {
  if (finished) return;
  if (easy == nullptr && !configure()) {
    result = CURLE_FAILED_INIT;
    finish();
    return;
  }
  if (stopRaised()) {
    stopped = true;
    finish();
    return;
  }
  const Clock::time_point now = Clock::now();
  const Clock::time_point idleEnd = lastActivity + timeout;
  if (now >= idleEnd || now >= end) {
    timedOut = true;
    finish();
    return;
  }
  // While bytes stream in, the socket is read again at once; only when a
  // step brought nothing does the next one wait for the socket.
  if (!progressed) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(idleEnd, end) - now);
    const int wait = static_cast<int>(std::min(left, waitSlice).count());
    curl_multi_poll(multi, nullptr, 0, wait, nullptr);
  }
  const Clock::time_point activityBefore = lastActivity;
  int running = 0;
  curl_multi_perform(multi, &running);
  progressed = lastActivity != activityBefore;
  if (running != 0) return;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  if (result == CURLE_ABORTED_BY_CALLBACK && stopRaised()) stopped = true;
  if (result == CURLE_PEER_FAILED_VERIFICATION) {
    long verifyResult = X509_V_OK;
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    refusal = refusalOf(verifyResult);
  }
  finish();
}

HttpTransfer::HttpTransfer(Request request, const TransferPolicy& policy,
                           std::shared_ptr<const std::atomic<bool>> stop)
    : exchange(std::make_unique<Exchange>(std::move(request), policy, std::move(stop))) {}

HttpTransfer::~HttpTransfer() = default;

const ResponseHead& HttpTransfer::awaitHead() {
  while (!exchange->parser.isComplete() && !exchange->finished) exchange->step();
  return exchange->parser.head();
}

std::size_t HttpTransfer::readBody(char* buffer, std::size_t size) {
  Exchange& x = *exchange;
  if (x.bodyRead < x.body.size()) {
    const std::size_t count = std::min(size, x.body.size() - x.bodyRead);
    std::memcpy(buffer, x.body.data() + x.bodyRead, count);
    x.bodyRead += count;
    if (x.bodyRead == x.body.size()) {
      x.body.clear();
      x.bodyRead = 0;
    }
    return count;
  }
  if (size == 0 || x.finished) return 0;
  // The bytes go straight into the reader's buffer, without a copy between.
  x.target = buffer;
  x.targetSize = size;
  x.targetFilled = 0;
  if (x.paused) {
    x.paused = false;
    x.lastActivity = Clock::now();
    // Hands over the bytes held back at once, through the body callback.
    curl_easy_pause(x.easy, CURLPAUSE_CONT);
  }
  while (x.targetFilled == 0 && !x.finished) x.step();
  x.target = nullptr;
  return x.targetFilled;
}

CertificateRefusal HttpTransfer::certificateRefusal() const { return exchange->refusal; }

HttpTransfer::Outcome HttpTransfer::outcome() const {
  const Exchange& x = *exchange;
  if (x.stopped) return Outcome::stopped;
  if (!x.finished) return Outcome::running;
  const bool whole =
      x.result == CURLE_OK && !x.timedOut && !x.tooLarge && !x.headBroken && x.parser.isComplete();
  return whole ? Outcome::complete : Outcome::failed;
}

}  // namespace TCP_IP
}  // namespace BBS
