#pragma once
// The application object: start-up, command line, icons and debug log.

#include <wx/app.h>
#include <wx/image.h>

#include <memory>

#include "app/DebugLog.h"

class OneCopyPerFolder;

class KestruneApp : public wxApp {
 public:
  KestruneApp();
  ~KestruneApp() override;

  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;

  wxImage writeIcon;
  wxImage renewalIcon;
  wxImage tabIcon;
  DebugLog debugLog;

 protected:
  // The toolkit and the GUI's request handler, shared with the GUI tests.
  void prepareToolkit();
  // Claims the working folder for this program; false when another copy
  // runs there (it was asked to come forward, or the reader was told).
  bool claimWorkingFolder();
  // Loads the three icons from "./icons/"; false when write.ico is missing.
  bool loadIcons();
  // Puts the settings store in effect; what the reader is to be told once
  // about it (it had to be set aside), or empty.
  wxString loadSettings();
  // Opens the first window; the GUI manager's main window takes this place.
  virtual void startUserInterface();

 private:
  std::unique_ptr<OneCopyPerFolder> folderClaim;
  bool endAtOnce = false;
};

// The running application object, with its own type.
KestruneApp& ksGetApp();
