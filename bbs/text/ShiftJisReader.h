#pragma once
// Reads the service's text files. They are Shift_JIS (code page 932) whatever
// the local encoding, and one bad byte must not cost more than its own
// character: it becomes U+FFFD and decoding goes on.

#include <wx/string.h>
#include <cstddef>
#include <vector>

namespace BBS {

class ShiftJisReader {
 public:
  // Decodes bytes from CP932.
  static wxString decode(const char* bytes, std::size_t size);
  // The file's lines, decoded; LF, CR LF and CR each end a line and are not
  // part of it. A missing or unreadable file gives no lines.
  static std::vector<wxString> readLines(const wxString& path);
  // Splits decoded text into lines as readLines does.
  static std::vector<wxString> splitLines(const wxString& text);
};

}  // namespace BBS
