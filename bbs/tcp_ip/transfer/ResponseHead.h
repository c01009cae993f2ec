#pragma once
// The status and header fields of one response, as ResponseHeadParser read
// them. Header names are matched without regard to case.

#include <wx/string.h>

#include <utility>
#include <vector>

namespace BBS {
namespace TCP_IP {

class ResponseHead {
 public:
  // The status code; 0 when no complete, well-formed head arrived.
  int status = 0;

  void add(const wxString& name, const wxString& value);
  // Continues the value of the field added last (a folded header line).
  void continueLast(const wxString& more);

  bool has(const wxString& name) const;
  // Every value of the named field, in the order received.
  std::vector<wxString> values(const wxString& name) const;
  // The named field's value, repeated fields joined by ", " as one list;
  // empty when the field is absent.
  wxString value(const wxString& name) const;

 private:
  std::vector<std::pair<wxString, wxString>> fields;
};

}  // namespace TCP_IP
}  // namespace BBS
