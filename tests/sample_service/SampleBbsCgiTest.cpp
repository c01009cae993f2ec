// The sample service's "/test/bbs.cgi", run in-process on loopback and
// spoken to on the wire, with the program's own form encoding and answer
// reading: confirmation with a cookie, a message appended with it, and the
// service's refusals.
#include "tools/sample_service/SampleBbsCgi.h"

#include <gtest/gtest.h>
#include <wx/strconv.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bbs/post/PostAnswer.h"
#include "bbs/post/PostForm.h"
#include "support/RawHttpClient.h"
#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

namespace {

using BBS::Post::PostOutcome;
using SampleService::SampleHttpServer;
using SampleService::SampleSite;

// Posts encoded forms to a server running in the test process and reads both its answers and the
// documents it then serves. PostForm builds the body, post adds the headers and cookie, send
// splits the raw answer into head and body, and readPostAnswer classifies the page. The sample
// site is made once for the suite, but each test gets its own server, so a message posted in one
// test is not there in the next. A post without the server's cookie ends in a confirmation, so the
// write and refusal tests send the cookie along.
std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

std::string fromShiftJis(const std::string& bytes) {
  wxCSConv cp932(wxFONTENCODING_CP932);
  return utf8(wxString(bytes.data(), cp932, bytes.size()));
}

struct Exchange {
  std::string head;
  std::string body;
};

class SampleBbsCgiTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { site = std::make_unique<SampleSite>(); }
  static void TearDownTestSuite() { site.reset(); }

  // A server of its own per test: each test starts from the site as made.
  SampleHttpServer server{*site, {SampleService::primaryHost}, 0, false};
  const std::string board = SampleService::sampleCategories().at(0).boards.at(0).key;
  const std::string subjectPath = "/" + board + "/subject.txt";
  // A subject line starts with the ten-digit thread key, so this is the key of the first thread
  // listed. The members are built from one another in this order: board, subjectPath, key,
  // datPath.
  const std::string key = site->find(subjectPath)->body.substr(0, 10);
  const std::string datPath = "/" + board + "/dat/" + key + ".dat";

  Exchange send(const std::string& request) {
    const std::string answer = exchangeRaw(SampleService::primaryHost, server.port(), request);
    const size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos) return {answer, ""};
    // The head keeps the line break of its last header, so a search for a header together with its
    // "\r\n" also works on the last one; the body starts after the four-byte separator.
    return {answer.substr(0, end + 2), answer.substr(end + 4)};
  }

  Exchange post(const std::string& form, const std::string& cookie = "") {
    std::string request =
        "POST /test/bbs.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    if (!cookie.empty()) request += "Cookie: " + cookie + "\r\n";
    // Content-Length counts the encoded bytes. HTTP/1.1 keeps connections open by default, so
    // "Connection: close" is what ends the exchange.
    request += "Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n";
    return send(request + form);
  }

  std::string form(const std::string& messageUtf8, const std::string& nameUtf8 = "",
                   const std::string& boardKey = "", const std::string& threadKey = "") {
    const BBS::Post::PostDraft draft{
        boardKey.empty() ? board : boardKey, threadKey.empty() ? key : threadKey,
        wxString::FromUTF8(nameUtf8), "sage", wxString::FromUTF8(messageUtf8)};
    // The fixed time makes the form repeatable; the first test expects it back as the "time"
    // field.
    return BBS::Post::encodeForm(BBS::Post::firstPostFields(draft, 1714608000));
  }

  std::string get(const std::string& path) {
    return send("GET " + path + " HTTP/1.0\r\n\r\n").body;
  }

  static std::unique_ptr<SampleSite> site;
};

std::unique_ptr<SampleSite> SampleBbsCgiTest::site;

TEST_F(SampleBbsCgiTest, AFirstPostIsAskedToConfirmWithACookieAndTheFormsFields) {
  const Exchange answer = post(form("こんにちは"));
  EXPECT_NE(answer.head.find("HTTP/1.1 200"), std::string::npos) << answer.head;
  EXPECT_NE(answer.head.find("Set-Cookie: " + server.cookie + "; path=/\r\n"), std::string::npos);
  EXPECT_EQ(server.cookie.rfind("PON=", 0), 0u);
  EXPECT_NE(answer.head.find("Content-Type: text/html; charset=Shift_JIS"), std::string::npos);
  const BBS::Post::PostAnswer read = BBS::Post::readPostAnswer(answer.body);
  EXPECT_EQ(read.outcome, PostOutcome::confirmation);
  EXPECT_EQ(utf8(read.submitValue), "上記全てを承諾して書き込む");
  const BBS::Post::FormFields expected = {
      {"bbs", board},   {"key", key},     {"time", "1714608000"},
      {"FROM", ""},     {"mail", "sage"}, {"MESSAGE", wxString::FromUTF8("こんにちは")},
      {"yuki", "akari"}};
  EXPECT_EQ(read.hiddenFields, expected);
  // Nothing was written.
  EXPECT_EQ(get(datPath), site->find(datPath)->body);
}

