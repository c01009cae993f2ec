#pragma once
// The header lines of one request, which the header builders fill. Setting a
// name that is set already (in any letter case) replaces its value, so a
// builder called twice leaves one value per header. The order is the order
// of first setting; it carries no meaning on the wire.

#include <wx/string.h>

#include <utility>
#include <vector>

namespace BBS {
namespace TCP_IP {

class RequestHeaders {
 public:
  void set(const wxString& name, const wxString& value);
  // The value set for name, empty when none.
  wxString get(const wxString& name) const;
  const std::vector<std::pair<wxString, wxString>>& all() const { return fields; }

 private:
  std::vector<std::pair<wxString, wxString>> fields;
};

}  // namespace TCP_IP
}  // namespace BBS
