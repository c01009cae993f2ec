// The error report as a real dialog under Xvfb, inside the running event loop.
#include "gui/shared/ksErrorDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/html/htmlwin.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include <atomic>
#include <functional>
#include <thread>

#include "gui/shared/GuiUiRequests.h"

namespace {

// The string is copied before the temporary UTF-8 buffer is gone, so the result can be compared
// freely with the Japanese literals below.
std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

const char* const cause = "can't open / find / delete file.";
const char* const message = "you have not report this log...";

// The whole page expected for cause and message with BoardListMaker, makeList and 34. Tests
// compare it byte for byte, so the runs of spaces and the line ends count.
const std::string boardListPage =
    "<font color=\"red\"><b>えらー！</b></font><br>\n"
    "   原因    : can't open / find / delete file.<br>\n"
    "           @ BoardListMaker::makeList (34)<br>\n"
    "メッセージ : you have not report this log...<br>\n";

wxHtmlWindow* reportView(wxWindow& dialog) {
  return dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("ID_HTMLWINDOW1", &dialog));
}

std::string pageSource(wxWindow& dialog) {
  // This is the markup handed to the parser, spaces and entities included, whereas ToText gives
  // what a reader sees.
  return utf8(*reportView(dialog)->GetParser()->GetSource());
}

// The event goes straight to the button's handlers, without pointer or focus, and has been handled
// when this returns. A missing button fails the test but leaves only this function; the caller
// carries on.
void click(wxWindow& dialog, const char* buttonName) {
  wxWindow* button = wxWindow::FindWindowByName(buttonName, &dialog);
  ASSERT_NE(button, nullptr) << buttonName;
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

// Dialogs opened with Show are passed over; null means no report is modal at the moment.
ksErrorDialog* shownModalDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<ksErrorDialog*>(window);
    if (dialog != nullptr && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// Once a modal report is up, hands it to inspect and presses its OK button.
void whenShownModal(std::function<void(ksErrorDialog&)> inspect) {
  // Queued before the dialog exists, because the call that shows it modally blocks its caller; the
  // dialog's own event loop then runs this. inspect is captured by value since it outlives this
  // call.
  wxTheApp->CallAfter([inspect] {
    ksErrorDialog* dialog = shownModalDialog();
    if (dialog == nullptr) {
      // Not up yet: queue another try and return, so that the event loop can go on to open the
      // dialog. The short sleep keeps the retries from spinning.
      wxMilliSleep(10);
      whenShownModal(inspect);
      return;
    }
    inspect(*dialog);
    // Pressed last, as OK ends the modal state and inspect needs the dialog still up.
    click(*dialog, "ID_BUTTON1");
  });
}

TEST(ksErrorDialogLayout, ControlsHaveTheirNamesPlacesAndSizes) {
  ksErrorDialog dialog(nullptr, -1);
  dialog.Show();
  EXPECT_EQ(dialog.GetName(), "id");
  EXPECT_EQ(dialog.GetTitle(), "");
  EXPECT_EQ(dialog.GetClientSize(), wxSize(384, 229));
  EXPECT_FALSE(dialog.HasFlag(wxCAPTION) || dialog.HasFlag(wxSYSTEM_MENU) ||
               dialog.HasFlag(wxCLOSE_BOX) || dialog.HasFlag(wxRESIZE_BORDER));

  const struct {
    const char* name;
    long id;
    wxPoint position;
    wxSize size;  // wxDefaultSize: the toolkit's default for the control
  } controls[] = {
      {"ID_HTMLWINDOW1", ksErrorDialog::ID_HTMLWINDOW1, {8, 8}, {368, 176}},
      {"ID_STATICLINE1", ksErrorDialog::ID_STATICLINE1, {8, 192}, {368, 2}},
      {"ID_BUTTON2", ksErrorDialog::ID_BUTTON2, {168, 200}, wxDefaultSize},
      {"ID_BUTTON1", ksErrorDialog::ID_BUTTON1, {304, 200}, wxDefaultSize},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    wxWindow* control = wxWindow::FindWindowByName(c.name, &dialog);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetParent(), &dialog);
    EXPECT_EQ(control->GetId(), c.id);
    EXPECT_EQ(control->GetPosition(), c.position);
    if (c.size != wxDefaultSize) {
      EXPECT_EQ(control->GetSize(), c.size);
    }
  }
  EXPECT_NE(dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("ID_HTMLWINDOW1", &dialog)),
            nullptr);
  EXPECT_TRUE(dynamic_cast<wxStaticLine*>(wxWindow::FindWindowByName("ID_STATICLINE1", &dialog))
                  ->IsVertical() == false);
  EXPECT_EQ(utf8(wxWindow::FindWindowByName("ID_BUTTON2", &dialog)->GetLabel()),
            "クリップボードにコピー(&C)");
  EXPECT_EQ(utf8(wxWindow::FindWindowByName("ID_BUTTON1", &dialog)->GetLabel()), "OK(&O)");
  // The copy button is wider than the gap before OK; OK must stay on top.
  wxWindow* ok = wxWindow::FindWindowByName("ID_BUTTON1", &dialog);
  // Pending events are handled first, so that the lookup by screen position sees the windows laid
  // out and shown.
  wxTheApp->Yield();
  // Copy starts at x 168 and OK at 304, which leaves 136 pixels. A wider copy button reaches under
  // OK's left edge, and this point, 4 pixels inside OK's corner, would find it if it lay on top.
  EXPECT_EQ(wxFindWindowAtPoint(ok->GetScreenRect().GetPosition() + wxPoint(4, 4)), ok);
  // Identifiers are drawn once, so a second dialog has the same ones.
  ksErrorDialog second(nullptr, -1);
  EXPECT_EQ(wxWindow::FindWindowByName("ID_BUTTON1", &second)->GetId(), ksErrorDialog::ID_BUTTON1);
}

