#pragma once
// The bytes of a connected socket, each wait for them bounded by the
// socket's timeout. A socket in blocking mode ignores its timeout when it
// reads, so a server that stops sending would hold the worker for ever; this
// stream waits for data first and reports a read error when none comes in
// time. An orderly close is wxSTREAM_EOF; a reset or any other socket error
// is wxSTREAM_READ_ERROR.
//
// Bytes read ahead are given to the stream, not handed back to the socket:
// the socket's read would follow them with a wait of its own, unbounded.

#include <wx/stream.h>

#include <string>

class wxSocketBase;

namespace BBS {
namespace TCP_IP {

class TimedSocketInputStream : public wxInputStream {
 public:
  // Yields alreadyRead first, then reads from socket (not owned).
  TimedSocketInputStream(wxSocketBase& socket, const std::string& alreadyRead);

  // One read of what the socket has, after waiting for it; 0 at the end of
  // the connection, on a timeout and on an error.
  static size_t readSome(wxSocketBase& socket, void* buffer, size_t size, wxStreamError& state);

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  wxSocketBase& socket;
  std::string ahead;
  size_t aheadUsed = 0;
};

}  // namespace TCP_IP
}  // namespace BBS
