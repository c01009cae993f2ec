// The GUI suite: a real application object and event loop under Xvfb. The
// tests run from inside the loop, so windows get their events as in the
// program itself.
#include <gtest/gtest.h>

#include "app/KestruneApp.h"

namespace {
int testResult = 1;
}  // namespace

class GuiTestApp : public KestruneApp {
 public:
  bool OnInit() override {
    prepareToolkit();
    const wxString icons = wxString(KESTRUNE_SOURCE_DIR) + "/resources/";
    renewalIcon.LoadFile(icons + "renewal.ico", wxBITMAP_TYPE_ICO);
    tabIcon.LoadFile(icons + "tab.ico", wxBITMAP_TYPE_ICO);
    writeIcon.LoadFile(icons + "write.ico", wxBITMAP_TYPE_ICO);
    // Tests make and destroy frames; the loop ends when they are done.
    SetExitOnFrameDelete(false);
    CallAfter([this] {
      testResult = RUN_ALL_TESTS();
      ExitMainLoop();
    });
    return true;
  }
};

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxEntry(argc, argv);
  return testResult;
}
