/*
 * Checks the request headers that the three Header4Channel2 builders put on a Connect2ch, at two
 * levels. The parameterized cases read the headers back from the connection object without opening
 * a stream, so their host names need not exist. The wire tests send a real request to a loopback
 * server through headerLinesSent and compare the lines that arrive there. Both levels steer the
 * client through environment variables, KESTRUNE_MENU_HOST for the board list's host and
 * KESTRUNE_HTTP_PORT for the port, so these are set before the connection is made.
 */
#include "bbs/tcp_ip/Header4Channel2.h"

#include <gtest/gtest.h>
#include <wx/stream.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "bbs/tcp_ip/Connect2ch.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironmentVariable.h"

namespace {

using BBS::RequestInfo;
using BBS::TCP_IP::Connect2ch;
using BBS::TCP_IP::Header4Channel2;

using Builder = void (Header4Channel2::*)(Connect2ch&);

// The wire test expects one line for each of these names and seven lines in total, which together
// rule out both a doubled header and an unexpected one.
const char* const headerNames[] = {"Accept-Encoding", "Host",       "Accept",    "Referer",
                                   "Accept-Language", "User-Agent", "Connection"};

struct BuilderCase {
  const char* name;
  Builder builder;
  RequestInfo request;
  const char* host;
  const char* referer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BuilderCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BuilderCase& c, std::ostream* out) { *out << c.name; }

// The result of utf8_str() is a temporary, so its text is copied into a std::string before the
// statement ends.
std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

class Header4Channel2Test : public testing::TestWithParam<BuilderCase> {
 protected:
  // A fixture member, so the variable is set before the test body calls a builder.
  ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", "menu.example"};
  Header4Channel2 headers;
};

INSTANTIATE_TEST_SUITE_P(
    Builders, Header4Channel2Test,
    testing::Values(BuilderCase{"BoardList",
                                &Header4Channel2::setBoardListHeaders,
                                {"127.0.0.1", "", ""},
                                "menu.example",
                                "http://menu.example/"},
                    BuilderCase{"ThreadList",
                                &Header4Channel2::setThreadListHeaders,
                                {"board.example", "news", ""},
                                "board.example",
                                "http://board.example/news/"},
                    BuilderCase{"ThreadListWithoutBoard",
                                &Header4Channel2::setThreadListHeaders,
                                {"board.example", "", ""},
                                "board.example",
                                "http://board.example//"},
                    BuilderCase{"Thread",
                                &Header4Channel2::setThreadHeaders,
                                {"board.example", "news", "1234567890"},
                                "board.example",
                                "http://board.example/test/read.cgi/news/1234567890/"},
                    // A board whose address is https names https in its Referer.
                    BuilderCase{"HttpsBoardList",
                                &Header4Channel2::setBoardListHeaders,
                                {"127.0.0.1", "", "", true},
                                "menu.example",
                                "https://menu.example/"},
                    BuilderCase{"HttpsThreadList",
                                &Header4Channel2::setThreadListHeaders,
                                {"board.example", "news", "", true},
                                "board.example",
                                "https://board.example/news/"},
                    BuilderCase{"HttpsThread",
                                &Header4Channel2::setThreadHeaders,
                                {"board.example", "news", "1234567890", true},
                                "board.example",
                                "https://board.example/test/read.cgi/news/1234567890/"}),
    [](const testing::TestParamInfo<BuilderCase>& test) { return std::string(test.param.name); });

TEST_P(Header4Channel2Test, SetsTheSevenHeaders) {
  Connect2ch connection(GetParam().request);
  (headers.*GetParam().builder)(connection);

  const BBS::TCP_IP::RequestHeaders& http = connection.requestHeaders();
  EXPECT_EQ(utf8(http.get("Accept-Encoding")), "gzip");
  EXPECT_EQ(utf8(http.get("Host")), GetParam().host);
  EXPECT_EQ(utf8(http.get("Accept")), "*/*");
  EXPECT_EQ(utf8(http.get("Referer")), GetParam().referer);
  EXPECT_EQ(utf8(http.get("Accept-Language")), "ja");
  EXPECT_EQ(utf8(http.get("User-Agent")), "Monazilla/1.0(Kestrune/1.00RC3)");
  EXPECT_EQ(utf8(http.get("Connection")), "close");
  // The builders must not make the request conditional or partial. A header that was not set is
  // expected to read back as an empty string.
  EXPECT_EQ(utf8(http.get("If-Modified-Since")), "");
  EXPECT_EQ(utf8(http.get("If-None-Match")), "");
  EXPECT_EQ(utf8(http.get("Range")), "");
}

TEST(Header4Channel2BoardList, NamesTheBuiltInMenuServerWhenNoneIsGiven) {
  ScopedEnvironmentVariable restored{"KESTRUNE_MENU_HOST", ""};
  // The line above leaves the variable present but empty, which getenv tells apart from a variable
  // that does not exist. This test is about the second state.
  unsetenv("KESTRUNE_MENU_HOST");
  Connect2ch connection({"menu.2ch.net", "", ""});
  // The temporary builder is gone before the checks below, so what it set has to be held by the
  // connection.
  Header4Channel2().setBoardListHeaders(connection);

  EXPECT_EQ(utf8(connection.requestHeaders().get("Host")), "menu.2ch.net");
  EXPECT_EQ(utf8(connection.requestHeaders().get("Referer")), "http://menu.2ch.net/");
}

// What the client really writes, captured by a server on loopback. "Host" is
// then the host contacted, whatever the builder set.
std::vector<std::string> headerLinesSent(const std::function<void(Connect2ch&)>& prepare) {
  // Static, so that one server and its port serve all calls of this function. Its list of requests
  // therefore grows from call to call.
  static LoopbackHttpServer server([](const std::string&) { return httpReply("200 OK", "", ""); });
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  {
    // The enclosing block destroys the connection before the server's record is read. The board
    // and thread number given here turn up in the Referer lines that the tests expect.
    Connect2ch connection({"127.0.0.1", "news", "1234567890"});
    prepare(connection);
    connection.openStream("/");
  }
  std::vector<std::string> lines;
  // The server is shared with earlier calls, so the request just made is the last one in the list.
  const std::string request = server.requests().back();
  // Skips the request line, which is not a header.
  size_t start = request.find("\r\n") + 2;
  // The blank line that closes the headers ends the loop: there the next CR LF is found at start
  // itself, so end > start is false.
  for (size_t end; (end = request.find("\r\n", start)) != std::string::npos && end > start;
       start = end + 2) {
    lines.push_back(request.substr(start, end - start));
  }
  // Sorted so that comparing two requests does not depend on the order in which the headers were
  // written.
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Header4Channel2Wire, ALaterCallReplacesTheValuesOfAnEarlierOne) {
  const std::vector<std::string> lines = headerLinesSent([](Connect2ch& connection) {
    Header4Channel2 headers;
    headers.setThreadListHeaders(connection);
    headers.setThreadHeaders(connection);
  });

  ASSERT_EQ(lines.size(), 7u);
  // The Referer of the second builder must win. It names no port, although the request went to the
  // loopback server's own port.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Referer: http://127.0.0.1/test/read.cgi/news/1234567890/"),
            lines.end());
  for (const char* name : headerNames) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                              // Comparing the name together with its colon and space keeps
                              // "Accept" from also counting "Accept-Encoding" and
                              // "Accept-Language": the eight characters "Accept: " differ from
                              // "Accept-E".
                              return line.compare(0, std::strlen(name) + 2,
                                                  std::string(name) + ": ") == 0;
                            }),
              1)
        << name;
  }
}

