#pragma once
// The application object: start-up, command line, icons and debug log.

#include <wx/app.h>
#include <wx/image.h>

#include "app/DebugLog.h"

class KestruneApp : public wxApp {
 public:
  KestruneApp();
  ~KestruneApp() override;

  bool OnInit() override;
  int OnExit() override;

  wxImage writeIcon;
  wxImage renewalIcon;
  wxImage tabIcon;
  DebugLog debugLog;

 protected:
  // The toolkit and the GUI's request handler, shared with the GUI tests.
  void prepareToolkit();
  // Loads the three icons from "./icons/"; false when write.ico is missing.
  bool loadIcons();
  // Opens the first window; the GUI manager's main window takes this place.
  virtual void startUserInterface();
};

// The running application object, with its own type.
KestruneApp& ksGetApp();