TEST_F(SampleBbsCgiTest, APostWithTheCookieIsAppendedAndTheListCountsIt) {
  const std::string before = site->find(datPath)->body;
  // A dat holds one message per line, so the line breaks give the count that the thread list must
  // show raised by one.
  const size_t messages = static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  // The server's cookie stands second in the header, so it has to be found among others.
  const Exchange answer =
      post(form("一行目\n<b>\"&\"</b>", "テスト太郎"), "other=1; " + server.cookie);
  EXPECT_EQ(BBS::Post::readPostAnswer(answer.body).outcome, PostOutcome::written)
      << fromShiftJis(answer.body);
  EXPECT_EQ(answer.head.find("Set-Cookie"), std::string::npos);

  const std::string dat = get(datPath);
  // The old text must be an unchanged prefix; whatever follows it is the new message.
  ASSERT_EQ(dat.compare(0, before.size(), before), 0);
  const std::string added = fromShiftJis(dat.substr(before.size()));
  const std::string start = "テスト太郎<>sage<>";
  EXPECT_EQ(added.compare(0, start.size(), start), 0) << added;
  // The typed line break becomes " <br> ", and the characters <, >, & and the double quote become
  // entities, so the typed tag shows as text and its brackets cannot be taken for a "<>"
  // separator.
  const std::string end = "<> 一行目 <br> &lt;b&gt;&quot;&amp;&quot;&lt;/b&gt; <>\n";
  ASSERT_GE(added.size(), end.size());
  EXPECT_EQ(added.substr(added.size() - end.size()), end) << added;
  EXPECT_NE(added.find(" ID:"), std::string::npos) << added;

  const std::string subject = get(subjectPath);
  // The thread posted to is expected on the first line; with 50 messages before the post, that
  // line would end in "(51)".
  const std::string line = subject.substr(0, subject.find('\n'));
  EXPECT_EQ(line.substr(line.rfind('(')), "(" + std::to_string(messages + 1) + ")");
  // The validators follow the new body.
  const std::string head = send("HEAD " + datPath + " HTTP/1.0\r\n\r\n").head;
  // A changed body needs a new ETag, or a client holding the old one would be told that nothing
  // changed.
  EXPECT_EQ(head.find("ETag: " + site->find(datPath)->eTag), std::string::npos) << head;

  // An empty name is the service's default one.
  post(form("二通目"), server.cookie);
  // Another run's cookie is asked to confirm.
  EXPECT_EQ(BBS::Post::readPostAnswer(post(form("三通目"), "PON=0").body).outcome,
            PostOutcome::confirmation);
  const std::string last = fromShiftJis(get(datPath));
  EXPECT_NE(last.find("\n名無しさん<>sage<>"), std::string::npos);

  // Reply anchors come back in the service's link, text without a number as written.
  post(form(">>2 と >>5-7,9 と >>x"), server.cookie);
  const std::string linked = fromShiftJis(get(datPath));
  const std::string href = "<a href=\"../test/read.cgi/" + board + "/" + key + "/";
  // The reference ">>5-7,9" keeps its range and list in the address, while ">>x" has no number and
  // is merely escaped.
  EXPECT_NE(linked.find("<> " + href + "2\" target=\"_blank\">&gt;&gt;2</a> と " + href +
                        "5-7,9\" target=\"_blank\">&gt;&gt;5-7,9</a> と &gt;&gt;x <>\n"),
            std::string::npos)
      << linked.substr(linked.rfind("<>", linked.size() - 5) - 100);
}

TEST_F(SampleBbsCgiTest, RefusesWhatTheServiceRefusesWithItsErrorPage) {
  const std::string longLine(2049, 'a');
  std::string manyLines;
  for (int i = 0; i < 33; ++i) manyLines += "a\n";
  // Without its last line break the text has 33 lines and 32 breaks, one line over the limit that
  // the 32-line case just meets.
  manyLines.pop_back();
  std::string thirtyTwoLines;
  for (int i = 0; i < 32; ++i) thirtyTwoLines += "a\n";
  thirtyTwoLines.pop_back();
  const struct {
    const char* what;
    std::string form;
    PostOutcome outcome;
    const char* reason;
  } cases[] = {
      {"empty", form(""), PostOutcome::refused, "本文がありません"},
      {"blank", form(" \n "), PostOutcome::refused, "本文がありません"},
      {"unknown board", form("x", "", "nosuchboard"), PostOutcome::refused, "ありません"},
      {"unknown thread", form("x", "", "", "1"), PostOutcome::refused, "ありません"},
      {"path in the key", form("x", "", "", "../subject"), PostOutcome::refused, "ありません"},
      {"2,049 bytes", form(longLine), PostOutcome::refused, "長すぎます"},
      {"33 lines", form(manyLines), PostOutcome::refused, "改行が多すぎます"},
      {"2,048 bytes", form(std::string(2048, 'a')), PostOutcome::written, "書きこみが終わりました"},
      {"32 lines", form(thirtyTwoLines), PostOutcome::written, "書きこみが終わりました"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With the cookie sent, each case reaches the content checks instead of the confirmation page.
    const Exchange answer = post(c.form, server.cookie);
    const BBS::Post::PostAnswer read = BBS::Post::readPostAnswer(answer.body);
    EXPECT_EQ(read.outcome, c.outcome) << fromShiftJis(answer.body);
    EXPECT_NE(utf8(read.text).find(c.reason), std::string::npos)
        << testing::PrintToString(read.text);
  }
}

TEST_F(SampleBbsCgiTest, PostsOnlyToTheScriptAndGetsOnlyDocuments) {
  // A document's path exists but takes no POST, hence 405, while the script's path is no document
  // for GET, hence 404.
  EXPECT_NE(send("POST " + datPath + " HTTP/1.0\r\nContent-Length: 0\r\n\r\n").head.find(" 405 "),
            std::string::npos);
  EXPECT_NE(send("GET /test/bbs.cgi HTTP/1.0\r\n\r\n").head.find(" 404 "), std::string::npos);
  // None of the announced 999999 bytes are sent, so the refusal has to come from the
  // Content-Length header alone.
  EXPECT_NE(
      send("POST /test/bbs.cgi HTTP/1.0\r\nContent-Length: 999999\r\n\r\n").head.find(" 413 "),
      std::string::npos);
}

}  // namespace