TEST(Header4Channel2Wire, OnTheWireTheThreeBuildersDifferOnlyInTheReferer) {
  // The board list takes its host from this variable, so it must name the loopback address like
  // the request of the other two builders. The Referers then still differ in their paths: "/",
  // "/news/" and "/test/read.cgi/news/1234567890/".
  ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", "127.0.0.1"};
  const Builder builders[] = {&Header4Channel2::setBoardListHeaders,
                              &Header4Channel2::setThreadListHeaders,
                              &Header4Channel2::setThreadHeaders};
  std::vector<std::vector<std::string>> sent;
  for (Builder builder : builders) {
    sent.push_back(headerLinesSent([&](Connect2ch& connection) {
      Header4Channel2 headers;
      (headers.*builder)(connection);
    }));
  }
  // Takes its argument by value, so erasing leaves the lists in sent whole for the comparisons
  // with the Referer included.
  auto withoutReferer = [](std::vector<std::string> lines) {
    lines.erase(
        std::remove_if(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.rfind("Referer:", 0) == 0; }),
        lines.end());
    return lines;
  };
  ASSERT_EQ(sent[0].size(), 7u);
  EXPECT_EQ(withoutReferer(sent[0]), withoutReferer(sent[1]));
  EXPECT_EQ(withoutReferer(sent[1]), withoutReferer(sent[2]));
  EXPECT_NE(sent[0], sent[1]);
  EXPECT_NE(sent[1], sent[2]);
}

}  // namespace
