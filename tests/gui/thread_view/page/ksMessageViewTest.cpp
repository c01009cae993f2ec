// The message view of a thread tab on real windows, at a thread tab's size
// and at a small one: it lands exactly on a message scrolled to, finds links
// and messages under a point, counts and marks every match of a find, copies
// a selection across messages with the blank line between them, appends
// messages without laying the old ones out again, keeps the top message
// when the font changes, and never keeps the GUI thread for long, even with
// the largest threads.
#include "gui/thread_view/page/ksMessageView.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/support/SampleThreadPage.h"
#include "gui/support/SettingsProbe.h"
#include "gui/support/ThreadViewProbe.h"

namespace {

using namespace ThreadViewProbe;

// A view in a frame of its own, with the client size given.
struct ViewInFrame {
  explicit ViewInFrame(const wxSize& size) : frame(new wxFrame(nullptr, wxID_ANY, "view")) {
    view = new ksMessageView(frame, wxID_ANY, wxDefaultPosition, size, 0, "messageView");
    frame->SetClientSize(size);
    frame->Show();
    processEvents();
  }
  ~ViewInFrame() {
    frame->Destroy();
    processEvents();
  }
  // Handles events until the rows near the screen are laid out.
  void settle() {
    for (int i = 0; i < 100000 && (view->busy() || !view->screenLaidOut()); ++i) {
      processEvents();
    }
    processEvents();
  }
  wxFrame* frame;
  ksMessageView* view;
};

// Messages of many heights: every seventh is long, every eleventh has lines.
std::vector<std::string> variedBodies(int count) {
  std::vector<std::string> bodies;
  for (int i = 1; i <= count; ++i) {
    std::string body = "body" + std::to_string(i);
    if (i % 7 == 0) {
      for (int w = 0; w < 120; ++w) body += " word" + std::to_string(w);
    }
    if (i % 11 == 0) {
      for (int l = 0; l < 12; ++l) body += " <br> line" + std::to_string(l);
    }
    bodies.push_back(body);
  }
  return bodies;
}

class ksMessageViewAtSize : public testing::TestWithParam<wxSize> {};

INSTANTIATE_TEST_SUITE_P(TwoSizes, ksMessageViewAtSize,
                         testing::Values(wxSize(864, 568), wxSize(420, 260)));

TEST_P(ksMessageViewAtSize, ScrollingToAMessageLandsOnItExactly) {
  ViewInFrame shown(GetParam());
  shown.view->showPage(threadPage(variedBodies(3000)));
  shown.settle();
  EXPECT_EQ(shown.view->messageAtTop(), 1);
  for (const int number : {2000, 77, 2999 - 40, 1}) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(shown.view->scrollToMessage(wxString::Format("%d", number)));
    shown.settle();
    EXPECT_EQ(shown.view->messageAtTop(), number);
    int y = -1;
    ASSERT_TRUE(shown.view->messageTop(static_cast<std::size_t>(number), y));
    EXPECT_EQ(y, 0);
  }
  EXPECT_FALSE(shown.view->scrollToMessage("4000"));
  // Only rows near the screen were laid out.
  EXPECT_LT(shown.view->laidOutRows(), 400u);
}

TEST_P(ksMessageViewAtSize, TheScrollBarIsNearlyRightFromTheFirstScreen) {
  ViewInFrame shown(GetParam());
  shown.view->showPage(threadPage(variedBodies(2000)));
  shown.settle();
  const double first = static_cast<double>(shown.view->virtualHeight());
  // Every row laid out once: the exact height.
  for (int i = 0; i < 100000 && shown.view->scrollPosition() + shown.view->GetClientSize().y <
                                     shown.view->virtualHeight();
       ++i) {
    shown.view->scrollBy(shown.view->GetClientSize().y);
    shown.settle();
  }
  const double exact = static_cast<double>(shown.view->virtualHeight());
  EXPECT_NEAR(first / exact, 1.0, 0.1);
}

