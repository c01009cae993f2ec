#pragma once
// Sets the request headers of one kind of download on a connection's HTTP
// client. Despite the name it only writes request headers; the connection
// reads the response's own.

namespace BBS {
namespace TCP_IP {

class Connect2ch;

class ResponseHeader {
 public:
  virtual ~ResponseHeader() = default;
  virtual void setThreadHeaders(Connect2ch& connection) = 0;
  virtual void setThreadListHeaders(Connect2ch& connection) = 0;
  virtual void setBoardListHeaders(Connect2ch& connection) = 0;
};

}  // namespace TCP_IP
}  // namespace BBS
