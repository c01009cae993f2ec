#pragma once
// The 2ch service's request headers: the program's name, gzip bodies, and a
// Referer naming the service's own page for what is requested, in the scheme
// of the board's address. Each download call sets the same seven headers; a
// later call replaces the values of an earlier one.

#include "bbs/tcp_ip/ResponseHeader.h"

namespace BBS {
namespace TCP_IP {

class Header4Channel2 : public ResponseHeader {
 public:
  // The program's name as every request gives it.
  static const char* userAgent();

  // Referer: the thread's page in the service's web reader.
  void setThreadHeaders(Connect2ch& connection) override;
  // Referer: the board's page.
  void setThreadListHeaders(Connect2ch& connection) override;
  // Host and Referer name the menu server: the request's host, unless
  // KESTRUNE_MENU_HOST names another.
  void setBoardListHeaders(Connect2ch& connection) override;
  // Host, "Content-Type: application/x-www-form-urlencoded", Referer and
  // User-Agent; the connection adds "Content-Length" and any cookie.
  void setPostHeaders(Connect2ch& connection, const wxString& referer) override;
};

}  // namespace TCP_IP
}  // namespace BBS
