#include "bbs/tcp_ip/HttpClient.h"

#include <wx/sckaddr.h>

#include <string>

namespace BBS {
namespace TCP_IP {

namespace {

// A request is ASCII text. A path or header holding a line break could add
// lines of its own to the request, and characters outside ASCII have no
// encoding that every server reads alike, so they are refused, not sent.
bool isPathChar(wxUniChar c) { return c > 0x20 && c < 0x7F; }
bool isNameChar(wxUniChar c) { return c > 0x20 && c < 0x7F && c != ':'; }
bool isValueChar(wxUniChar c) { return c == '\t' || (c >= 0x20 && c < 0x7F); }

bool append(std::string& request, const wxString& text, bool (*allowed)(wxUniChar)) {
  for (const wxUniChar c : text) {
    if (!allowed(c)) return false;
    request += static_cast<char>(c.GetValue());
  }
  return true;
}

}  // namespace

HttpClient::HttpClient() = default;

bool HttpClient::sendGet(const wxString& path, const DownloadDeadline& deadline) {
  const auto* address = dynamic_cast<const wxIPaddress*>(m_addr);
  if (address == nullptr) return false;
  // What the toolkit's client sends when the caller names no agent.
  if (GetHeader("User-Agent").empty()) SetHeader("User-Agent", wxVERSION_STRING);

  std::string request = "GET ";
  if (path.empty() || !append(request, path, isPathChar)) return false;
  request += " HTTP/1.0\r\n";
  // In the order of the client's own header table, as the toolkit writes them.
  for (const auto& [name, value] : m_headers) {
    if (name.empty() || !append(request, name, isNameChar)) return false;
    request += ": ";
    if (!append(request, value, isValueChar)) return false;
    request += "\r\n";
  }
  request += "\r\n";

  return tcp.connect(address->IPAddress(), address->Service(), deadline) &&
         tcp.sendAll(request.data(), request.size(), deadline);
}

}  // namespace TCP_IP
}  // namespace BBS
