// The writing window as a real frame under Xvfb: its panes, splitter and
// status bar, its fields, and the draft that is never lost.
#include "gui/writing/WritingWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/EventPump.h"
#include "support/RecordingUiRequests.h"

#include <memory>
#include <string>

namespace {

// Opens real writing windows and checks them from outside, finding controls by window name. The
// layout tests compare names, parents, styles and sizes; the draft tests type text, send events or
// key presses and then look at what the window asks, keeps or remembers. Questions go to the draft
// fixture's RecordingUiRequests, whose answerYes must be set before the action that asks. Name and
// mail travel from one window to the next through the process-wide Config. A window that has
// agreed to close is destroyed by the toolkit, so its owner must let go of it.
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

// Built at the first call, which comes from inside a test, and then shared by the windows of later
// tests; it lives until the process exits.
ksGuiMgr& guiManager() {
  static ksGuiMgr manager;
  return manager;
}

std::unique_ptr<WritingWindow, DestroyWindow> openWritingWindow() {
  std::unique_ptr<WritingWindow, DestroyWindow> window(new WritingWindow(
      &guiManager(), nullptr, BBS::ThreadAddress(), wxString::FromUTF8("スレの題")));
  window->Show();
  // Lets the pending show and size events run, so that the splitter and panels have their final
  // places before a test measures them.
  wxTheApp->Yield();
  return window;
}

template <typename T>
T* control(wxWindow& window, const char* name) {
  // Null both when no descendant has the name and when the one found is of another type, so a test
  // that dereferences the result at once relies on both being right.
  return dynamic_cast<T*>(wxWindow::FindWindowByName(name, &window));
}

TEST(WritingWindowLayout, FrameIsTitledAfterTheThreadWithItsClientSize) {
  auto window = openWritingWindow();
  EXPECT_EQ(utf8(window->GetTitle()), "書き込み - スレの題");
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
      {"ID_SPLITTERWINDOW1", WritingWindow::ID_SPLITTERWINDOW1, "ID_PANEL1", placedByToolkit,
       wxDefaultSize, wxSP_3D},
      {"ID_PANEL2", WritingWindow::ID_PANEL2, "ID_SPLITTERWINDOW1", placedByToolkit, wxDefaultSize,
       wxTAB_TRAVERSAL},
      {"ID_PANEL3", WritingWindow::ID_PANEL3, "ID_SPLITTERWINDOW1", placedByToolkit, wxDefaultSize,
       wxTAB_TRAVERSAL},
      {"ID_STATUSBAR1", WritingWindow::ID_STATUSBAR1, "", placedByToolkit, wxDefaultSize,
       wxST_SIZEGRIP},
      {"ID_WRITE_NAME", WritingWindow::ID_WRITE_NAME, "ID_PANEL2", placedByToolkit, wxDefaultSize,
       0},
      {"ID_WRITE_MAIL", WritingWindow::ID_WRITE_MAIL, "ID_PANEL2", placedByToolkit, wxDefaultSize,
       0},
      {"ID_WRITE_SAGE", WritingWindow::ID_WRITE_SAGE, "ID_PANEL2", placedByToolkit, wxDefaultSize,
       0},
      {"ID_WRITE_BODY", WritingWindow::ID_WRITE_BODY, "ID_PANEL3", placedByToolkit, wxDefaultSize,
       wxTE_MULTILINE},
      {"ID_WRITE_SUBMIT", WritingWindow::ID_WRITE_SUBMIT, "ID_PANEL3", placedByToolkit,
       wxDefaultSize, 0},
      {"ID_WRITE_CANCEL", WritingWindow::ID_WRITE_CANCEL, "ID_PANEL3", placedByToolkit,
       wxDefaultSize, 0},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    wxWindow* control = wxWindow::FindWindowByName(c.name, window.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetId(), c.id);
    wxWindow* parent = control->GetParent();
    // The frame is compared by pointer because its own window name is "wxID_ANY", which would not
    // match the empty string in the table.
    EXPECT_EQ(parent == window.get() ? "" : utf8(parent->GetName()), c.parent);
    // A row with the default position or size leaves that value unchecked, since the layout
    // decides it.
    if (c.position != placedByToolkit) {
      EXPECT_EQ(text(control->GetPosition()), text(c.position));
    }
    if (c.size != wxDefaultSize) {
      EXPECT_EQ(text(control->GetSize()), text(c.size));
    }
    // Masking with the row's style lets the control carry further flags: a row with style 0 passes
    // with whatever flags are set, while wxTE_MULTILINE must be present.
    EXPECT_EQ(control->GetWindowStyleFlag() & c.style, c.style);
  }
}