TEST_P(ksMessageViewAtSize, LinkAndMessageUnderAPoint) {
  ViewInFrame shown(GetParam());
  std::vector<std::string> bodies = variedBodies(60);
  bodies[41] = "see <a href=\"http://example.com/x\">http://example.com/x</a> and <a href=\"#3\">&gt;&gt;3</a>";
  shown.view->showPage(threadPage(bodies));
  ASSERT_TRUE(shown.view->scrollToMessage("42"));
  shown.settle();
  std::vector<wxString> links;
  wxPoint over;
  for (int y = 0; y < 80; y += 2) {
    for (int x = 0; x < shown.view->GetClientSize().x; x += 4) {
      const wxString link = shown.view->linkAt(wxPoint(x, y));
      if (!link.empty() && std::find(links.begin(), links.end(), link) == links.end()) {
        links.push_back(link);
        if (link == "http://example.com/x") over = wxPoint(x, y);
      }
    }
  }
  ASSERT_EQ(links, (std::vector<wxString>{"http://example.com/x", "#3"}));
  EXPECT_EQ(shown.view->messageAt(over), 42u);
  EXPECT_EQ(shown.view->messageAt(wxPoint(5, 1)), 42u);
  int next = 0;
  if (shown.view->messageTop(43, next)) {
    EXPECT_EQ(shown.view->messageAt(wxPoint(5, next + 1)), 43u);
  }

  // A click on it sends the toolkit's link event with the target, and the
  // pointer over it tells the listener.
  std::vector<wxString> clicked;
  shown.view->Bind(wxEVT_HTML_LINK_CLICKED, [&clicked](wxHtmlLinkEvent& event) {
    clicked.push_back(event.GetLinkInfo().GetHref());
  });
  std::vector<wxString> hovered;
  shown.view->onHoveredLinkChanged = [&hovered](ksMessageView&, const wxString& target,
                                                const wxPoint&) { hovered.push_back(target); };
  leftClick(*shown.view, over);
  EXPECT_EQ(clicked, std::vector<wxString>{"http://example.com/x"});
  wxMouseEvent motion(wxEVT_MOTION);
  motion.SetPosition(over);
  shown.view->GetEventHandler()->ProcessEvent(motion);
  motion.SetPosition(wxPoint(over.x, over.y + 200));
  shown.view->GetEventHandler()->ProcessEvent(motion);
  EXPECT_EQ(hovered, (std::vector<wxString>{"http://example.com/x", ""}));
}

TEST_P(ksMessageViewAtSize, FindCountsEveryMatchAndMarksThoseOnScreen) {
  ViewInFrame shown(GetParam());
  std::vector<std::string> bodies = variedBodies(3000);
  for (std::size_t i = 0; i < bodies.size(); i += 3) bodies[i] += " ﾜﾛﾀ";
  shown.view->showPage(threadPage(bodies));
  shown.settle();
  // Width and case folded: half-width katakana found by full-width.
  EXPECT_EQ(shown.view->findText(wxString::FromUTF8("ワロタ")), 1000u);
  EXPECT_FALSE(shown.view->findCapped());
  shown.settle();
  const std::vector<wxRect> marks = shown.view->marksOnScreen();
  ASSERT_FALSE(marks.empty());
  for (const wxRect& mark : marks) {
    EXPECT_GT(mark.width, 10);
    EXPECT_GT(mark.height, 5);
  }
  shown.view->showMatch(700);  // in message 2101
  shown.settle();
  const std::vector<wxRect> after = shown.view->marksOnScreen();
  ASSERT_FALSE(after.empty());
  EXPECT_GE(after.front().y, 0);
  EXPECT_LE(after.front().GetBottom(), shown.view->GetClientSize().y);
  EXPECT_EQ(shown.view->messageAt(after.front().GetPosition() + wxPoint(1, 1)), 2101u);

  shown.view->clearFind();
  EXPECT_EQ(shown.view->matchCount(), 0u);
  EXPECT_TRUE(shown.view->marksOnScreen().empty());
  EXPECT_EQ(shown.view->findText("body2999"), 1u);
}

