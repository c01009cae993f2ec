// Benchmarks of the windows: a real application object and event loop (under
// Xvfb without a display). The cases run from inside the loop, as the GUI
// tests do, so windows paint and lay out as in the program.
#include <benchmark/benchmark.h>

#include "app/KestruneApp.h"

namespace {
int exitCode = 0;
}  // namespace

class GuiBenchApp : public KestruneApp {
 public:
  bool OnInit() override {
    prepareToolkit();
    const wxString icons = wxString(KESTRUNE_SOURCE_DIR) + "/resources/";
    tabIcon.LoadFile(icons + "tab.ico", wxBITMAP_TYPE_ICO);
    writeIcon.LoadFile(icons + "write.ico", wxBITMAP_TYPE_ICO);
    renewalIcon.LoadFile(icons + "renewal.ico", wxBITMAP_TYPE_ICO);
    SetExitOnFrameDelete(false);
    CallAfter([this] {
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
      ExitMainLoop();
    });
    return true;
  }
};

wxIMPLEMENT_APP_NO_MAIN(GuiBenchApp);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  wxEntry(argc, argv);
  return exitCode;
}
