#pragma once
// The body of one response, decoded: the bytes from the connection, framed by
// "Content-Length" and, when the response says "gzip", decoded member by
// member. It ends with wxSTREAM_EOF only when the whole body arrived and
// decoded; every other end is wxSTREAM_READ_ERROR.
//
// The body is read from the connection directly, after the head that
// ResponseHeadReader took from it, and each wait for it is bounded by the
// download's deadline.

#include <wx/stream.h>

#include <cstdint>
#include <memory>
#include <string>

namespace BBS {
namespace TCP_IP {

class BodyLengthInputStream;
class DownloadDeadline;
class GzipMembersInputStream;
class TcpConnection;
class TimedSocketInputStream;

class ResponseBodyStream : public wxInputStream {
 public:
  // Reads bodyStart, the bytes that came with the head, then the connection
  // (neither it nor the deadline owned). contentLength is the response's
  // "Content-Length", empty when absent; more than maxBytes received is a
  // read error; gzip tells whether to decode.
  ResponseBodyStream(TcpConnection& connection, const DownloadDeadline& deadline,
                     const std::string& bodyStart, const wxString& contentLength,
                     std::uint64_t maxBytes, bool gzip);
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
