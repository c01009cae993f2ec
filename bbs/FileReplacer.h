#pragma once
// Replaces a file as a whole: the new content goes to a fresh file beside it,
// which is then renamed over the old one. Anyone reading the file at the same
// time sees either the old content or the new, never a missing, empty or half
// written file, and a failure leaves the old file as it was.

#include <wx/string.h>

#include <string>

namespace BBS {

class FileReplacer {
 public:
  // Returns false, leaving no temporary file, when the file could not be
  // replaced.
  static bool replace(const wxString& path, const std::string& bytes);
};

}  // namespace BBS
