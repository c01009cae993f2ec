// The writing window as a real frame under Xvfb: its panes, splitter and
// status bar.
#include "gui/writing/WritingWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <memory>
#include <string>

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }
std::string text(const wxPoint& point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}
std::string text(const wxSize& size) {
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// Top-level windows belong to the toolkit: they are destroyed, not deleted.
struct DestroyWindow {
  void operator()(wxWindow* window) const { window->Destroy(); }
};

std::unique_ptr<WritingWindow, DestroyWindow> openWritingWindow() {
  std::unique_ptr<WritingWindow, DestroyWindow> window(new WritingWindow(nullptr));
  window->Show();
  wxTheApp->Yield();
  return window;
}

TEST(WritingWindowLayout, FrameIsUntitledWithItsClientSize) {
  auto window = openWritingWindow();
  EXPECT_EQ(utf8(window->GetTitle()), "");
  EXPECT_EQ(utf8(window->GetName()), "wxID_ANY");
  EXPECT_EQ(window->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
  EXPECT_EQ(text(window->GetClientSize()), "509x359");
}

TEST(WritingWindowLayout, ControlsHaveTheirNamesParentsPlacesAndStyles) {
  auto window = openWritingWindow();
  const wxPoint placedByToolkit = wxDefaultPosition;
  const struct {
    const char* name;
    long id;
    const char* parent;  // "" for the frame
    wxPoint position;    // placedByToolkit: the frame or the splitter lays it out
    wxSize size;         // wxDefaultSize: not given
    long style;
  } controls[] = {
      {"ID_PANEL1", WritingWindow::ID_PANEL1, "", placedByToolkit, wxDefaultSize, wxTAB_TRAVERSAL},
      {"ID_SPLITTERWINDOW1",
       WritingWindow::ID_SPLITTERWINDOW1,
       "ID_PANEL1",
       {40, 152},
       {400, 112},
       wxSP_3D},
      {"ID_PANEL2", WritingWindow::ID_PANEL2, "ID_SPLITTERWINDOW1", placedByToolkit, wxDefaultSize,
       wxTAB_TRAVERSAL},
      {"ID_PANEL3", WritingWindow::ID_PANEL3, "ID_SPLITTERWINDOW1", placedByToolkit, wxDefaultSize,
       wxTAB_TRAVERSAL},
      {"ID_STATUSBAR1", WritingWindow::ID_STATUSBAR1, "", placedByToolkit, wxDefaultSize,
       wxST_SIZEGRIP},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    wxWindow* control = wxWindow::FindWindowByName(c.name, window.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetId(), c.id);
    wxWindow* parent = control->GetParent();
    EXPECT_EQ(parent == window.get() ? "" : utf8(parent->GetName()), c.parent);
    if (c.position != placedByToolkit) {
      EXPECT_EQ(text(control->GetPosition()), text(c.position));
    }
    if (c.size != wxDefaultSize) {
      EXPECT_EQ(text(control->GetSize()), text(c.size));
    }
    EXPECT_EQ(control->GetWindowStyleFlag() & c.style, c.style);
  }
}

TEST(WritingWindowLayout, OuterPanelFillsTheClientArea) {
  auto window = openWritingWindow();
  wxWindow* panel = wxWindow::FindWindowByName("ID_PANEL1", window.get());
  EXPECT_EQ(text(panel->GetPosition()), "0,0");
  EXPECT_EQ(text(panel->GetSize()), text(window->GetClientSize()));
}

TEST(WritingWindowLayout, SplitterHoldsTwoEmptyPanesOneAboveTheOther) {
  auto window = openWritingWindow();
  auto* splitter = dynamic_cast<wxSplitterWindow*>(
      wxWindow::FindWindowByName("ID_SPLITTERWINDOW1", window.get()));
  ASSERT_NE(splitter, nullptr);
  wxWindow* upper = wxWindow::FindWindowByName("ID_PANEL2", window.get());
  wxWindow* lower = wxWindow::FindWindowByName("ID_PANEL3", window.get());
  ASSERT_TRUE(splitter->IsSplit());
  EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
  EXPECT_EQ(splitter->GetWindow1(), upper);
  EXPECT_EQ(splitter->GetWindow2(), lower);
  EXPECT_LT(upper->GetRect().GetBottom(), lower->GetRect().GetTop());
  EXPECT_EQ(upper->GetPosition().x, lower->GetPosition().x);
  EXPECT_EQ(splitter->GetMinimumPaneSize(), 10);
  EXPECT_TRUE(upper->GetChildren().empty());
  EXPECT_TRUE(lower->GetChildren().empty());
}

TEST(WritingWindowLayout, StatusBarHasOneVariableField) {
  auto window = openWritingWindow();
  wxStatusBar* bar = window->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(utf8(bar->GetName()), "ID_STATUSBAR1");
  EXPECT_EQ(bar->GetFieldsCount(), 1);
  EXPECT_EQ(bar->GetStatusWidth(0), -10);
  EXPECT_EQ(bar->GetStatusStyle(0), wxSB_NORMAL);
}

}  // namespace
