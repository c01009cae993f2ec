// Reply links in the thread view: a click scrolls to the message inside the
// page; the pointer over one opens a pop-up with the message beside it,
// whose own reply links open further pop-ups, and leaving closes them; none
// of these links reaches the browser.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

#include <chrono>

#include "gui/support/EventPump.h"
#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

// Moves the real pointer there (screen coordinates), as the mouse does.
void movePointer(const wxPoint& screenPoint) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(screenPoint);
  processEvents();
}

// Where the message's link target stands in the page, -1 when it has none.
bool messageInView(ksMessageView& view, const wxString& number) {
  const std::int64_t top = view.topOf(number);
  const std::int64_t viewTop = view.scrollPosition();
  return top >= 0 && top >= viewTop && top < viewTop + view.GetClientSize().y;
}

// The first reply link of the sample thread that leads to a message far
// away, with the message it stands in.
struct FarReply {
  wxString href;
  wxString inMessage;
  wxString target;
};

FarReply farReply(const wxString& page) {
  for (size_t at = page.find("<a href=\"#"); at != wxString::npos;
       at = page.find("<a href=\"#", at + 1)) {
    const size_t end = page.find('"', at + 10);
    const wxString target = page.Mid(at + 10, end - at - 10);
    const size_t start = page.rfind("<a name=\"", at);
    const wxString in = page.Mid(start + 9, page.find('"', start + 9) - start - 9);
    long from = 0;
    long to = 0;
    if (target.ToLong(&to) && in.ToLong(&from) && from - to > 100) {
      return {"#" + target, in, target};
    }
  }
  return {};
}

class TVWindowReplyLinks : public testing::Test {
 protected:
  void SetUp() override {
    window.SetPosition(wxPoint(0, 0));
    window.Raise();
  }
  void TearDown() override {
    // The pointer leaves the window for the next test.
    movePointer(wxPoint(1270, 1010));
  }

  ksMessageView& show(const wxString& page) {
    window.showThread("news", page, "thread");
    processEvents();
    processEvents();
    ksMessageView* view = window.currentView();
    EXPECT_NE(view, nullptr);
    return *view;
  }

  RecordingUiRequests ui;
  ShownThreadView shown;
  TVWindow& window = *shown.window;
};

TEST_F(TVWindowReplyLinks, AClickScrollsToTheMessageInsideThePage) {
  const TranslatedThread thread = sampleThreadPage();
  ksMessageView& view = show(thread.page);
  const FarReply reply = farReply(thread.page);
  ASSERT_FALSE(reply.href.empty()) << "the sample thread has no reply link far back";
  ASSERT_TRUE(view.scrollToMessage(reply.inMessage));
  processEvents();
  ASSERT_FALSE(messageInView(view, reply.target));

  const wxPoint link = linkPoint(view, reply.href);
  ASSERT_TRUE(wxRect(view.GetClientSize()).Contains(link));
  leftClick(view, link);
  EXPECT_TRUE(messageInView(view, reply.target));
  EXPECT_TRUE(ui.openedUrls.empty());
  EXPECT_EQ(pageSource(view), pageSource(thread.page));
}

TEST_F(TVWindowReplyLinks, HoveringOpensAPopUpAndLeavingClosesIt) {
  const TranslatedThread thread = sampleThreadPage();
  ksMessageView& view = show(thread.page);
  const FarReply reply = farReply(thread.page);
  ASSERT_TRUE(view.scrollToMessage(reply.inMessage));
  processEvents();
  const wxPoint link = linkPoint(view, reply.href);
  ASSERT_TRUE(wxRect(view.GetClientSize()).Contains(link));

  movePointer(view.ClientToScreen(link));
  ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 1; }));
  ksMessageView* popup = window.replyPopups().view(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->GetParent()->IsShown());
  const std::string shownPage = pageSource(*popup);
  EXPECT_NE(shownPage.find("<a name=\"" + utf8(reply.target) + "\">"), std::string::npos);
  EXPECT_EQ(shownPage.find("<a name=\"" + utf8(reply.inMessage) + "\">"), std::string::npos);
  // Beside the pointer, clear of the link.
  const wxRect popupRect = popup->GetParent()->GetScreenRect();
  EXPECT_FALSE(popupRect.Contains(view.ClientToScreen(link)));
  EXPECT_LT(std::abs(popupRect.GetLeft() - view.ClientToScreen(link).x), 40);
  // The page itself did not move, and the status bar shows the target.
  EXPECT_FALSE(messageInView(view, reply.target));
  EXPECT_EQ(window.GetStatusBar()->GetStatusText(), reply.href);

  // Over the pop-up it stays; away from both it closes.
  movePointer(popupRect.GetPosition() + wxPoint(popupRect.width / 2, popupRect.height / 2));
  pumpFor(std::chrono::seconds(2));
  EXPECT_EQ(window.replyPopups().count(), 1u);
  movePointer(view.ClientToScreen(wxPoint(view.GetClientSize().x - 30, 5)));
  EXPECT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 0; }));
  EXPECT_TRUE(ui.openedUrls.empty());
}

