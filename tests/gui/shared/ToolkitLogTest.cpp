// The toolkit's log in the program: what the toolkit logs, a warning of a
// page's missing link target among it, goes to the debug log and opens no
// window.
#include "gui/shared/ToolkitLog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include <memory>
#include <string>

#include "app/DebugLog.h"
#include "gui/support/ThreadViewProbe.h"
#include "support/TempDir.h"

namespace {

// Makes log the active target and the debug log the application's for
// the scope, giving both places back afterwards.
class InstalledLogs {
 public:
  InstalledLogs(wxLog& log, DebugLog& debugLog) : previous(wxLog::SetActiveTarget(&log)) {
    DebugLog::setApplicationLog(&debugLog);
  }
  ~InstalledLogs() {
    wxLog::SetActiveTarget(previous);
    DebugLog::setApplicationLog(nullptr);
  }
  InstalledLogs(const InstalledLogs&) = delete;
  InstalledLogs& operator=(const InstalledLogs&) = delete;

 private:
  wxLog* previous;
};

TEST(ToolkitLog, WarningsAndErrorsGoToTheDebugLogAndOpenNoWindow) {
  WorkingDirectory wd;
  DebugLog debugLog;
  debugLog.Open();
  ToolkitLog log;
  const std::size_t windowsBefore = wxTopLevelWindows.GetCount();
  {
    InstalledLogs installed(log, debugLog);
    wxLogWarning("HTML anchor %d does not exist.", 1200);
    wxLogError("Cannot open file %s.", "x.png");
    wxLog::FlushActive();
    ThreadViewProbe::processEvents();
  }
  EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
  const std::string written = readFileBytes(wd.file("kestrune.log"));
  EXPECT_NE(written.find("HTML anchor 1200 does not exist."), std::string::npos) << written;
  EXPECT_NE(written.find("Cannot open file x.png."), std::string::npos) << written;
}

}  // namespace