TEST(WritingWindowLayout, OuterPanelAndSplitterFillTheClientArea) {
  auto window = openWritingWindow();
  wxWindow* panel = wxWindow::FindWindowByName("ID_PANEL1", window.get());
  EXPECT_EQ(text(panel->GetPosition()), "0,0");
  EXPECT_EQ(text(panel->GetSize()), text(window->GetClientSize()));
  wxWindow* splitter = wxWindow::FindWindowByName("ID_SPLITTERWINDOW1", window.get());
  EXPECT_EQ(text(splitter->GetSize()), text(panel->GetClientSize()));
}

TEST(WritingWindowLayout, SplitterHoldsTheFieldsAboveTheMessage) {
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
  // Both rectangles are in the splitter's coordinates, and GetBottom is the last pixel row inside
  // the pane, so strictly less means no overlap.
  EXPECT_LT(upper->GetRect().GetBottom(), lower->GetRect().GetTop());
  EXPECT_EQ(upper->GetPosition().x, lower->GetPosition().x);
  EXPECT_EQ(splitter->GetMinimumPaneSize(), 10);
  // Every field of the upper pane is seen whole; the message takes the rest.
  for (const char* name : {"ID_WRITE_NAME", "ID_WRITE_MAIL", "ID_WRITE_SAGE"}) {
    wxWindow* field = wxWindow::FindWindowByName(name, window.get());
    // The field's rectangle is relative to ID_PANEL2, its parent, so the pane's client height is
    // the limit it must stay within.
    EXPECT_LE(field->GetRect().GetBottom(), upper->GetClientSize().y) << name;
  }
  EXPECT_GT(lower->GetSize().y, upper->GetSize().y);
}

TEST(WritingWindowLayout, StatusBarHasOneVariableField) {
  auto window = openWritingWindow();
  wxStatusBar* bar = window->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(utf8(bar->GetName()), "ID_STATUSBAR1");
  EXPECT_EQ(bar->GetFieldsCount(), 1);
  // A negative width is a proportion in wxWidgets, so the single field with -10 takes the whole
  // bar.
  EXPECT_EQ(bar->GetStatusWidth(0), -10);
  EXPECT_EQ(bar->GetStatusStyle(0), wxSB_NORMAL);
}

class WritingWindowDraft : public testing::Test {
 protected:
  void SetUp() override {
    // Every window starts from what the last one remembered.
    Config::Preferences preferences = *Config::current();
    // Name and mail outlive a window in the settings; without this reset a test would open with
    // what an earlier one typed. TearDown runs the same code, so nothing is left for tests outside
    // the fixture.
    preferences.writing = {};
    Config::apply(preferences);
  }
  void TearDown() override { SetUp(); }

  RecordingUiRequests ui;
};

TEST_F(WritingWindowDraft, SagePutsSageInTheMailAndKeepsItThere) {
  auto window = openWritingWindow();
  auto* mail = control<wxTextCtrl>(*window, "ID_WRITE_MAIL");
  auto* sage = control<wxCheckBox>(*window, "ID_WRITE_SAGE");
  ASSERT_NE(mail, nullptr);
  ASSERT_NE(sage, nullptr);
  EXPECT_EQ(utf8(sage->GetLabel()), "sage");
  mail->ChangeValue("someone@example.com");

  sage->SetValue(true);
  // SetValue changes the box without sending an event, so the test builds the one a click would
  // send and hands it to the handler.
  wxCommandEvent checked(wxEVT_CHECKBOX, sage->GetId());
  checked.SetInt(1);
  checked.SetEventObject(sage);
  sage->GetEventHandler()->ProcessEvent(checked);
  EXPECT_EQ(utf8(mail->GetValue()), "sage");
  EXPECT_FALSE(mail->IsEnabled());

  sage->SetValue(false);
  wxCommandEvent unchecked(wxEVT_CHECKBOX, sage->GetId());
  unchecked.SetInt(0);
  unchecked.SetEventObject(sage);
  sage->GetEventHandler()->ProcessEvent(unchecked);
  // The address typed before the box was ticked has to come back, so the window must keep it while
  // "sage" stands in the field.
  EXPECT_EQ(utf8(mail->GetValue()), "someone@example.com");
  EXPECT_TRUE(mail->IsEnabled());
}

