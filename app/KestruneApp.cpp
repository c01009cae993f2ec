#include "app/KestruneApp.h"

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/socket.h>

#include <memory>

#include "app/CommandLine.h"
#include "gui/shared/GuiUiRequests.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"

namespace {
GuiUiRequests guiRequests;
}

KestruneApp::KestruneApp() { DebugLog::setApplicationLog(&debugLog); }

KestruneApp::~KestruneApp() {
  DebugLog::setApplicationLog(nullptr);
  installUiRequests(nullptr);
}

void KestruneApp::prepareToolkit() {
  // Debian's toolkit keeps its assertions and shows each as a box; a user has
  // nothing to do with one. The GUI tests install a handler that fails.
  wxSetAssertHandler(nullptr);
  wxInitAllImageHandlers();
  // Workers open connections later; the socket layer must be set up here,
  // on the GUI thread, before any of them exists.
  wxSocketBase::Initialize();
  installUiRequests(&guiRequests);
}

bool KestruneApp::loadIcons() {
  // The toolkit's log goes to standard error while the icons load: its GUI
  // target would raise a window (and, when switched, a modal one at once),
  // and without write.ico start-up must end without any window.
  wxLogStderr toStderr;
  wxLog* previous = wxLog::SetActiveTarget(&toStderr);
  renewalIcon.LoadFile("./icons/renewal.ico", wxBITMAP_TYPE_ICO);
  tabIcon.LoadFile("./icons/tab.ico", wxBITMAP_TYPE_ICO);
  const bool loaded = writeIcon.LoadFile("./icons/write.ico", wxBITMAP_TYPE_ICO);
  wxLog::SetActiveTarget(previous);
  return loaded;
}

bool KestruneApp::OnInit() {
  prepareToolkit();
  // The toolkit's own command-line handling (usage text, standard options)
  // is replaced entirely by ours.
  applyCommandLine(wxArrayString(argv.GetArguments()), debugLog);
  if (!loadIcons()) return false;
  startUserInterface();
  return true;
}

void KestruneApp::startUserInterface() {
  // The one GUI manager lives for the whole run; the application keeps no
  // pointer to it, only the top window it opens.
  static std::unique_ptr<ksGuiMgr> manager;
  manager = std::make_unique<ksGuiMgr>();
  manager->OpenMainWindow(nullptr, -1);
  SetTopWindow(manager->mainWindow);
}

int KestruneApp::OnExit() { return 0; }

KestruneApp& ksGetApp() { return *static_cast<KestruneApp*>(wxApp::GetInstance()); }
