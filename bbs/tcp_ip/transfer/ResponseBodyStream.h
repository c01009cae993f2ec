#pragma once
// The body of one response, decoded: the bytes of the transfer and, when the
// response says "gzip", decoded member by member. It ends with wxSTREAM_EOF
// only when the whole body arrived and decoded; every other end is
// wxSTREAM_READ_ERROR.

#include <wx/stream.h>

#include <memory>

namespace BBS {
namespace TCP_IP {

class GzipMembersInputStream;
class HttpTransfer;
class TransferInputStream;

class ResponseBodyStream : public wxInputStream {
 public:
  // Reads from transfer (not owned); gzip tells whether to decode.
  ResponseBodyStream(HttpTransfer& transfer, bool gzip);
  ~ResponseBodyStream() override;

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  std::unique_ptr<TransferInputStream> received;
  std::unique_ptr<GzipMembersInputStream> decoder;  // null unless the body is gzip
};

}  // namespace TCP_IP
}  // namespace BBS