TEST_F(WritingWindowDraft, ClosingWithAMessageAsksAndStaysWhenTheAnswerIsNo) {
  auto window = openWritingWindow();
  control<wxTextCtrl>(*window, "ID_WRITE_BODY")->ChangeValue(wxString::FromUTF8("書きかけ"));
  ui.answerYes = false;
  // Close returns false when the window vetoes its close event, which is how the reader's no shows
  // here.
  EXPECT_FALSE(window->Close());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].yes, "閉じる");
  EXPECT_EQ(ui.questions[0].no, "閉じない");
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(window.get()));
  EXPECT_EQ(utf8(control<wxTextCtrl>(*window, "ID_WRITE_BODY")->GetValue()), "書きかけ");

  ui.answerYes = true;
  EXPECT_TRUE(window->Close());
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(window.get()));
  window.release();  // the toolkit deletes it
  // Idle processing carries out the pending deletion; had the pointer not been released, its
  // deleter would later call Destroy on a dead window.
  wxTheApp->ProcessIdle();
}

TEST_F(WritingWindowDraft, CancelAndEscapeCloseAskingFirstWhenAMessageIsTyped) {
  const struct {
    const char* how;
    bool draft;
  } cases[] = {{"キャンセル", false}, {"キャンセル", true}, {"Escape", false}, {"Escape", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.draft ? " with a draft" : ""));
    ui.questions.clear();
    ui.answerYes = false;
    // Held as a raw pointer because closing destroys the window; the weak reference turns null at
    // that moment and shows it.
    WritingWindow* window = openWritingWindow().release();
    const wxWeakRef<WritingWindow> open(window);
    auto* body = control<wxTextCtrl>(*window, "ID_WRITE_BODY");
    if (c.draft) body->ChangeValue(wxString::FromUTF8("書きかけ"));
    const auto close = [&] {
      if (std::string(c.how) == "Escape") {
        window->Raise();
        body->SetFocus();
        // Simulated keys go to whatever holds the focus, so the focus change must be processed
        // before Escape is sent.
        pumpFor(std::chrono::milliseconds(50));
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        pumpFor(std::chrono::milliseconds(50));
      } else {
        auto* cancel = control<wxButton>(*window, "ID_WRITE_CANCEL");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(utf8(cancel->GetLabel()), "キャンセル");
        wxCommandEvent pressed(wxEVT_BUTTON, cancel->GetId());
        pressed.SetEventObject(cancel);
        cancel->GetEventHandler()->ProcessEvent(pressed);
      }
      wxTheApp->ProcessIdle();
    };
    close();
    if (c.draft) {
      // The reader said no: the draft stays; yes closes.
      ASSERT_EQ(ui.questions.size(), 1u);
      ASSERT_TRUE(open);
      EXPECT_EQ(utf8(body->GetValue()), "書きかけ");
      ui.answerYes = true;
      close();
    } else {
      EXPECT_TRUE(ui.questions.empty());
    }
    pumpUntil([&] { return !open; });
    EXPECT_FALSE(open);
    // Still alive here means that the wait ran out; destroying the window keeps it from disturbing
    // the next case.
    if (open) open->Destroy();
  }
}

TEST_F(WritingWindowDraft, ClosingWithoutAMessageAsksNothingAndRemembersNameAndMail) {
  {
    auto window = openWritingWindow();
    control<wxTextCtrl>(*window, "ID_WRITE_NAME")->ChangeValue(wxString::FromUTF8("名無し太郎"));
    control<wxTextCtrl>(*window, "ID_WRITE_MAIL")->ChangeValue("a@b");
    // A space and a line break count as no message, so closing must not ask.
    control<wxTextCtrl>(*window, "ID_WRITE_BODY")->ChangeValue(" \n");
    EXPECT_TRUE(window->Close());
    EXPECT_TRUE(ui.questions.empty());
    window.release();
    wxTheApp->ProcessIdle();
  }
  EXPECT_EQ(utf8(Config::current()->writing.name), "名無し太郎");
  // The second window shares nothing with the first but the manager and the settings, so finding
  // the name and mail in it proves that they were stored on closing and read on opening.
  auto next = openWritingWindow();
  EXPECT_EQ(utf8(control<wxTextCtrl>(*next, "ID_WRITE_NAME")->GetValue()), "名無し太郎");
  EXPECT_EQ(utf8(control<wxTextCtrl>(*next, "ID_WRITE_MAIL")->GetValue()), "a@b");
  EXPECT_EQ(utf8(control<wxTextCtrl>(*next, "ID_WRITE_BODY")->GetValue()), "");
}

}  // namespace
