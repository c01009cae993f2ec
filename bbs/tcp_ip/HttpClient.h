#pragma once
// The toolkit's HTTP client, kept for its connection and its table of request
// headers, which the header builders fill through SetHeader. The request is
// written here and the response head is read by ResponseHeadReader, because
// the toolkit's own reader never gives up on a head that the server cuts off.
//
// Blocking mode, so that a worker thread may use it once sockets were
// initialised on the main thread. In that mode the toolkit ignores the
// timeout when it reads or writes, so each wait is bounded by waiting for the
// socket first; the connect itself waits as long as the system lets it.

#include <wx/protocol/http.h>

namespace BBS {
namespace TCP_IP {

class HttpClient : public wxHTTP {
 public:
  HttpClient();

  // Connects to the address that Connect(host, port) resolved and writes
  // "GET <path> HTTP/1.0", the headers set, and the empty line. False, with
  // nothing sent, when there is no address or when the path or a header
  // cannot go on the wire as it is; false too when connecting or writing
  // fails.
  bool sendGet(const wxString& path);
};

}  // namespace TCP_IP
}  // namespace BBS
