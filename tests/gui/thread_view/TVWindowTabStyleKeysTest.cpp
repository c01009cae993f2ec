// Switching the tab style from the tool's menu, chosen with the keyboard as
// a reader does: the board and thread in front stay in front both ways, and
// no key reaches a window the switch took away (run with
// G_DEBUG=fatal-criticals, GTK's complaint would end the test).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "gui/support/EventPump.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;

// Clicks the tab-style tool and picks entry (0 standard, 1 draggable) of
// its menu with the arrow keys and Enter.
void chooseTabStyleWithKeys(TVWindow& window, int entry) {
  bool opened = false;
  auto onOpen = [&opened, entry](wxMenuEvent& event) {
    event.Skip();
    if (opened) return;
    opened = true;
    wxTheApp->CallAfter([entry] {
      wxUIActionSimulator keys;
      for (int i = 0; i <= entry; ++i) keys.Char(WXK_DOWN);
      keys.Char(WXK_RETURN);
    });
  };
  window.Bind(wxEVT_MENU_OPEN, onOpen);
  wxToolBar* tools = window.GetToolBar();
  wxCommandEvent click(wxEVT_TOOL, TVWindow::ID_TAB_STYLE_TOOL);
  click.SetEventObject(tools);
  tools->GetEventHandler()->ProcessEvent(click);
  pumpUntil([&] {
    return (dynamic_cast<wxAuiNotebook*>(boardNotebook(window)) != nullptr) == (entry == 1);
  });
  window.Unbind(wxEVT_MENU_OPEN, onOpen);
  EXPECT_TRUE(opened);
}

TEST(TVWindowTabStyleKeys, SwitchKeepsTheBoardAndThreadInFrontBothWays) {
  ShownThreadView shown;
  TVWindow& window = *shown.window;
  for (const char* board : {"news", "game", "food"}) {
    for (const char* thread : {"one", "two", "three"}) {
      window.showThread(board, threadPage({std::string(board) + thread}),
                        wxString(board) + "/" + thread);
    }
  }
  boardNotebook(window)->SetSelection(1);
  threadNotebook(window, 1)->SetSelection(2);
  window.Raise();
  // The keyboard is in the page, as after reading it.
  threadView(window, 1, 2)->SetFocus();
  processEvents();

  for (const int style : {1, 0, 1, 0}) {
    SCOPED_TRACE(style);
    chooseTabStyleWithKeys(window, style);
    const bool draggable = dynamic_cast<wxAuiNotebook*>(boardNotebook(window)) != nullptr;
    EXPECT_EQ(draggable, style == 1);
    EXPECT_EQ(boardNotebook(window)->GetSelection(), 1);
    EXPECT_EQ(threadNotebook(window, 1)->GetSelection(), 2);
    EXPECT_EQ(window.currentView(), threadView(window, 1, 2));
    EXPECT_EQ(pageSource(*window.currentView()), pageSource(threadPage({"gamethree"})));
    // Keys go on reaching the page in front.
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    processEvents();
  }
}

}  // namespace
