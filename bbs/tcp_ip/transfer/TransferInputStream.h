#pragma once
// The body of a transfer as received, as a stream: it ends with wxSTREAM_EOF
// only when the transfer ended whole, and with wxSTREAM_READ_ERROR when it
// failed, timed out, was stopped or brought more than its limit.

#include <wx/stream.h>

namespace BBS {
namespace TCP_IP {

class HttpTransfer;

class TransferInputStream : public wxInputStream {
 public:
  // Reads from transfer (not owned), whose head has arrived.
  explicit TransferInputStream(HttpTransfer& transfer);

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  HttpTransfer& transfer;
};

}  // namespace TCP_IP
}  // namespace BBS
