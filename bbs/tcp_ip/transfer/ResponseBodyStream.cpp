/*
 * Stacks an optional decoder on the raw transfer stream and turns the end state of the topmost
 * layer into its own. The first end or error sticks, so later reads return 0.
 */
#include "bbs/tcp_ip/transfer/ResponseBodyStream.h"

#include "bbs/tcp_ip/transfer/GzipMembersInputStream.h"
#include "bbs/tcp_ip/transfer/TransferInputStream.h"

namespace BBS {
namespace TCP_IP {

ResponseBodyStream::ResponseBodyStream(HttpTransfer& transfer, bool gzip)
    : received(std::make_unique<TransferInputStream>(transfer)) {
  if (gzip) decoder = std::make_unique<GzipMembersInputStream>(*received);
}

ResponseBodyStream::~ResponseBodyStream() = default;

size_t ResponseBodyStream::OnSysRead(void* buffer, size_t size) {
  if (m_lasterror != wxSTREAM_NO_ERROR) return 0;
  wxInputStream& source = decoder ? static_cast<wxInputStream&>(*decoder) : *received;
  source.Read(buffer, size);
  const size_t count = source.LastRead();
  switch (source.GetLastError()) {
    case wxSTREAM_NO_ERROR:
      break;
    case wxSTREAM_EOF:
      m_lasterror = wxSTREAM_EOF;
      break;
    default:
      m_lasterror = wxSTREAM_READ_ERROR;
  }
  // No bytes and no reported end counts as a failure, or a caller reading until the end could loop
  // forever.
  if (count == 0 && m_lasterror == wxSTREAM_NO_ERROR) m_lasterror = wxSTREAM_READ_ERROR;
  // The last bytes may come together with the end, so count is returned even then.
  return count;
}

}  // namespace TCP_IP
}  // namespace BBS
