/*
 * Hands each read on to the transfer and, when no bytes come, turns the transfer's outcome into
 * the stream's own end or error state.
 */
#include "bbs/tcp_ip/transfer/TransferInputStream.h"

#include "bbs/tcp_ip/transfer/HttpTransfer.h"

namespace BBS {
namespace TCP_IP {

TransferInputStream::TransferInputStream(HttpTransfer& source) : transfer(source) {}

size_t TransferInputStream::OnSysRead(void* buffer, size_t size) {
  // Once an end or error is recorded, the transfer is not asked again.
  if (m_lasterror != wxSTREAM_NO_ERROR) return 0;
  const size_t count = transfer.readBody(static_cast<char*>(buffer), size);
  if (count == 0) {
    m_lasterror =
        transfer.outcome() == HttpTransfer::Outcome::complete ? wxSTREAM_EOF : wxSTREAM_READ_ERROR;
  }
  return count;
}

}  // namespace TCP_IP
}  // namespace BBS
