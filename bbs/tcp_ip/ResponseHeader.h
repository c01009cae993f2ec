#pragma once
// Sets the request headers of one kind of request on a connection. Despite
// the name it only writes request headers; the connection reads the
// response's own.

#include <wx/string.h>

namespace BBS {
namespace TCP_IP {

class Connect2ch;

class ResponseHeader {
 public:
  virtual ~ResponseHeader() = default;
  virtual void setThreadHeaders(Connect2ch& connection) = 0;
  virtual void setThreadListHeaders(Connect2ch& connection) = 0;
  virtual void setBoardListHeaders(Connect2ch& connection) = 0;
  // The headers of a posted form, whose Referer the caller names.
  virtual void setPostHeaders(Connect2ch& connection, const wxString& referer) = 0;
};

}  // namespace TCP_IP
}  // namespace BBS
