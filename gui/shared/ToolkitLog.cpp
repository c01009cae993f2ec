#include "gui/shared/ToolkitLog.h"

#include "app/DebugLog.h"

void ToolkitLog::DoLogTextAtLevel(wxLogLevel level, const wxString& message) {
  // Status texts belong to a frame's status bar, not to the log.
  if (level == wxLOG_Status) return;
  DebugLog::application().Write("wx: " + message);
}