TEST_F(TVWindowReplyLinks, AnAnchorWrittenWithoutTheServicesLinkIsAReplyLinkToo) {
  // ">>2" in plain text, as posters write it and the service stored it for
  // years.
  const TranslatedThread thread = translatedThread(
      "a<>sage<>2024/05/01 12:00:00.00 ID:abc<> the template is at &gt;&gt;2 <>title\n"
      "b<>sage<>2024/05/01 12:00:01.00 ID:def<> the template <>\n"
      "c<>sage<>2024/05/01 12:00:02.00 ID:ghi<> thanks <>\n");
  ksMessageView& view = show(thread.page);
  ASSERT_TRUE(view.scrollToMessage("1"));
  processEvents();
  const wxPoint link = linkPoint(view, "#2");
  ASSERT_TRUE(wxRect(view.GetClientSize()).Contains(link)) << "no link to message 2 on screen";
  EXPECT_EQ(view.messageAt(link), 1u);

  movePointer(view.ClientToScreen(link));
  ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 1; }));
  ksMessageView* popup = window.replyPopups().view(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(pageSource(*popup).find("<a name=\"2\">"), std::string::npos);
  EXPECT_TRUE(ui.openedUrls.empty());
}

TEST_F(TVWindowReplyLinks, APopUpsOwnReplyLinkOpensAFurtherOne) {
  ksMessageView& view = show(threadPage({"<a href=\"#2\">&gt;&gt;2</a> see there",
                                      "<a href=\"#3\">&gt;&gt;3</a> and there",
                                      "the end <a href=\"http://example.com/x\">web</a>"}));
  movePointer(view.ClientToScreen(linkPoint(view, "#2")));
  ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 1; }));
  ksMessageView* first = window.replyPopups().view(1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(pageSource(*first).find("and there"), std::string::npos);

  const wxPoint inFirst = linkPoint(*first, "#3");
  ASSERT_NE(inFirst, wxDefaultPosition);
  movePointer(first->ClientToScreen(inFirst));
  ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 2; }));
  ksMessageView* second = window.replyPopups().view(2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(pageSource(*second).find("the end"), std::string::npos);

  // A pop-up's web link goes to the browser like the page's; its reply link
  // leads into the page and closes the pop-ups.
  wxHtmlLinkEvent web(second->GetId(), wxHtmlLinkInfo("http://example.com/x"));
  web.SetEventObject(second);
  second->GetEventHandler()->ProcessEvent(web);
  EXPECT_EQ(ui.openedUrls, std::vector<std::string>{"http://example.com/x"});
  wxHtmlLinkEvent reply(first->GetId(), wxHtmlLinkInfo("#3"));
  reply.SetEventObject(first);
  first->GetEventHandler()->ProcessEvent(reply);
  processEvents();
  EXPECT_EQ(window.replyPopups().count(), 0u);
  EXPECT_TRUE(messageInView(view, "3"));

  // Escape closes them too.
  movePointer(view.ClientToScreen(linkPoint(view, "#2")));
  ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 1; }));
  wxUIActionSimulator keys;
  keys.Char(WXK_ESCAPE);
  EXPECT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 0; }));
}

}  // namespace
