/*
 * Keeps header fields in the order they were added, repeats included, and finds them by a scan
 * that ignores letter case.
 */
#include "bbs/tcp_ip/transfer/ResponseHead.h"

namespace BBS {
namespace TCP_IP {

void ResponseHead::add(const wxString& name, const wxString& value) {
  fields.emplace_back(name, value);
}

void ResponseHead::continueLast(const wxString& more) {
  if (fields.empty()) return;
  wxString& last = fields.back().second;
  // "a" continued by "b" becomes "a b"; when either side is empty, no space is added.
  last += last.empty() || more.empty() ? more : " " + more;
}

bool ResponseHead::has(const wxString& name) const {
  for (const auto& field : fields) {
    if (field.first.CmpNoCase(name) == 0) return true;
  }
  return false;
}

std::vector<wxString> ResponseHead::values(const wxString& name) const {
  std::vector<wxString> found;
  for (const auto& field : fields) {
    if (field.first.CmpNoCase(name) == 0) found.push_back(field.second);
  }
  return found;
}

// Two fields holding "a" and "b" give "a, b". An absent field and an empty one both give an empty
// string; has() tells them apart.
wxString ResponseHead::value(const wxString& name) const {
  wxString joined;
  bool first = true;
  for (const wxString& one : values(name)) {
    if (!first) joined += ", ";
    joined += one;
    first = false;
  }
  return joined;
}

}  // namespace TCP_IP
}  // namespace BBS
