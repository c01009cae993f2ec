#include "app/KestruneApp.h"

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/toplevel.h>

#include <memory>

#include "app/CommandLine.h"
#include "app/MissingIcons.h"
#include "app/Settings.h"
#include "app/Translate.h"
#include "bbs/LogFolder.h"
#include "bbs/ReplacementFile.h"
#include "app/one_copy/OneCopyPerFolder.h"
#include "app/UiRequests.h"
#include "config/SettingsInEffect.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/shared/GuiUiRequests.h"
#include "gui/shared/ToolkitLog.h"

namespace {

GuiUiRequests guiRequests;

// What a later copy in the same folder asks for, run on the GUI thread. A
// main window that is hidden is on its way to closing and stays so.
void bringMainWindowForward() {
  auto* window = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow());
  if (window == nullptr || !window->IsShown()) return;
  if (window->IsIconized()) window->Iconize(false);
  window->Raise();
}

}  // namespace

KestruneApp::KestruneApp() { DebugLog::setApplicationLog(&debugLog); }

KestruneApp::~KestruneApp() {
  // The listener's thread reaches the application object; it ends first.
  folderClaim.reset();
  DebugLog::setApplicationLog(nullptr);
  installUiRequests(nullptr);
}

void KestruneApp::prepareToolkit() {
  // Debian's toolkit keeps its assertions and shows each as a box; a user has
  // nothing to do with one. The GUI tests install a handler that fails.
  wxSetAssertHandler(nullptr);
  // Nor does the toolkit's log show a box; the toolkit owns its target from
  // now on, and the one it held is done with.
  std::unique_ptr<wxLog>(wxLog::SetActiveTarget(new ToolkitLog()));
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
  if (!loaded) tellWhereIconsBelong();
  return loaded;
}

bool KestruneApp::OnInit() {
  prepareToolkit();
  // Before anything is written or shown: a second copy in this folder ends
  // without touching its files.
  if (!claimWorkingFolder()) {
    endAtOnce = true;
    return true;
  }
  // The toolkit's own command-line handling (usage text, standard options)
  // is replaced entirely by ours.
  uiRequests().show(applyCommandLine(wxArrayString(argv.GetArguments()), debugLog).problems);
  if (!loadIcons()) return false;
  // What a copy killed while it wrote a file left beside it; the log tree's
  // place is a setting, so it is known once the settings are read.
  BBS::ReplacementFile::removeLeftovers(Settings::configFileName);
  const wxString settingsNotice = loadSettings();
  BBS::LogFolder(Config::current()->system.logFolder).removeLeftoverParts();
  startUserInterface();
  // Told over the main window once it shows, never as a lone box before it.
  if (!settingsNotice.empty()) {
    CallAfter([settingsNotice] { uiRequests().showMessage(settingsNotice, tr("えらー")); });
  }
  return true;
}

bool KestruneApp::claimWorkingFolder() {
  // The request comes on the listener's thread; windows are the GUI
  // thread's.
  folderClaim = std::make_unique<OneCopyPerFolder>(
      [] { wxTheApp->CallAfter([] { bringMainWindowForward(); }); });
  switch (folderClaim->decision()) {
    case OneCopyPerFolder::Decision::start:
      return true;
    case OneCopyPerFolder::Decision::broughtForward:
      break;
    case OneCopyPerFolder::Decision::alreadyRunning: {
      wxString text = tr("Kestrune はこのフォルダですでに動いています。");
      if (folderClaim->holdingProcess() > 0) {
        text += wxString::Format(tr("（プロセス %ld）"),
                                 static_cast<long>(folderClaim->holdingProcess()));
      }
      uiRequests().showMessage(text, "Kestrune");
      break;
    }
    case OneCopyPerFolder::Decision::refused:
      uiRequests().showMessage(
          wxString::Format(
              tr("このフォルダのロックを確かめられないため、Kestrune を起動しません。\n\n%s"),
              wxString::FromUTF8(folderClaim->reason().c_str())),
          tr("えらー"));
      break;
  }
  folderClaim.reset();
  return false;
}

wxString KestruneApp::loadSettings() {
  Config::SettingsInEffect& settings = Config::SettingsInEffect::program();
  return settings.message(settings.open());
}

int KestruneApp::OnRun() {
  // A second copy has done its part in OnInit and ends with no error.
  if (endAtOnce) return 0;
  return wxApp::OnRun();
}

void KestruneApp::startUserInterface() {
  // The one GUI manager lives for the whole run; the application keeps no
  // pointer to it, only the top window it opens.
  static std::unique_ptr<ksGuiMgr> manager;
  manager = std::make_unique<ksGuiMgr>();
  // The windows come back as the last run left them, and are remembered
  // at quit.
  manager->sessionSettings = &Config::SettingsInEffect::program();
  manager->OpenMainWindow(nullptr, -1);
  SetTopWindow(manager->mainWindow);
}

int KestruneApp::OnExit() {
  // Writes nothing unless the store was opened at start; a save that fails
  // loses what this run changed, so the reader is told.
  Config::SettingsInEffect& settings = Config::SettingsInEffect::program();
  if (settings.isOpen() && !settings.save()) {
    uiRequests().showMessage(
        wxString::Format(tr("設定とウィンドウの状態を \"%s\" に保存できませんでした。\n"
                            "次に起動したときは、前回保存した内容で始まります。"),
                         Settings::configFileName),
        tr("えらー"));
  }
  folderClaim.reset();
  return 0;
}

KestruneApp& ksGetApp() { return *static_cast<KestruneApp*>(wxApp::GetInstance()); }
