#pragma once
// The connection to the 2ch service: one HTTP/1.0 GET over libcurl (HTTPS
// for a board whose address is https), the body decoded from gzip when the
// server compressed it and stored through a temporary file that replaces the
// stored one only after a complete 200 response: a well-formed head, no
// transfer coding, one length, no content coding but "identity" or "gzip",
// and the whole body within the size limit of its kind and the download's
// deadline. An empty thread list or dat file is no complete response either.
// A thread list or dat file that the service says has moved (301 or 308) to
// the same path on another server of the same service, over HTTPS, is
// fetched from there once and reported as the board's new address; every
// other redirect is a failure. It also posts forms to the service, over
// HTTP/1.1.
//
// Keys and host names come from downloaded pages and end up in the request,
// its headers and folder names, so a download whose keys fail the checks of
// LogFolder is refused with status 0 before anything is sent or written.
//
// Made and used on one thread, which may be a worker thread.

#include <cstdint>
#include <memory>

#include "bbs/LogFolder.h"
#include "bbs/tcp_ip/ConnectionMgr.h"
#include "bbs/tcp_ip/RequestHeaders.h"
#include "bbs/tcp_ip/TransferPolicy.h"
#include "bbs/tcp_ip/transfer/HttpTransfer.h"
#include "bbs/tcp_ip/transfer/ResponseHead.h"

namespace BBS {
namespace TCP_IP {

class ResponseHeader;

class Connect2ch : public ConnectionMgr {
 public:
  // The largest answer to a post; a longer one fails.
  static constexpr std::uint64_t maxPostAnswerBytes = 1024 * 1024;

  // Stores what it downloads in logFolder; every transfer runs within
  // policy.
  explicit Connect2ch(const BBS::RequestInfo& request, LogFolder logFolder = LogFolder(),
                      TransferPolicy policy = TransferPolicy());
  ~Connect2ch() override;

  // The request's board-list page ("/bbstable.html" when it names none) from
  // hostKey into "BoardList.htm".
  ResponseInfo downloadBoardList() override;
  // The board's "subject.txt" into its folder of the log folder.
  ResponseInfo downloadThreadList() override;
  // The thread's dat file into its folder of the log folder.
  ResponseInfo downloadThread() override;
  // Null for a refused host name, a path or header that cannot be sent as it
  // is, a failed connection, a head that is cut off, too large or malformed,
  // a status other than 1xx, 2xx and 3xx, a body framed by a transfer coding
  // or by conflicting or malformed lengths, and a content coding other than
  // "identity" and "gzip". The stream ends with wxSTREAM_EOF only after the
  // whole body; it fails when the server stalls past the timeout or the
  // deadline, or sends more than the largest download may bring.
  std::unique_ptr<wxInputStream> openStream(const wxString& path) override;
  // HTTP/1.1, with the headers of setPostHeaders and the cookies that
  // hostKey set before; no redirect is followed. Status 0 for a refused host,
  // path or referer, a failed or stopped exchange, and an answer over
  // maxPostAnswerBytes or not whole within the downloads' bounds.
  PostResult postForm(const wxString& path, const std::string& body,
                      const wxString& referer) override;

  // What the header builder works on: the request, on the board's new server
  // while a move is followed.
  RequestHeaders& requestHeaders() { return headers; }
  const BBS::RequestInfo& requestInfo() const { return asked; }

 private:
  using HeaderSetter = void (ResponseHeader::*)(Connect2ch&);
  // What differs between the three downloads.
  struct Download {
    HeaderSetter setHeaders;
    wxString requestPath;
    wxString storedPath;     // relative to the working directory, or absolute
    std::uint64_t maxBytes;  // of the decoded body, and of the bytes received
    bool emptyAllowed;       // whether an empty body may replace the stored file
    bool followsMoves;       // whether the board's move to another server is followed
  };
  ResponseInfo download(const Download& what);
  // One exchange of what, its body stored in target.
  ResponseInfo fetch(const Download& what, const wxString& target);
  // The server of the same service that the last response's Location names
  // for the same path over HTTPS; empty when it names none.
  wxString movedHost(const wxString& requestPath) const;
  std::unique_ptr<wxInputStream> openStream(const wxString& path, std::uint64_t maxBytes);
  // Starts an exchange for path with the headers set, or none when the path
  // or a header cannot go on the wire as it is.
  bool startTransfer(const wxString& path, HttpTransfer::Request& settings);
  bool transferStopped() const;

  BBS::RequestInfo asked;  // the request, or where it went after a move
  const LogFolder logFolder;
  const TransferPolicy policy;
  RequestHeaders headers;
  std::unique_ptr<ResponseHeader> header;
  std::unique_ptr<HttpTransfer> transfer;  // of the last request
  ResponseHead response;                   // of the last openStream; status 0 when none came
};

}  // namespace TCP_IP
}  // namespace BBS
