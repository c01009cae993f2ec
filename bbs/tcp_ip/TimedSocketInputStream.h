#pragma once
// The bytes of a connection, each wait for them bounded by the download's
// deadline: a read error when none come in time or the deadline has passed.
// An orderly close is wxSTREAM_EOF; a reset or any other socket error is
// wxSTREAM_READ_ERROR.
//
// Bytes read ahead with the response head are given first.

#include <wx/stream.h>

#include <string>

namespace BBS {
namespace TCP_IP {

class DownloadDeadline;
class TcpConnection;

class TimedSocketInputStream : public wxInputStream {
 public:
  // Yields alreadyRead first, then reads from connection; neither it nor the
  // deadline is owned.
  TimedSocketInputStream(TcpConnection& connection, const DownloadDeadline& deadline,
                         const std::string& alreadyRead);

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  TcpConnection& connection;
  const DownloadDeadline& deadline;
  std::string ahead;
  size_t aheadUsed = 0;
};

}  // namespace TCP_IP
}  // namespace BBS
