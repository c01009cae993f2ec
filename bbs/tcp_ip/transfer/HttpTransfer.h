#pragma once
// One HTTP exchange on libcurl, driven step by step from the thread that
// reads it, so that its body can be taken as a stream: the caller waits for
// the head, looks at it, and then pulls the body as it arrives, or drops the
// transfer.
//
// What the library would do on its own is switched off: no redirect is
// followed, no content or transfer coding is undone, no header is added
// that the request does not name, and only http and https are spoken.
// Certificates and host names are always checked. The proxy is the policy's
// or, when it names none, the one of the usual environment.
//
// Bounds: no byte for the policy's timeout (name resolution and connecting
// included), the whole exchange past its deadline, a body over its limit,
// and the stop signal each end the transfer. Made and used on one thread;
// transfers share nothing but the cookie jars of posting.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bbs/tcp_ip/CertificateRefusal.h"
#include "bbs/tcp_ip/TransferPolicy.h"
#include "bbs/tcp_ip/transfer/ResponseHead.h"

namespace BBS {
namespace TCP_IP {

class HttpTransfer {
 public:
  struct Request {
    std::string url;  // scheme, host, port and path, checked by the caller
    // "Name: value" lines, sent as they are; the library adds none.
    std::vector<std::string> headerLines;
    bool http11 = false;  // HTTP/1.0 otherwise
    bool post = false;
    std::string postBody;            // sent when post; its length is "Content-Length"
    std::uint64_t maxBodyBytes = 0;  // as received; one byte more fails
    // Interim (1xx) heads are passed over to the final one; otherwise an
    // interim head ends the transfer and is the head it reports.
    bool interimHeadsPassed = false;
    // Not empty: the cookies this host set are kept and sent back to it.
    std::string cookieHost;
  };

  enum class Outcome { running, complete, failed, stopped };

  // Starts nothing until the first wait. stop may be null.
  HttpTransfer(Request request, const TransferPolicy& policy,
               std::shared_ptr<const std::atomic<bool>> stop);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Runs the transfer until its head has arrived or it ended without one.
  // The head's status is 0 when no complete, well-formed head came.
  const ResponseHead& awaitHead();
  // Up to size bytes of the body as received, after waiting for them; 0 once
  // the transfer has ended, and outcome() tells whether the body is whole.
  std::size_t readBody(char* buffer, std::size_t size);
  Outcome outcome() const;
  // Why the server's certificate was refused, once the transfer has ended
  // for that; none otherwise.
  CertificateRefusal certificateRefusal() const;

 private:
  struct Exchange;
  std::unique_ptr<Exchange> exchange;
};

}  // namespace TCP_IP
}  // namespace BBS
