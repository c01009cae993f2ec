// Find in the thread view: Ctrl+F opens the bar under the tabs; typing marks
// every match in the thread in front and goes to the first; Enter and F3 go
// to the next, with Shift to the previous, wrapping at either end; the bar
// counts "n / m"; Escape closes it and takes the marks away. Latin letters
// match in either case, full-width and half-width forms alike.
#include <gtest/gtest.h>
#include <wx/html/htmlcell.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/find/HighlightedWordCell.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksHtmlView.h"

namespace {

using namespace ThreadViewProbe;

// The marked parts of the page, in page order, the current one noted.
struct Marks {
  std::vector<std::string> texts;
  int current = -1;
};

void collectMarks(const wxHtmlCell* cell, Marks& marks) {
  for (; cell != nullptr; cell = cell->GetNext()) {
    if (cell->GetFirstChild() != nullptr) collectMarks(cell->GetFirstChild(), marks);
    const auto* marked = dynamic_cast<const HighlightedWordCell*>(cell);
    if (marked == nullptr) continue;
    const wxString word = marked->ConvertToText(nullptr);
    for (const auto& mark : const_cast<HighlightedWordCell*>(marked)->marks()) {
      if (mark.current) marks.current = static_cast<int>(marks.texts.size());
      marks.texts.push_back(utf8(word.Mid(mark.start, mark.end - mark.start)));
    }
  }
}

Marks marksIn(ksHtmlView& view) {
  Marks marks;
  collectMarks(view.GetInternalRepresentation(), marks);
  return marks;
}

class TVWindowFind : public testing::Test {
 protected:
  void SetUp() override {
    window.Raise();
    window.showThread("news", threadPage(bodies), "thread");
    processEvents();
    view = window.currentView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    processEvents();
  }

  void press(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    processEvents();
  }

  void type(const wxString& text) {
    // Set as an input method would, one change event.
    entry()->ChangeValue(wxEmptyString);
    entry()->SetValue(text);
    processEvents();
  }

  wxTextCtrl* entry() {
    return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_FINDTEXT", &window));
  }
  std::string count() {
    return utf8(wxWindow::FindWindowByName("ID_FINDCOUNT", &window)->GetLabel());
  }
  bool barShown() { return entry() != nullptr && entry()->GetParent()->IsShown(); }

  std::vector<std::string> bodies = {
      "Kestrune reads threads", "ＫＥＳＴＲＵＮＥ in full width", "ｶﾀｶﾅ と カタカナ と ガ と ｶﾞ",
      "nothing here",           "kestrune again, kEsTrUnE too",   "the end of the thread"};
  ShownThreadView shown;
  TVWindow& window = *shown.window;
  ksHtmlView* view = nullptr;
};

TEST_F(TVWindowFind, CtrlFOpensTheBarAndTypingMarksEveryMatch) {
  EXPECT_FALSE(barShown());
  press('F', wxMOD_CONTROL);
  ASSERT_TRUE(barShown());
  EXPECT_EQ(wxWindow::FindFocus(), entry());
  type("kestrune");
  const Marks marks = marksIn(*view);
  EXPECT_EQ(marks.texts,
            (std::vector<std::string>{"Kestrune", "ＫＥＳＴＲＵＮＥ", "kestrune", "kEsTrUnE"}));
  EXPECT_EQ(marks.current, 0);
  EXPECT_EQ(count(), "1 / 4");

  type(wxString::FromUTF8("カタカナ"));
  EXPECT_EQ(marksIn(*view).texts, (std::vector<std::string>{"ｶﾀｶﾅ", "カタカナ"}));
  type(wxString::FromUTF8("ｶﾞ"));
  EXPECT_EQ(marksIn(*view).texts, (std::vector<std::string>{"ガ", "ｶﾞ"}));
  type("no such words");
  EXPECT_TRUE(marksIn(*view).texts.empty());
  EXPECT_EQ(count(), "0 / 0");
}

TEST_F(TVWindowFind, EnterAndF3StepAndWrapEitherWay) {
  press('F', wxMOD_CONTROL);
  type("kestrune");
  const struct {
    int key;
    int modifiers;
    int current;
  } steps[] = {{WXK_RETURN, wxMOD_NONE, 1},  {WXK_F3, wxMOD_NONE, 2},
               {WXK_RETURN, wxMOD_NONE, 3},  {WXK_RETURN, wxMOD_NONE, 0},
               {WXK_RETURN, wxMOD_SHIFT, 3}, {WXK_F3, wxMOD_SHIFT, 2}};
  for (const auto& step : steps) {
    press(step.key, step.modifiers);
    EXPECT_EQ(marksIn(*view).current, step.current) << step.key << " " << step.modifiers;
    EXPECT_EQ(count(), std::to_string(step.current + 1) + " / 4");
  }
  // F3 from inside the page goes on too.
  view->SetFocus();
  press(WXK_F3);
  EXPECT_EQ(marksIn(*view).current, 3);
}

TEST_F(TVWindowFind, EscapeClosesTheBarAndRemovesTheMarks) {
  press('F', wxMOD_CONTROL);
  type("thread");
  EXPECT_EQ(marksIn(*view).texts.size(), 2u);
  press(WXK_ESCAPE);
  EXPECT_FALSE(barShown());
  EXPECT_TRUE(marksIn(*view).texts.empty());
  // The page reads as it did, and the marks' cells are gone from it.
  EXPECT_NE(utf8(view->ToText()).find("Kestrune reads threads"), std::string::npos);
  EXPECT_EQ(pageSource(*view), utf8(threadPage(bodies)));
}

TEST_F(TVWindowFind, TheMenuOpensItAndAnotherTabIsFoundInAtOnce) {
  wxCommandEvent find(wxEVT_MENU, TVWindow::ID_MENU_FIND);
  window.GetEventHandler()->ProcessEvent(find);
  processEvents();
  ASSERT_TRUE(barShown());
  type("end");
  EXPECT_EQ(marksIn(*view).texts.size(), 1u);

  window.showThread("news", threadPage({"end", "the end", "no more"}), "other");
  processEvents();
  processEvents();
  ksHtmlView* other = window.currentView();
  ASSERT_NE(other, view);
  EXPECT_EQ(marksIn(*other).texts.size(), 2u);
  EXPECT_TRUE(marksIn(*view).texts.empty());
  EXPECT_EQ(count(), "1 / 2");
}

TEST_F(TVWindowFind, ALongThreadIsMarkedAndSteppedToTheMatchOutOfSight) {
  const TranslatedThread thread = sampleThreadPage();
  window.showThread("news", thread.page, thread.title);
  processEvents();
  processEvents();
  ksHtmlView* longView = window.currentView();
  press('F', wxMOD_CONTROL);
  type(wxString::FromUTF8("ここまで読んだ"));
  const Marks marks = marksIn(*longView);
  ASSERT_GT(marks.texts.size(), 3u);
  for (int step = 0; step < 3; ++step) press(WXK_RETURN);
  EXPECT_EQ(marksIn(*longView).current, 3);
  EXPECT_GT(longView->GetViewStart().y, 0);
}

}  // namespace
