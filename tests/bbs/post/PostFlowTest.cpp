// A post as the reader makes it: what each answer of the service means for
// the reader, and the confirmation step, with a service and a reader that
// answer as the test says; once more with the real connection on loopback.
#include "bbs/post/PostFlow.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "bbs/Mgr2ch.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingUiRequests.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

using BBS::Post::PostReport;
using BBS::TCP_IP::PostResult;
using Outcome = PostReport::Outcome;

std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

PostResult answered(const std::string& page) { return {200, toShiftJis(page), false}; }
PostResult status(int code) { return {code, code == 0 ? "" : "busy", false}; }
PostResult stopped() { return {0, "", true}; }

const std::string writtenPage =
    "<html><!-- 2ch_X:true --><title>書きこみました。</title><body>書きこみました</body></html>";
const std::string refusedPage =
    "<html><!-- 2ch_X:error --><title>ＥＲＲＯＲ！</title><body>ＥＲＲＯＲ：本文が長すぎます！"
    "</body></html>";
const std::string confirmationPage =
    "<html><!-- 2ch_X:cookie --><head><title>■ 書き込み確認 ■</title></head><body>確認してね"
    "<form method=POST action=\"../test/bbs.cgi\"><input type=hidden name=\"yuki\" "
    "value=\"akari\"><input type=submit value=\"上記全てを承諾して書き込む\" name=\"submit\">"
    "</form></body></html>";

// A service that gives its answers in turn and keeps the forms it was sent,
// and a reader who answers every notice alike and keeps them.
class PostFlow : public testing::Test {
 protected:
  PostReport post(std::deque<PostResult> answers, bool readerAgrees) {
    return BBS::Post::postWithConfirmation(
        {"news", "1234567890", wxString::FromUTF8("名無し"), "sage",
         wxString::FromUTF8("本文\n二行目")},
        1700000000,
        [this, answers](const std::string& form) mutable {
          forms.push_back(form);
          if (answers.empty()) {
            ADD_FAILURE() << "posted more often than the service answered";
            return PostResult();
          }
          PostResult result = answers.front();
          answers.pop_front();
          return result;
        },
        [this, readerAgrees](const wxString& notice) {
          notices.push_back(utf8(notice));
          return readerAgrees;
        });
  }

  std::vector<std::string> forms;
  std::vector<std::string> notices;
};

TEST_F(PostFlow, TellsTheReaderWhatEachAnswerMeans) {
  const struct {
    const char* what;
    PostResult answer;
    Outcome outcome;
    const char* reason;  // found in the reason; "" for none at all
  } cases[] = {
      {"written", answered(writtenPage), Outcome::written, ""},
      {"refused with the service's text", answered(refusedPage), Outcome::refused,
       "本文が長すぎます"},
      {"an HTTP error", status(503), Outcome::refused, "HTTP 503"},
      {"no answer", status(0), Outcome::refused, "応答がありませんでした"},
      {"stopped", stopped(), Outcome::refused, "書き込みを中止しました"},
      {"neither kind", answered("<html><title>hello</title></html>"), Outcome::refused,
       "読み取れません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    forms.clear();
    const PostReport report = post({c.answer}, true);
    EXPECT_EQ(report.outcome, c.outcome);
    if (*c.reason == '\0') {
      EXPECT_TRUE(report.reason.empty()) << utf8(report.reason);
    } else {
      EXPECT_NE(utf8(report.reason).find(c.reason), std::string::npos) << utf8(report.reason);
    }
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0],
              "bbs=news&key=1234567890&time=1700000000&FROM=%96%BC%96%B3%82%B5&mail=sage"
              "&MESSAGE=%96%7B%95%B6%0D%0A%93%F1%8Ds%96%DA&submit=%8F%91%82%AB%8D%9E%82%DE");
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(PostFlow, AnAcceptedConfirmationPostsOnceMoreWithWhatThePageHolds) {
  const PostReport report = post({answered(confirmationPage), answered(writtenPage)}, true);
  EXPECT_EQ(report.outcome, Outcome::written);
  EXPECT_TRUE(report.reason.empty());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("確認してね"), std::string::npos) << notices[0];
  ASSERT_EQ(forms.size(), 2u);
  // The page's hidden field and button go with what the reader typed.
  EXPECT_NE(forms[1].find("&yuki=akari&submit="), std::string::npos) << forms[1];
  EXPECT_NE(forms[1].find("&MESSAGE=%96%7B%95%B6%0D%0A%93%F1%8Ds%96%DA&"), std::string::npos)
      << forms[1];
}

