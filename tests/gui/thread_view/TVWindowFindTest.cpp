// Find in the thread view: Ctrl+F opens the bar under the tabs; typing marks
// every match in the thread in front and goes to the first; Enter and F3 go
// to the next, with Shift to the previous, wrapping at either end; the bar
// counts "n / m"; Escape closes it and takes the marks away. Latin letters
// match in either case, full-width and half-width forms alike.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;

// The marked parts of the page, in page order, the current one noted.
struct Marks {
  std::vector<std::string> texts;
  int current = -1;
};

Marks marksIn(ksMessageView& view) {
  Marks marks;
  for (std::size_t i = 0; i < view.matchCount(); ++i) marks.texts.push_back(utf8(view.matchText(i)));
  marks.current = view.currentMatchIndex();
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
  ksMessageView* view = nullptr;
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
  EXPECT_EQ(pageSource(*view), pageSource(threadPage(bodies)));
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
  ksMessageView* other = window.currentView();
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
  ksMessageView* longView = window.currentView();
  press('F', wxMOD_CONTROL);
  type(wxString::FromUTF8("ここまで読んだ"));
  const Marks marks = marksIn(*longView);
  ASSERT_GT(marks.texts.size(), 3u);
  for (int step = 0; step < 3; ++step) press(WXK_RETURN);
  EXPECT_EQ(marksIn(*longView).current, 3);
  EXPECT_GT(longView->scrollPosition(), 0);
}

}  // namespace

namespace {

using namespace ThreadViewProbe;

TEST_F(TVWindowFind, PastTheCapTheFirstMatchesAreMarkedAndTheBarSaysSo) {
  std::string words;
  for (int i = 0; i < 600; ++i) words += i == 0 ? "a" : " a";
  window.showThread("news", threadPage(std::vector<std::string>(200, words)), "letters");
  processEvents();
  ksMessageView* letters = window.currentView();
  press('F', wxMOD_CONTROL);
  type("a");
  EXPECT_EQ(letters->matchCount(), 100000u);
  EXPECT_TRUE(letters->findCapped());
  EXPECT_EQ(count(), "1 / 100000（多すぎるため最初の 100000 件だけを示しています）");
  // The first match is marked on screen, and the last one kept can be gone to.
  EXPECT_FALSE(letters->marksOnScreen().empty());
  press(WXK_RETURN, wxMOD_SHIFT);
  EXPECT_EQ(count(), "100000 / 100000（多すぎるため最初の 100000 件だけを示しています）");
  EXPECT_EQ(utf8(letters->matchText(99999)), "a");
}

}  // namespace
