#pragma once
// The 2ch service's request headers: the program's name, gzip bodies, and a
// Referer naming the service's own page for what is requested. Each call sets
// the same seven headers; a later call replaces the values of an earlier one.

#include "bbs/tcp_ip/ResponseHeader.h"

namespace BBS {
namespace TCP_IP {

class Header4Channel2 : public ResponseHeader {
 public:
  // Referer: the thread's page in the service's web reader.
  void setThreadHeaders(Connect2ch& connection) override;
  // Referer: the board's page.
  void setThreadListHeaders(Connect2ch& connection) override;
  // Host and Referer name the menu server, whatever host the request names.
  void setBoardListHeaders(Connect2ch& connection) override;
};

}  // namespace TCP_IP
}  // namespace BBS
