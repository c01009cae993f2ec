/*
 * Fills a connection's header table for one of three downloads or for a posted form. The download
 * builders work out a host and a Referer from the connection's request and pass them to one shared
 * function; the form builder writes a shorter set with its caller's Referer. Values are copied
 * from the request at the time of the call, so a changed host reaches the headers only when a
 * builder runs again.
 */
#include "bbs/tcp_ip/Header4Channel2.h"

#include <string>

#include "app/Settings.h"
#include "app/Version.h"
#include "bbs/tcp_ip/Connect2ch.h"

namespace BBS {
namespace TCP_IP {

namespace {

void setHeaders(RequestHeaders& headers, const wxString& host, const wxString& referer) {
  headers.set("Accept-Encoding", "gzip");
  headers.set("Host", host);
  headers.set("Accept", "*/*");
  headers.set("Referer", referer);
  headers.set("Accept-Language", "ja");
  headers.set("User-Agent", Header4Channel2::userAgent());
  headers.set("Connection", "close");
}

wxString schemeOf(const Connect2ch& connection) {
  return connection.requestInfo().secure ? "https://" : "http://";
}

}  // namespace

const char* Header4Channel2::userAgent() {
  // Built on the first call and kept until the program ends, so the returned pointer stays valid.
  static const std::string agent = std::string("Monazilla/1.0(Kestrune/") + Version::text + ")";
  return agent.c_str();
}

void Header4Channel2::setThreadHeaders(Connect2ch& connection) {
  const BBS::RequestInfo& request = connection.requestInfo();
  setHeaders(connection.requestHeaders(), request.hostKey,
             schemeOf(connection) + request.hostKey + "/test/read.cgi/" + request.boardKey + "/" +
                 request.threadKey + "/");
}

void Header4Channel2::setThreadListHeaders(Connect2ch& connection) {
  const BBS::RequestInfo& request = connection.requestInfo();
  setHeaders(connection.requestHeaders(), request.hostKey,
             schemeOf(connection) + request.hostKey + "/" + request.boardKey + "/");
}

void Header4Channel2::setBoardListHeaders(Connect2ch& connection) {
  // The menu server the tests name goes before the request's.
  const wxString override = Settings::menuHostOverride();
  const wxString menuHost = override.empty() ? connection.requestInfo().hostKey : override;
  // An override replaces the host only; the scheme still follows the request.
  setHeaders(connection.requestHeaders(), menuHost, schemeOf(connection) + menuHost + "/");
}

void Header4Channel2::setPostHeaders(Connect2ch& connection, const wxString& referer) {
  RequestHeaders& headers = connection.requestHeaders();
  // Accept-Encoding is not set here, because a post's answer is handed on as received, not
  // decoded.
  headers.set("Host", connection.requestInfo().hostKey);
  headers.set("Content-Type", "application/x-www-form-urlencoded");
  headers.set("Referer", referer);
  headers.set("User-Agent", userAgent());
}

}  // namespace TCP_IP
}  // namespace BBS