TEST(ksErrorDialogReport, PageIsBuiltFromTheFiveTexts) {
  ksErrorDialog dialog(nullptr, -1);
  dialog.SetReport(cause, message, "BoardListMaker", "makeList", "34");
  dialog.Show();
  EXPECT_EQ(pageSource(dialog), boardListPage);
  // Rendering collapses runs of spaces, so the padded label of the source comes out with single
  // ones.
  EXPECT_EQ(utf8(reportView(dialog)->ToText()),
            "えらー！\n原因 : can't open / find / delete file.\n"
            "@ BoardListMaker::makeList (34)\n"
            "メッセージ : you have not report this log...");
}

TEST(ksErrorDialogReport, TextsAreShownAsTheTextTheyAre) {
  // Markup in a text must appear literally: <i> is escaped in the source, and &amp; is still read
  // as &amp; rather than as a bare ampersand. Empty texts leave the labels and punctuation
  // standing.
  const struct {
    const char *cause, *message, *className, *operation, *line;
    const char* source;
    const char* text;
  } cases[] = {
      {"<i>cause</i>", "a &amp; b", "C", "op", "1", "   原因    : &lt;i&gt;cause&lt;/i&gt;<br>\n",
       "えらー！\n原因 : <i>cause</i>\n@ C::op (1)\nメッセージ : a &amp; b"},
      {"", "", "", "", "", "   原因    : <br>\n", "えらー！\n原因 : \n@ :: ()\nメッセージ : "},
  };
  for (const auto& c : cases) {
    ksErrorDialog dialog(nullptr, -1);
    dialog.SetReport(c.cause, c.message, c.className, c.operation, c.line);
    EXPECT_NE(pageSource(dialog).find(c.source), std::string::npos);
    EXPECT_EQ(utf8(reportView(dialog)->ToText()), c.text);
  }
}

TEST(ksErrorDialogReport, AHostileTextIsBounded) {
  // 35 bytes repeated 10000 times make 350,000; with each of the 8 angle brackets escaped to 4
  // bytes it would be 590,000.
  std::string nested;
  for (int i = 0; i < 10000; ++i) nested += "<font><table><tr><td colspan=99999>";
  ksErrorDialog dialog(nullptr, -1);
  dialog.SetReport(nested, std::string(1 << 20, 'x'), "C", "op", "1");
  const std::string page = pageSource(dialog);
  EXPECT_EQ(page.find("<table"), std::string::npos);
  // The limit is 524,288 bytes, less than either text would take uncut, so both have to be
  // shortened.
  EXPECT_LT(page.size(), 2u * 4u * 65536u);
}

TEST(ksErrorDialogCopy, CopyButtonPutsThePlainReportOnTheClipboard) {
  ksErrorDialog dialog(nullptr, -1);
  dialog.SetReport(cause, "<b>message</b>", "BoardListMaker", "makeList", "34");
  dialog.Show();
  click(dialog, "ID_BUTTON2");
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  const bool got = wxTheClipboard->GetData(data);
  // Closed before the result is asserted, so a failed read doesn't leave the clipboard open.
  wxTheClipboard->Close();
  ASSERT_TRUE(got);
  EXPECT_EQ(utf8(data.GetText()),
            "えらー！\n"
            "   原因    : can't open / find / delete file.\n"
            "           @ BoardListMaker::makeList (34)\n"
            "メッセージ : <b>message</b>\n");
}

TEST(ksErrorDialogShowError, ShowsModallyUntilOkIsPressed) {
  std::string shownPage;
  bool wasShown = false;
  // Has to come before ShowError, which doesn't return until OK is pressed.
  whenShownModal([&](ksErrorDialog& dialog) {
    wasShown = dialog.IsShown();
    shownPage = pageSource(dialog);
  });
  ksErrorDialog::ShowError(cause, message, "BoardListMaker", "makeList", "34");
  EXPECT_TRUE(wasShown);
  EXPECT_EQ(shownPage, boardListPage);
  EXPECT_EQ(shownModalDialog(), nullptr);
}

TEST(ksErrorDialogShowError, WorkerWaitsOnTheGuiThreadsDialog) {
  std::atomic<bool> pressed{false};
  std::atomic<bool> returnedBeforePress{false};
  std::atomic<bool> shownOnGuiThread{false};
  // Needs no atomic: it is written and read on the GUI thread, while pressed is also read by the
  // worker.
  std::string shownPage;
  whenShownModal([&](ksErrorDialog& dialog) {
    shownOnGuiThread = wxIsMainThread();
    shownPage = pageSource(dialog);
    pressed = true;
  });
  wxGUIEventLoop loop;
  std::thread worker([&] {
    GuiUiRequests().showError(cause, message, "BoardListMaker", "makeList", "34");
    // pressed is set before OK is clicked, so a worker that really waited finds it true here.
    returnedBeforePress = !pressed;
    // The exit is queued for the GUI thread, which owns the loop, and only after showError has
    // returned.
    wxTheApp->CallAfter([&loop] { loop.Exit(); });
  });
  loop.Run();
  worker.join();
  EXPECT_TRUE(shownOnGuiThread);
  EXPECT_FALSE(returnedBeforePress);
  EXPECT_EQ(shownPage, boardListPage);
}

}  // namespace
