// Posting from the writing window against the sample service: through the
// service's confirmation into the reloaded thread, a refusal that keeps the
// draft, and a slow post while the thread view keeps answering.
#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <chrono>

#include "config/SettingsInEffect.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/support/Ticker.h"
#include "gui/support/WritingWindows.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/writing/WritingWindow.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

class WritingWindowPost : public SampleServiceFixture {
 protected:
  void SetUp() override {
    // The window a written message is reported to, as OpenThreadWindow sets it.
    manager.threadWindow = &window;
    Config::Preferences preferences = *Config::current();
    preferences.writing = {};
    Config::apply(preferences);
    // The shortest thread of the first board: quick to show again.
    const auto categories = manager.GetBoardList(false);
    const ksGuiMgr::BoardEntry& board = categories.at(0).at(1);
    long fewest = 0;
    for (const ksGuiMgr::ThreadEntry& entry : manager.GetThreadList(board.board, false)) {
      long count = 0;
      if (entry.count.ToLong(&count) && (fewest == 0 || count < fewest)) {
        fewest = count;
        thread = entry;
      }
    }
    messages = static_cast<std::size_t>(fewest);
    window.showThread(board.name, manager.GetThread(thread.thread, thread.title));
    processEvents();
    window.writeToThread();
    ASSERT_EQ(WritingWindows::open().size(), 1u);
    writing = WritingWindows::open().front();
  }
  void TearDown() override { WritingWindows::closeAll(); }

  std::string threadStatus() { return utf8(window.GetStatusBar()->GetStatusText()); }
  std::string writingStatus() { return utf8(writing->GetStatusBar()->GetStatusText()); }

  RecordingUiRequests ui;
  ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
  ksGuiMgr::ThreadEntry thread;
  std::size_t messages = 0;
  WritingWindow* writing = nullptr;
};

TEST_F(WritingWindowPost, PostsThroughTheConfirmationAndShowsTheMessageInTheThread) {
  WritingWindows::field(*writing, "ID_WRITE_NAME").ChangeValue(wxString::FromUTF8("試験者"));
  WritingWindows::field(*writing, "ID_WRITE_BODY")
      .ChangeValue(wxString::FromUTF8("書き込みの試験です\n二行目 & <b>"));
  ui.answerYes = true;
  WritingWindows::clickSubmit(*writing);
  processEvents();

  // A fresh service asks first; the reader's yes sends the post again.
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].caption, "書き込み確認");
  EXPECT_EQ(ui.questions[0].yes, "書き込む");
  EXPECT_EQ(ui.questions[0].no, "やめる");
  EXPECT_NE(ui.questions[0].text.find("書きこみ＆クッキー確認"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(WritingWindows::open().empty());

  const std::string page = pageSource(*window.currentView());
  const std::string number = std::to_string(messages + 1);
  EXPECT_NE(page.find("<a name=\"" + number + "\"></a>"), std::string::npos);
  EXPECT_EQ(page.find("<a name=\"" + std::to_string(messages + 2) + "\"></a>"), std::string::npos);
  const size_t at = page.find("<a name=\"" + number + "\"></a>");
  EXPECT_NE(page.find("試験者", at), std::string::npos);
  EXPECT_NE(page.find("書き込みの試験です", at), std::string::npos);
  EXPECT_NE(page.find("&amp; &lt;b&gt;", at), std::string::npos);
  EXPECT_EQ(threadStatus().rfind("書き込みました", 0), 0u) << threadStatus();
  EXPECT_NE(threadStatus().find("新着レス 1 件"), std::string::npos) << threadStatus();
  EXPECT_EQ(utf8(Config::current()->writing.name), "試験者");
}

TEST_F(WritingWindowPost, ARefusedPostKeepsTheDraftAndShowsTheReason) {
  wxString tooManyLines;
  for (int line = 0; line < 33; ++line) tooManyLines += wxString::FromUTF8("行\n");
  WritingWindows::field(*writing, "ID_WRITE_MAIL").ChangeValue("sage");
  wxTextCtrl& body = WritingWindows::field(*writing, "ID_WRITE_BODY");
  body.ChangeValue(tooManyLines);
  // Ctrl+Enter in the message posts as the button does.
  writing->Raise();
  body.SetFocus();
  processEvents();
  wxUIActionSimulator keys;
  keys.Char(WXK_RETURN, wxMOD_CONTROL);
  processEvents();
  EXPECT_EQ(service->requestsFor("/test/bbs.cgi"), 1u);

  ASSERT_EQ(WritingWindows::open().size(), 1u);
  EXPECT_EQ(WritingWindows::field(*writing, "ID_WRITE_BODY").GetValue(), tooManyLines);
  EXPECT_EQ(utf8(WritingWindows::field(*writing, "ID_WRITE_MAIL").GetValue()), "sage");
  EXPECT_NE(writingStatus().find("改行が多すぎます"), std::string::npos) << writingStatus();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("改行が多すぎます"), std::string::npos);
  // The box stands over the writing window and leaves out the service's
  // advice to go back in a web browser.
  EXPECT_EQ(ui.messages[0].over, static_cast<const void*>(writing));
  EXPECT_EQ(ui.messages[0].text.find("ブラウザの戻るボタン"), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(pageSource(*window.currentView()).find("<a name=\"" + std::to_string(messages + 1)),
            std::string::npos);
}

TEST_F(WritingWindowPost, ANoToTheConfirmationSendsNothingMoreAndKeepsTheDraft) {
  WritingWindows::field(*writing, "ID_WRITE_BODY").ChangeValue(wxString::FromUTF8("やめておく"));
  ui.answerYes = false;
  WritingWindows::clickSubmit(*writing);
  processEvents();
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(service->requestsFor("/test/bbs.cgi"), 1u);
  ASSERT_EQ(WritingWindows::open().size(), 1u);
  EXPECT_EQ(utf8(WritingWindows::field(*writing, "ID_WRITE_BODY").GetValue()), "やめておく");
  EXPECT_NE(writingStatus().find("書き込みをやめました"), std::string::npos) << writingStatus();
}

TEST_F(WritingWindowPost, TheThreadViewKeepsAnsweringWhileASlowPostRuns) {
  service->delay("/test/bbs.cgi", std::chrono::milliseconds(600));
  WritingWindows::field(*writing, "ID_WRITE_BODY").ChangeValue(wxString::FromUTF8("ゆっくり"));
  ui.answerYes = true;
  int answered = 0;
  std::string statusWhilePosting;
  Ticker during([&] {
    // The first tick falls in the post; the last may fall in the reload.
    if (statusWhilePosting.empty()) statusWhilePosting = writingStatus();
    // A key press in the thread view does its work while the post waits.
    window.showFindBar();
    window.closeFindBar();
    ++answered;
  });
  during.Start(50);
  const auto started = std::chrono::steady_clock::now();
  WritingWindows::clickSubmit(*writing);
  during.Stop();
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(600));
  EXPECT_GE(answered, 5);
  EXPECT_EQ(statusWhilePosting, "書き込んでいます...");
  processEvents();
  EXPECT_TRUE(WritingWindows::open().empty());
  EXPECT_EQ(threadStatus().rfind("書き込みました", 0), 0u) << threadStatus();
}

}  // namespace
