#include "bbs/tcp_ip/TimedSocketInputStream.h"

#include <wx/socket.h>

#include <algorithm>

namespace BBS {
namespace TCP_IP {

TimedSocketInputStream::TimedSocketInputStream(wxSocketBase& socket, const std::string& alreadyRead)
    : socket(socket), ahead(alreadyRead) {}

size_t TimedSocketInputStream::readSome(wxSocketBase& socket, void* buffer, size_t size,
                                        wxStreamError& state) {
  // True also for a closed connection, which the read then reports.
  if (!socket.WaitForRead()) {
    state = wxSTREAM_READ_ERROR;
    return 0;
  }
  socket.Read(buffer, static_cast<wxUint32>(std::min<size_t>(size, 1u << 30)));
  const size_t count = socket.LastCount();
  if (count > 0) {
    state = wxSTREAM_NO_ERROR;
  } else {
    state = socket.IsClosed() ? wxSTREAM_EOF : wxSTREAM_READ_ERROR;
  }
  return count;
}

size_t TimedSocketInputStream::OnSysRead(void* buffer, size_t size) {
  if (aheadUsed < ahead.size()) {
    const size_t count = std::min(size, ahead.size() - aheadUsed);
    ahead.copy(static_cast<char*>(buffer), count, aheadUsed);
    aheadUsed += count;
    return count;
  }
  return readSome(socket, buffer, size, m_lasterror);
}

}  // namespace TCP_IP
}  // namespace BBS
