/*
 * Serves each call from one source alone: the leftover copy until aheadUsed reaches its end, then
 * the connection.
 */
#include "bbs/tcp_ip/TimedSocketInputStream.h"

#include <algorithm>

#include "bbs/tcp_ip/TcpConnection.h"

namespace BBS {
namespace TCP_IP {

TimedSocketInputStream::TimedSocketInputStream(TcpConnection& connection,
                                               const DownloadDeadline& deadline,
                                               const std::string& alreadyRead)
    : connection(connection), deadline(deadline), ahead(alreadyRead) {}

size_t TimedSocketInputStream::OnSysRead(void* buffer, size_t size) {
  if (aheadUsed < ahead.size()) {
    const size_t count = std::min(size, ahead.size() - aheadUsed);
    ahead.copy(static_cast<char*>(buffer), count, aheadUsed);
    aheadUsed += count;
    // With 10 bytes left and a size of 4096, this returns 10 without touching the socket.
    return count;
  }
  return connection.readSome(buffer, size, deadline, m_lasterror);
}

}  // namespace TCP_IP
}  // namespace BBS
