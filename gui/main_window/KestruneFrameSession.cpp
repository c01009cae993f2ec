// What the main window gives to the session remembered at quit and takes
// back at the next start: its place, its sash, the board tree's open
// categories and the board tabs.
#include <wx/splitter.h>

#include "config/Session.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/main_window/thread_list/ksBoardTabs.h"
#include "gui/main_window/trees/ksBoardTrees.h"
#include "gui/shared/WindowPlaceKeeper.h"

void KestruneFrame::rememberIn(Config::Session& session, bool rememberTabs) const {
  session.mainWindow = placeKeeper->place();
  session.mainSashPosition = splitter->GetSashPosition();
  trees->rememberIn(session);
  if (rememberTabs) tabs->rememberIn(session);
}

void KestruneFrame::restorePlace(const Config::Session& session) {
  if (session.mainWindow) placeKeeper->restore(*session.mainWindow);
}

void KestruneFrame::restoreView(const Config::Session& session, bool restoreTabs) {
  if (session.mainSashPosition) splitter->SetSashPosition(*session.mainSashPosition);
  trees->restore(session);
  if (restoreTabs) tabs->restore(session);
}