// A page whose form names another board or thread is refused unasked, and
// the draft goes nowhere.
TEST_F(PostFlow, AConfirmationNamingAnotherBoardOrThreadIsRefused) {
  for (const char* fields : {"<input type=hidden name=bbs value=\"other\">",
                             "<input type=hidden name=\"key\" value=\"999\">"}) {
    SCOPED_TRACE(fields);
    forms.clear();
    notices.clear();
    const std::string page = "<html><!-- 2ch_X:cookie --><body>確認してね<form>" +
                             std::string(fields) + "<input type=submit value=\"ok\"></form></body>";
    const PostReport report = post({answered(page)}, true);
    EXPECT_EQ(report.outcome, Outcome::refused);
    EXPECT_NE(utf8(report.reason).find("別の板かスレッド"), std::string::npos) << utf8(report.reason);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(forms.size(), 1u);
  }
  // The reader's own board and thread named again are no reason to refuse.
  const std::string same =
      "<html><!-- 2ch_X:cookie --><body>確認<input type=hidden name=bbs value=news>"
      "<input type=hidden name=key value=1234567890></body>";
  EXPECT_EQ(post({answered(same), answered(writtenPage)}, true).outcome, Outcome::written);
}

// The page is read where the answer is received: the flow goes by what
// the reading found, never reading a page itself.
TEST_F(PostFlow, TheAnswerIsReadWhereItIsReceived) {
  const PostReport report = BBS::Post::postWithConfirmation(
      {"news", "1234567890", "", "", "x"}, 1700000000,
      [](const std::string&) {
        BBS::Post::AnsweredPost answered;
        answered.result.status = 200;
        answered.answer.outcome = BBS::Post::PostOutcome::written;
        return answered;
      },
      [](const wxString&) { return true; });
  EXPECT_EQ(report.outcome, Outcome::written);
  EXPECT_TRUE(BBS::Post::AnsweredPost(answered(writtenPage)).result.body.empty());
  EXPECT_EQ(BBS::Post::AnsweredPost(answered(writtenPage)).answer.outcome,
            BBS::Post::PostOutcome::written);
}

TEST_F(PostFlow, ADeclinedConfirmationSendsNothingMore) {
  const PostReport report = post({answered(confirmationPage)}, false);
  EXPECT_EQ(report.outcome, Outcome::cancelled);
  EXPECT_TRUE(report.reason.empty());
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(forms.size(), 1u);
}

TEST_F(PostFlow, WhatFollowsAnAcceptedConfirmationIsToldAsAFirstAnswerIs) {
  const struct {
    const char* what;
    PostResult second;
    const char* reason;
  } cases[] = {
      // Asked twice: the service did not take what it asked for.
      {"asked again", answered(confirmationPage), "書き込みの確認がもう一度求められました"},
      {"refused", answered(refusedPage), "本文が長すぎます"},
      {"stopped", stopped(), "書き込みを中止しました"},
      {"no answer", status(0), "応答がありませんでした"},
      {"an HTTP error", status(500), "HTTP 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    forms.clear();
    notices.clear();
    const PostReport report = post({answered(confirmationPage), c.second}, true);
    EXPECT_EQ(report.outcome, Outcome::refused);
    EXPECT_NE(utf8(report.reason).find(c.reason), std::string::npos) << utf8(report.reason);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(forms.size(), 2u);
  }
}

TEST_F(PostFlow, ThroughTheConnectionTheCookieOfTheNoticeGoesWithTheSecondPost) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  LoopbackHttpServer service([](const std::string& request) {
    if (request.find("yuki=akari") == std::string::npos) {
      return httpReply("200 OK",
                       "Content-Type: text/html; charset=Shift_JIS\r\n"
                       "Set-Cookie: postFlowTest=granted; path=/\r\n",
                       toShiftJis(confirmationPage));
    }
    return httpReply("200 OK", "Content-Type: text/html; charset=Shift_JIS\r\n",
                     toShiftJis(writtenPage));
  });
  const ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(service.port())};
  BBS::RequestInfo request;
  // Cookies are kept per host name for the whole run: a name no other test
  // posts to keeps this one's cookie from theirs.
  request.hostKey = "localhost";
  request.boardKey = "news";
  request.threadKey = "1234567890";

  const PostReport report = BBS::Post::postWithConfirmation(
      {"news", "1234567890", "", "sage", wxString::FromUTF8("本文")}, 1700000000,
      [&request](const std::string& form) { return BBS::Mgr2ch().postMessage(request, form); },
      [](const wxString&) { return true; });
  EXPECT_EQ(report.outcome, Outcome::written) << utf8(report.reason);
  const std::vector<std::string> requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].find("postFlowTest="), std::string::npos) << requests[0];
  EXPECT_NE(requests[1].find("\r\nCookie: "), std::string::npos) << requests[1];
  EXPECT_NE(requests[1].find("postFlowTest=granted"), std::string::npos) << requests[1];
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