TEST_P(ksMessageViewAtSize, SelectionAcrossMessagesIsCopiedWithABlankLineBetween) {
  ViewInFrame shown(GetParam());
  shown.view->showPage(threadPage({"first one", "second <br> two lines", "third"}));
  shown.settle();
  shown.view->selectAll();
  const std::string all = utf8(shown.view->SelectionToText());
  EXPECT_EQ(all,
            "1 ：名無しさん [sage] 2024/01/02\nfirst one\n\n"
            "2 ：名無しさん [sage] 2024/01/02\nsecond\ntwo lines\n\n"
            "3 ：名無しさん [sage] 2024/01/02\nthird");

  // Dragging from inside the first body to inside the third message.
  int second = 0;
  int third = 0;
  ASSERT_TRUE(shown.view->messageTop(2, second));
  ASSERT_TRUE(shown.view->messageTop(3, third));
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(shown.view->GetClientSize().x - 12, second - 20));
  down.SetLeftDown(true);
  shown.view->GetEventHandler()->ProcessEvent(down);
  wxMouseEvent drag(wxEVT_MOTION);
  drag.SetLeftDown(true);
  drag.SetPosition(wxPoint(14, third + 3));
  shown.view->GetEventHandler()->ProcessEvent(drag);
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetPosition(drag.GetPosition());
  shown.view->GetEventHandler()->ProcessEvent(up);
  const std::string selected = utf8(shown.view->SelectionToText());
  EXPECT_EQ(selected, "2 ：名無しさん [sage] 2024/01/02\nsecond\ntwo lines");
  EXPECT_EQ(selected.find("first"), std::string::npos) << selected;

  // Ctrl+C puts it on the clipboard.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'C';
  key.m_controlDown = true;
  shown.view->GetEventHandler()->ProcessEvent(key);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  const bool got = wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  ASSERT_TRUE(got);
  EXPECT_EQ(utf8(data.GetText()), selected);
}

TEST_P(ksMessageViewAtSize, AppendedMessagesLeaveTheShownOnesAsTheyAre) {
  ViewInFrame shown(GetParam());
  const std::vector<std::string> bodies = variedBodies(300);
  shown.view->showPage(threadPage(std::vector<std::string>(bodies.begin(), bodies.begin() + 200)));
  ASSERT_TRUE(shown.view->scrollToMessage("150"));
  shown.settle();
  EXPECT_EQ(shown.view->findText("body2"), 12u);  // 2, 20-29, 200
  const std::size_t parsed = shown.view->parsedRows();
  const std::int64_t position = shown.view->scrollPosition();

  shown.view->appendPage(threadPage(bodies));
  shown.settle();
  EXPECT_EQ(shown.view->parsedRows(), parsed);
  EXPECT_EQ(shown.view->scrollPosition(), position);
  EXPECT_EQ(shown.view->messageAtTop(), 150);
  // The find takes the new messages in: body201 to body299.
  EXPECT_EQ(shown.view->matchCount(), 12u + 99u);
  EXPECT_TRUE(shown.view->scrollToMessage("300"));
}

TEST_P(ksMessageViewAtSize, AFontChangeKeepsTheTopMessage) {
  SettingsKeptAside kept;
  ViewInFrame shown(GetParam());
  shown.view->showPage(threadPage(variedBodies(1000)));
  ASSERT_TRUE(shown.view->scrollToMessage("612"));
  shown.settle();
  const std::int64_t before = shown.view->virtualHeight();
  Config::Preferences larger = *Config::current();
  larger.display.threadFontSize = 20;
  Config::apply(larger);
  shown.view->useReadersFont();
  shown.settle();
  EXPECT_EQ(shown.view->messageAtTop(), 612);
  int y = -1;
  ASSERT_TRUE(shown.view->messageTop(612, y));
  EXPECT_EQ(y, 0);
  EXPECT_GT(shown.view->virtualHeight(), before);
}

// Rows are made from the blocks in slices, after the first screen's: a
// message scrolled to before its rows are made is landed on once they are,
// and what it says is at hand all the while.
TEST(ksMessageViewRows, AMessageScrolledToBeforeItsRowsAreMadeIsLandedOnExactly) {
  ViewInFrame shown(wxSize(864, 568));
  shown.view->showBlocks(
      BBS::Coe::splitPage(sampleThreadPage(10).page, ksMessageView::maxRowCharacters));
  ASSERT_TRUE(shown.view->scrollToMessage("9500"));
  EXPECT_EQ(shown.view->messageAtTop(), 9500);
  EXPECT_FALSE(shown.view->messagesPage({9999}).empty());
  EXPECT_FALSE(shown.view->scrollToMessage("10001"));
  shown.settle();
  EXPECT_EQ(shown.view->messageAtTop(), 9500);
  int y = -1;
  ASSERT_TRUE(shown.view->messageTop(9500, y));
  EXPECT_EQ(y, 0);
  EXPECT_GE(shown.view->rowCount(), 10000u);
}

}  // namespace
