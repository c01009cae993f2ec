#include "bbs/tcp_ip/HttpClient.h"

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

HttpClient::HttpClient() { SetFlags(wxSOCKET_BLOCK); }

bool HttpClient::sendGet(const wxString& path) {
  if (!m_addr) return false;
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

  if (!wxProtocol::Connect(*m_addr)) return false;
  for (std::size_t sent = 0; sent < request.size();) {
    // Blocking mode ignores the timeout, so the wait is bounded here.
    if (!WaitForWrite()) return false;
    Write(request.data() + sent, static_cast<wxUint32>(request.size() - sent));
    if (LastCount() == 0) return false;
    sent += LastCount();
  }
  return true;
}

}  // namespace TCP_IP
}  // namespace BBS
