#pragma once
// The toolkit's HTTP client, kept for its table of request headers, which the
// header builders fill through SetHeader, and for resolving the server's
// name (Connect(host, port), which also sets "Host"). The request goes out
// and the response comes in over a TcpConnection of its own, whose waits are
// bounded: the toolkit's socket, in the blocking mode a worker thread needs,
// ignores its timeout when it connects and reads, and its reader of the
// response head never gives up on a head that the server cuts off.

#include <wx/protocol/http.h>

#include "bbs/tcp_ip/TcpConnection.h"

namespace BBS {
namespace TCP_IP {

class DownloadDeadline;

class HttpClient : public wxHTTP {
 public:
  HttpClient();

  // Connects to the address that Connect(host, port) resolved and writes
  // "GET <path> HTTP/1.0", the headers set, and the empty line. False, with
  // nothing sent, when there is no address or when the path or a header
  // cannot go on the wire as it is; false too when connecting or writing
  // fails or stalls past the deadline's waits.
  bool sendGet(const wxString& path, const DownloadDeadline& deadline);

  // The connection the request went out on; the response is read from it.
  TcpConnection& connection() { return tcp; }

 private:
  TcpConnection tcp;
};

}  // namespace TCP_IP
}  // namespace BBS
