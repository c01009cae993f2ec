#pragma once
// The connection to the 2ch service: one HTTP/1.0 GET over the toolkit's
// HTTP client, the body decoded from gzip when the server compressed it and
// stored through a temporary file that replaces the stored one only after a
// complete 200 response: a well-formed head, no transfer coding, one length,
// and the whole body within the size limit.
//
// Keys and host names come from downloaded pages and end up in the request,
// its headers and folder names, so a download whose keys fail the checks of
// LogFolder is refused with status 0 before anything is sent or written.
//
// Made and used on one thread; the socket works in blocking mode, so it may
// be a worker thread once sockets were initialised on the main thread.

#include <memory>

#include "bbs/tcp_ip/ConnectionMgr.h"
#include "bbs/tcp_ip/ResponseHead.h"

class wxHTTP;

namespace BBS {
namespace TCP_IP {

class HttpClient;
class ResponseHeader;

class Connect2ch : public ConnectionMgr {
 public:
  explicit Connect2ch(const BBS::RequestInfo& request);
  ~Connect2ch() override;

  // "/bbstable.html" from hostKey into "BoardList.htm".
  ResponseInfo downloadBoardList() override;
  // The board's "subject.txt" into its log folder.
  ResponseInfo downloadThreadList() override;
  // The thread's dat file into its log folder.
  ResponseInfo downloadThread() override;
  // Null for a refused host name, a path or header that cannot be sent as it
  // is, a failed connection, a head that is cut off, too large or malformed,
  // a status other than 1xx, 2xx and 3xx, and a body framed by a transfer
  // coding or by conflicting lengths. The stream ends with wxSTREAM_EOF only
  // after the whole body.
  std::unique_ptr<wxInputStream> openStream(const wxString& path) override;

  // What the header builder works on.
  wxHTTP& httpClient();
  const BBS::RequestInfo& requestInfo() const { return request; }

 private:
  using HeaderSetter = void (ResponseHeader::*)(Connect2ch&);
  ResponseInfo download(HeaderSetter setHeaders, const wxString& requestPath,
                        const wxString& storedPath);

  std::unique_ptr<HttpClient> http;
  std::unique_ptr<ResponseHeader> header;
  ResponseHead response;  // of the last openStream; status 0 when none came
};

}  // namespace TCP_IP
}  // namespace BBS
