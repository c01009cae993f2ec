#include "bbs/tcp_ip/Header4Channel2.h"

#include <wx/protocol/http.h>

#include "app/Settings.h"
#include "bbs/tcp_ip/Connect2ch.h"

namespace BBS {
namespace TCP_IP {

namespace {

void setHeaders(wxHTTP& http, const wxString& host, const wxString& referer) {
  http.SetHeader("Accept-Encoding", "gzip");
  http.SetHeader("Host", host);
  http.SetHeader("Accept", "*/*");
  http.SetHeader("Referer", referer);
  http.SetHeader("Accept-Language", "ja");
  http.SetHeader("User-Agent", "Monazilla/1.0(Kestrune/1.00RC3)");
  http.SetHeader("Connection", "close");
}

}  // namespace

void Header4Channel2::setThreadHeaders(Connect2ch& connection) {
  const BBS::RequestInfo& request = connection.requestInfo();
  setHeaders(connection.httpClient(), request.hostKey,
             "http://" + request.hostKey + "/test/read.cgi/" + request.boardKey + "/" +
                 request.threadKey + "/");
}

void Header4Channel2::setThreadListHeaders(Connect2ch& connection) {
  const BBS::RequestInfo& request = connection.requestInfo();
  setHeaders(connection.httpClient(), request.hostKey,
             "http://" + request.hostKey + "/" + request.boardKey + "/");
}

void Header4Channel2::setBoardListHeaders(Connect2ch& connection) {
  const wxString menuHost = Settings::menuServerHost();
  setHeaders(connection.httpClient(), menuHost, "http://" + menuHost + "/");
}

}  // namespace TCP_IP
}  // namespace BBS
