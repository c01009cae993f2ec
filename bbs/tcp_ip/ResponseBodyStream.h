#pragma once
// The body of one response, decoded: the bytes from the client's socket,
// framed by "Content-Length" and, when the response says "gzip", decoded by
// the toolkit's zlib stream in gzip mode. It ends with wxSTREAM_EOF only when
// the whole body arrived and decoded; every other end is wxSTREAM_READ_ERROR.
//
// The toolkit's own body stream reports a connection reset or a timeout as the
// end of a body without "Content-Length", so the body is read from the socket
// directly; the toolkit's stream is only kept for closing the connection.

#include <wx/stream.h>

#include <memory>

class wxSocketBase;
class wxSocketInputStream;
class wxZlibInputStream;

namespace BBS {
namespace TCP_IP {

class BodyLengthInputStream;

class ResponseBodyStream : public wxInputStream {
 public:
  // Takes the HTTP client's body stream and reads from its socket; the two
  // header values are the response's "Content-Length" and "Content-Encoding",
  // empty when absent.
  ResponseBodyStream(std::unique_ptr<wxInputStream> httpBody, wxSocketBase& socket,
                     const wxString& contentLength, const wxString& contentEncoding);
  ~ResponseBodyStream() override;

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  std::unique_ptr<wxInputStream> httpBody;
  std::unique_ptr<wxSocketInputStream> received;
  std::unique_ptr<BodyLengthInputStream> framed;
  std::unique_ptr<wxZlibInputStream> decoder;  // null unless the body is gzip
};

}  // namespace TCP_IP
}  // namespace BBS
