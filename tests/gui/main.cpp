// The GUI suite: a real application object and event loop under Xvfb. The
// tests run from inside the loop, so windows get their events as in the
// program itself.
#include <gtest/gtest.h>

#include "app/KestruneApp.h"
#include "support/TestHostNames.h"

namespace {
int testResult = 1;

// A toolkit assertion fails the test that caused it; the program itself runs
// with assertions silenced, so the tests are where they must be seen.
void failOnAssertion(const wxString& file, int line, const wxString& function,
                     const wxString& condition, const wxString& message) {
  ADD_FAILURE() << "toolkit assertion at " << file << ":" << line << " in " << function << ": "
                << condition << " " << message;
}
}  // namespace

class GuiTestApp : public KestruneApp {
 public:
  bool OnInit() override {
    prepareToolkit();
    wxSetAssertHandler(failOnAssertion);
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
  // Links the tests' own name lookup in, under which no name of the real
  // service resolves.
  static_cast<void>(TestHostNames::SilentResolver::lookupsBegun());
  testing::InitGoogleTest(&argc, argv);
  wxEntry(argc, argv);
  return testResult;
}
