// The GUI manager's post against a service that answers as the test says:
// what the reader is told for each kind of answer, and a confirmation that
// comes back a second time.
#include "gui/manager/ksGuiMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LoopbackHttpServer.h"
#include "support/RecordingUiRequests.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

// Posts a message through the GUI manager to a loopback server whose reply the test picks, then
// checks the outcome, the reason and the number of requests. The server starts first and its port
// goes into KESTRUNE_HTTP_PORT before post() runs, since the address posted to names no port.
// Questions to the reader land in a recorder, whose answerYes decides whether a confirmation is
// posted again.
std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

LoopbackHttpServer::Reply cutOff() {
  LoopbackHttpServer::Reply reply;
  reply.reset = true;
  return reply;
}

// The body must come in the bytes to be sent, already in Shift_JIS if it is Japanese:
// Content-Length is taken from its size.
LoopbackHttpServer::Reply page(const std::string& status, const std::string& body) {
  LoopbackHttpServer::Reply reply;
  reply.head = "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=Shift_JIS\r\n" +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  reply.body = body;
  return reply;
}

const std::string confirmation = toShiftJis(
    "<html><!-- 2ch_X:cookie --><head><title>■ 書き込み確認 ■</title></head><body>確認してね"
    "<form method=POST action=\"../test/bbs.cgi\"><input type=hidden name=\"yuki\" "
    "value=\"akari\"><input type=submit value=\"上記全てを承諾して書き込む\" name=\"submit\">"
    "</form></body></html>");

class ksGuiMgrPost : public testing::Test {
 protected:
  ksGuiMgr::PostReport post() {
    const BBS::BoardAddress board(BBS::BoardAddress::Scheme::http, "127.0.0.1", "news");
    return manager.PostMessage(BBS::ThreadAddress(board, "1234567890"), "", "sage",
                               wxString::FromUTF8("本文"));
  }

  // Members are built in this order and destroyed in reverse, so the manager starts with the
  // directory and the recorder in place and goes before both.
  WorkingDirectory wd;
  RecordingUiRequests ui;
  ksGuiMgr manager;
};

TEST_F(ksGuiMgrPost, TellsTheReaderWhatEachAnswerMeans) {
  const struct {
    const char* what;
    LoopbackHttpServer::Reply reply;
    ksGuiMgr::PostReport::Outcome outcome;
    const char* reason;
  } cases[] = {
      {"written",
       page("200 OK",
            toShiftJis("<html><!-- 2ch_X:true --><title>書きこみました。</title></html>")),
       ksGuiMgr::PostReport::Outcome::written, ""},
      {"refused",
       page("200 OK", toShiftJis("<html><!-- 2ch_X:error --><title>ＥＲＲＯＲ！</title>"
                                 "<body>ＥＲＲＯＲ：本文が長すぎます！</body></html>")),
       ksGuiMgr::PostReport::Outcome::refused, "本文が長すぎます"},
      {"status", page("503 Service Unavailable", "busy"), ksGuiMgr::PostReport::Outcome::refused,
       "HTTP 503"},
      {"no answer", cutOff(), ksGuiMgr::PostReport::Outcome::refused, "応答がありませんでした"},
      {"neither kind", page("200 OK", "<html><title>hello</title></html>"),
       ksGuiMgr::PostReport::Outcome::refused, "読み取れません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackHttpServer service([&](const std::string&) { return c.reply; });
    const ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(service.port())};
    const ksGuiMgr::PostReport report = post();
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_NE(utf8(report.reason).find(c.reason), std::string::npos)
        << testing::PrintToString(report.reason);
    // One request even when the connection was cut: the service may have taken the post by then,
    // and sending it again could write it twice.
    EXPECT_EQ(service.requests().size(), 1u);
  }
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(ksGuiMgrPost, AStoppedPostIsARefusalThatSaysSo) {
  LoopbackHttpServer::Reply silent;
  // With no reply coming, the post is still waiting when the progress hook stops it. The hook
  // passes over an empty text and stops the jobs only when one is named.
  silent.silent = true;
  LoopbackHttpServer service([&](const std::string&) { return silent; });
  const ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(service.port())};
  // The manager's jobs can be stopped, as the reader's Escape does.
  manager.onJobProgress = [this](const wxString& what) {
    if (!what.empty()) manager.stopJobs();
  };
  const ksGuiMgr::PostReport report = post();
  // A stop counts as refused; cancelled is what a no to the confirmation gives.
  EXPECT_EQ(report.outcome, ksGuiMgr::PostReport::Outcome::refused);
  EXPECT_NE(utf8(report.reason).find("中止"), std::string::npos)
      << testing::PrintToString(report.reason);
}

TEST_F(ksGuiMgrPost, AConfirmationIsPostedOnceMoreAndASecondOneIsARefusal) {
  // Each request gets the confirmation, so a yes leads straight to the second one: one question,
  // two requests, then a refusal instead of another round.
  LoopbackHttpServer service([&](const std::string&) { return page("200 OK", confirmation); });
  const ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(service.port())};
  ui.answerYes = true;
  const ksGuiMgr::PostReport report = post();
  EXPECT_EQ(report.outcome, ksGuiMgr::PostReport::Outcome::refused);
  EXPECT_NE(utf8(report.reason).find("確認"), std::string::npos)
      << testing::PrintToString(report.reason);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].text.find("確認してね"), std::string::npos);
  ASSERT_EQ(service.requests().size(), 2u);
  // The second post carries the page's hidden field and its button.
  EXPECT_NE(service.requests()[1].find("&yuki=akari&submit="), std::string::npos)
      << service.requests()[1];

  ui.answerYes = false;
  // After a no nothing more is sent: this post adds only its first request to the two before,
  // which makes three.
  EXPECT_EQ(post().outcome, ksGuiMgr::PostReport::Outcome::cancelled);
  EXPECT_EQ(service.requests().size(), 3u);
}

}  // namespace
