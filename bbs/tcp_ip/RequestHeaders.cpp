/*
 * Keeps the headers in a list searched from the front, which is enough for the few a request has.
 */
#include "bbs/tcp_ip/RequestHeaders.h"

namespace BBS {
namespace TCP_IP {

void RequestHeaders::set(const wxString& name, const wxString& value) {
  for (auto& field : fields) {
    if (field.first.CmpNoCase(name) == 0) {
      // The name keeps its first spelling and its place.
      field.second = value;
      return;
    }
  }
  fields.emplace_back(name, value);
}

wxString RequestHeaders::get(const wxString& name) const {
  for (const auto& field : fields) {
    if (field.first.CmpNoCase(name) == 0) return field.second;
  }
  return wxString();
}

}  // namespace TCP_IP
}  // namespace BBS
