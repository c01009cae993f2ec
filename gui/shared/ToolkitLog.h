#pragma once
// Where the toolkit's own log goes in the program: into the debug log,
// never into a box. The toolkit logs what a reader can do nothing about (a
// page's missing link target, an image it could not read), and its usual
// target would stop the reader with a modal window for each.

#include <wx/log.h>

class ToolkitLog : public wxLog {
 protected:
  void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override;
};
