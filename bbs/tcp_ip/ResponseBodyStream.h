#pragma once
// The body of one response, decoded: the bytes from the client's socket,
// framed by "Content-Length" and, when the response says "gzip", decoded
// member by member. It ends with wxSTREAM_EOF only when the whole body
// arrived and decoded; every other end is wxSTREAM_READ_ERROR.
//
// The body is read from the socket directly, after the head that
// ResponseHeadReader took from it, and each wait for it is bounded by the
// socket's timeout.

#include <wx/stream.h>

#include <memory>
#include <string>

class wxSocketBase;

namespace BBS {
namespace TCP_IP {

class BodyLengthInputStream;
class GzipMembersInputStream;
class TimedSocketInputStream;

class ResponseBodyStream : public wxInputStream {
 public:
  // Reads bodyStart, the bytes that came with the head, then the socket (not
  // owned). contentLength is the response's "Content-Length", empty when
  // absent; gzip tells whether to decode.
  ResponseBodyStream(wxSocketBase& socket, const std::string& bodyStart,
                     const wxString& contentLength, bool gzip);
  ~ResponseBodyStream() override;

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  std::unique_ptr<TimedSocketInputStream> received;
  std::unique_ptr<BodyLengthInputStream> framed;
  std::unique_ptr<GzipMembersInputStream> decoder;  // null unless the body is gzip
};

}  // namespace TCP_IP
}  // namespace BBS
