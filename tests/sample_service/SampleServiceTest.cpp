// The bundled sample service, run in-process on loopback and read through the
// program's own connection, as the demo does.
#include <gtest/gtest.h>
#include <wx/regex.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "app/Settings.h"
#include "bbs/RequestInfo.h"
#include "bbs/address/BoardListAddress.h"
#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "support/RawHttpClient.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

namespace {

using BBS::TCP_IP::Connect2ch;
using BBS::TCP_IP::ResponseInfo;
using SampleService::SampleHttpServer;
using SampleService::SampleSite;

// The service's text as the program reads it: code page 932 whatever the
// locale. Empty when the bytes do not decode.
wxString fromShiftJis(const std::string& bytes) {
  wxCSConv cp932(wxFONTENCODING_CP932);
  return wxString(bytes.data(), cp932, bytes.size());
}

std::vector<wxString> linesOf(const wxString& text) {
  std::vector<wxString> lines;
  // Blank lines in the middle are returned as well, so a stray one reaches the checks and can fail
  // there.
  wxStringTokenizer tokens(text, "\n", wxTOKEN_RET_EMPTY);
  while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken());
  // A final line break must not count as a further line: "a\nb\n" gives two lines.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

struct Board {
  wxString host, key, name;
};

// The request for today's menu of the service on loopback, over HTTP.
struct RequestInfoForMenu {
  BBS::RequestInfo request = BBS::requestFor(
      BBS::BoardListAddress(BBS::BoardListAddress::Scheme::http, "127.0.0.1", "/bbsmenu.html"));
  // Declared inside a test, so it is set after the fixture's menuHost and replaces that value
  // while the object lives.
  ScopedEnvironmentVariable noOldForm{"KESTRUNE_MENU_HOST", ""};
};

// One site and one server serve the whole suite, while each test gets its own working directory
// for the files it downloads. Requests name a host but no port; the port reaches the program
// through an environment variable, which the fixture sets before the test body makes its first
// connection.
class SampleServiceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    site = std::make_unique<SampleSite>();
    // Port 0 lets the system pick a free one, so runs side by side do not collide; the two
    // loopback addresses stand for the service's two hosts.
    server = std::make_unique<SampleHttpServer>(
        *site, std::vector<std::string>{"127.0.0.1", "127.0.0.2"}, 0, false);
  }
  static void TearDownTestSuite() {
    server.reset();
    site.reset();
  }

  // Downloads and reads the board list the way the board-list maker finds
  // its lines: everything between the two marker lines.
  std::vector<wxString> boardListLines() {
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_EQ(Connect2ch({"127.0.0.1", "", ""}).downloadBoardList().status, 200);
    const std::vector<wxString> lines =
        linesOf(fromShiftJis(readFileBytes(dir.file("BoardList.htm"))));
    const wxString start = wxString("<A HREF=http://") + Settings::guideHost +
                           wxString::FromUTF8("/guide/>2ch総合案内</A>");
    const wxString stop = wxString::FromUTF8("【<B>チャット</B>】<A HREF=http://") +
                          Settings::chatHost +
                          wxString::FromUTF8("/ TARGET=_blank>２ｃｈ＠ＩＲＣ</A>");
    std::vector<wxString> between;
    bool started = false, stopped = false;
    // The marker lines themselves are left out. A stop marker ahead of the start ends the loop
    // with started still false, which the check below reports.
    for (const wxString& line : lines) {
      if (line.Contains(start)) {
        started = true;
      } else if (line.Contains(stop)) {
        stopped = true;
        break;
      } else if (started) {
        between.push_back(line);
      }
    }
    EXPECT_TRUE(started && stopped);
    return between;
  }

  std::vector<Board> boards() {
    // The three groups are host, board key and name. A line that opens a category matches too,
    // since the pattern is not anchored and such a line also carries its first board.
    wxRegEx link("<A HREF=http://([^/>]+)/([^/>]+)/>([^<]+)</A>");
    std::vector<Board> found;
    for (const wxString& line : boardListLines()) {
      if (!link.Matches(line)) {
        ADD_FAILURE() << "not a board line: " << testing::PrintToString(line);
        continue;
      }
      found.push_back({link.GetMatch(line, 1), link.GetMatch(line, 2), link.GetMatch(line, 3)});
    }
    return found;
  }

  static std::unique_ptr<SampleSite> site;
  static std::unique_ptr<SampleHttpServer> server;
  WorkingDirectory dir;
  // The port is known once SetUpTestSuite has started the server; fixture members are built after
  // that, so the pointer is valid here.
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server->port())};
  ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", "127.0.0.1"};
};

std::unique_ptr<SampleSite> SampleServiceTest::site;
std::unique_ptr<SampleHttpServer> SampleServiceTest::server;

// --- The board list ---------------------------------------------------------

TEST_F(SampleServiceTest, ListsFortyBoardsInSixCategoriesOnTwoHostsBetweenTheMarkers) {
  const std::vector<wxString> lines = boardListLines();
  int categories = 0;
  for (const wxString& line : lines) {
    if (line.Contains("<B>")) {
      ++categories;
      EXPECT_TRUE(wxRegEx("<B>[^>]+</B>.*<A HREF=http://[^>]+/>[^>]+</A>").Matches(line))
          << "a category line also carries its first board: " << testing::PrintToString(line);
    }
  }
  EXPECT_EQ(categories, 6);

  const std::vector<Board> listed = boards();
  EXPECT_EQ(listed.size(), 40u);
  std::set<wxString> hosts, keys;
  for (const Board& board : listed) {
    hosts.insert(board.host);
    keys.insert(board.key);
    EXPECT_TRUE(wxRegEx("^[a-z]+$").Matches(board.key)) << board.key;
    EXPECT_FALSE(board.name.empty());
  }
  EXPECT_EQ(hosts, (std::set<wxString>{"127.0.0.1", "127.0.0.2"}));
  // Equal sizes mean that no key is used twice, not even on different hosts; the local log folder
  // is told apart by the key alone.
  EXPECT_EQ(keys.size(), listed.size());
}

TEST_F(SampleServiceTest, SendsValidatorsAndServesTheSameDocumentAtTheRoot) {
  const ResponseInfo result = Connect2ch({"127.0.0.1", "", ""}).downloadBoardList();

  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.lastMod, "Wed, 01 May 2024 00:00:00 GMT");
  EXPECT_TRUE(wxRegEx("^\"[0-9a-f]{16}(-gzip)?\"$").Matches(result.eTag)) << result.eTag;
  // What reaches the disk must be the decoded document, byte for byte, even when it travelled
  // compressed.
  EXPECT_EQ(readFileBytes(dir.file("BoardList.htm")), site->find("/bbstable.html")->body);
  // The method find returns a pointer, so this compares identity: both paths lead to one stored
  // document, not to two equal ones.
  EXPECT_EQ(site->find("/"), site->find("/bbstable.html"));
}

// --- Thread lists and threads ------------------------------------------------

TEST_F(SampleServiceTest, EveryBoardHasAThreadListOnItsOwnHost) {
  // The greedy title group gives up just the last bracketed number, so "1234567890.dat<>Part (2)
  // (57)" yields the title "Part (2)" and the count 57.
  wxRegEx subjectLine("^([0-9]{10})\\.dat<>(.+) \\(([0-9]+)\\)$");
  for (const Board& board : boards()) {
    ASSERT_EQ(Connect2ch({board.host, board.key, ""}).downloadThreadList().status, 200)
        << board.key;
    const wxString text = fromShiftJis(
        readFileBytes(dir.file("Log/2ch.net/" + board.key.ToStdString() + "/subject.txt")));
    const std::vector<wxString> lines = linesOf(text);
    EXPECT_GE(lines.size(), 24u) << board.key;
    EXPECT_LE(lines.size(), 40u) << board.key;
    int digitsInTitle = 0;
    for (const wxString& line : lines) {
      ASSERT_TRUE(subjectLine.Matches(line)) << testing::PrintToString(line);
      // A title with a bracketed number of its own shows whether a reader takes the last one as
      // the count, so each board must offer such a title.
      if (wxRegEx("\\([0-9]+\\)").Matches(subjectLine.GetMatch(line, 2))) ++digitsInTitle;
    }
    EXPECT_GE(digitsInTitle, 1) << board.key;
  }
}

TEST_F(SampleServiceTest, ServesABoardOnlyUnderItsPaths) {
  const ResponseInfo wrongKey = Connect2ch({"127.0.0.1", "nosuchboard", ""}).downloadThreadList();
  EXPECT_EQ(wrongKey.status, 404);
  const ResponseInfo wrongThread = Connect2ch({"127.0.0.1", "news", "1"}).downloadThread();
  EXPECT_EQ(wrongThread.status, 404);
}

// Findings of one pass over a dat: the flags start true and fall at the first line that breaks the
// layout, and anchors counts the lines that hold a reply link, not the links.
struct DatShape {
  size_t lines = 0;
  bool everyLineHasFiveFields = true;
  bool titleOnFirstLineOnly = true;
  std::set<std::string> addressKinds;
  int anchors = 0;
};

DatShape shapeOf(const wxString& dat, const wxString& title) {
  DatShape shape;
  const std::vector<wxString> lines = linesOf(dat);
  shape.lines = lines.size();
  wxRegEx anchor(
      "<a href=\"\\.\\./test/read.cgi/([a-z]+)/([0-9]+)/([0-9]+)\" "
      "target=\"_blank\">&gt;&gt;([0-9]+)</a>");
  const std::pair<const char*, const char*> kinds[] = {{"thread", ".2ch.net/test/read.cgi/"},
                                                       {"video", "youtu.be/"},
                                                       {"video", "www.youtube.com/watch?v="},
                                                       {"video", ".nicovideo.jp/watch/"},
                                                       {"image", ".jpg"},
                                                       {"image", ".png"},
                                                       {"image", ".gif"},
                                                       {"plain", "http://example.com/ <br>"},
                                                       {"without h", " ttp://"},
                                                       {"without h", " ttps://"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    wxString rest = lines[i];
    int separators = 0;
    // Each round cuts off the text up to and including the next "<>", so "a<>b<>c<>d<>t" counts
    // four separators, which makes five fields.
    for (size_t at; (at = rest.find("<>")) != wxString::npos; rest = rest.substr(at + 2)) {
      ++separators;
    }
    shape.everyLineHasFiveFields &= separators == 4;
    // The text after the last ">" is the fifth field, the title on the first line; this reading
    // holds as long as the title has no ">" of its own.
    const wxString lastField = lines[i].AfterLast('>');
    // On later lines the title field is empty, so the line has to end with the separator.
    shape.titleOnFirstLineOnly &= i == 0 ? lastField == title : lines[i].EndsWith("<>");
    if (anchor.Matches(lines[i])) ++shape.anchors;
    for (const auto& [kind, marker] : kinds) {
      if (lines[i].Contains(marker)) shape.addressKinds.insert(kind);
    }
  }
  return shape;
}

TEST_F(SampleServiceTest, TheLongThreadHasAThousandMessagesInTheDatLayout) {
  ASSERT_EQ(Connect2ch({"127.0.0.1", "news", ""}).downloadThreadList().status, 200);
  wxString key, title;
  wxRegEx longThread("^([0-9]{10})\\.dat<>(.+) \\(1000\\)$");
  for (const wxString& line :
       linesOf(fromShiftJis(readFileBytes(dir.file("Log/2ch.net/news/subject.txt"))))) {
    if (longThread.Matches(line)) {
      key = longThread.GetMatch(line, 1);
      title = longThread.GetMatch(line, 2);
    }
  }
  ASSERT_FALSE(key.empty());

  const ResponseInfo result = Connect2ch({"127.0.0.1", "news", key}).downloadThread();

  EXPECT_EQ(result.status, 200);
  // Threads are stored in a subfolder named after the first four digits of the key: key 1234567890
  // is in "1234/1234567890.dat".
  const std::string stored = readFileBytes(
      dir.file("Log/2ch.net/news/" + key.Left(4).ToStdString() + "/" + key.ToStdString() + ".dat"));
  EXPECT_EQ(stored, site->find("/news/dat/" + key.ToStdString() + ".dat")->body);
  const wxString dat = fromShiftJis(stored);
  ASSERT_FALSE(dat.empty());
  const DatShape shape = shapeOf(dat, title);
  EXPECT_EQ(shape.lines, 1000u);
  EXPECT_TRUE(shape.everyLineHasFiveFields);
  EXPECT_TRUE(shape.titleOnFirstLineOnly);
  EXPECT_GT(shape.anchors, 10);
  // The sets must be equal, so each of the five kinds has to occur at least once in the thread.
  EXPECT_EQ(shape.addressKinds,
            (std::set<std::string>{"thread", "video", "image", "plain", "without h"}));
  EXPECT_TRUE(dat.Contains(" <br> "));
  // Checked on the first message: the date, one character in brackets, the time, and an
  // eight-character ID that ends its field.
  EXPECT_TRUE(wxRegEx("<>[0-9]{4}/[0-9]{2}/[0-9]{2}\\(.\\) [0-9:.]+ ID:[A-Za-z0-9+/]{8}<>")
                  .Matches(dat.BeforeFirst('\n')));
}

TEST_F(SampleServiceTest, EveryDocumentIsShiftJisThatDecodes) {
  for (const auto& [path, document] : site->documents()) {
    ASSERT_FALSE(fromShiftJis(document.body).empty()) << path;
  }
}

TEST_F(SampleServiceTest, TheDataIsTheSameOnEveryRun) {
  // A second site is made from scratch; equal counts, with each path of the first found in the
  // second, mean that both hold the same set of paths.
  const SampleSite again;
  ASSERT_EQ(again.documents().size(), site->documents().size());
  for (const auto& [path, document] : site->documents()) {
    const SampleService::SampleDocument* other = again.find(path);
    ASSERT_NE(other, nullptr) << path;
    EXPECT_TRUE(other->body == document.body) << path;
    EXPECT_EQ(other->eTag, document.eTag) << path;
  }
}

// --- HTTP as a browser or curl speaks it --------------------------------------

std::string headOf(const std::string& response) {
  // The last header keeps its line break, so patterns of the form "\r\nName: value\r\n" match
  // wherever the header stands. The response must hold a complete head.
  return response.substr(0, response.find("\r\n\r\n") + 2);
}

TEST_F(SampleServiceTest, GzipsOnlyForARequestThatAcceptsIt) {
  const std::string plain =
      exchangeRaw("127.0.0.1", server->port(), "GET /news/subject.txt HTTP/1.0\r\n\r\n");
  const std::string gzipped =
      exchangeRaw("127.0.0.2", server->port(),
                  "GET /news/subject.txt HTTP/1.0\r\nAccept-Encoding: deflate, gzip\r\n\r\n");
  // The value "gzip;q=0" names the coding but refuses it, so looking for the word gzip alone is
  // not enough.
  const std::string refused =
      exchangeRaw("127.0.0.1", server->port(),
                  "GET /news/subject.txt HTTP/1.0\r\nAccept-Encoding: gzip;q=0\r\n\r\n");

  EXPECT_EQ(plain.substr(0, 17), "HTTP/1.0 200 OK\r\n");
  EXPECT_EQ(headOf(plain).find("Content-Encoding"), std::string::npos);
  EXPECT_NE(headOf(gzipped).find("\r\nContent-Encoding: gzip\r\n"), std::string::npos);
  EXPECT_EQ(headOf(refused).find("Content-Encoding"), std::string::npos);
  EXPECT_TRUE(plain.substr(plain.find("\r\n\r\n") + 4) == site->find("/news/subject.txt")->body);
}

TEST_F(SampleServiceTest, KeepsAnHttp11ConnectionForTheNextRequest) {
  // Both requests are sent in one string; the second asks to close, which ends the exchange.
  const std::string responses = exchangeRaw(
      "127.0.0.1", server->port(),
      "GET /bbstable.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
      "HEAD /news/subject.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");

  const size_t second = responses.find("HTTP/1.1 200 OK", 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(responses.find("HTTP/1.1 200 OK"), 0u);
  EXPECT_NE(headOf(responses).find("Connection: keep-alive"), std::string::npos);
  EXPECT_NE(responses.find("Connection: close\r\n\r\n", second), std::string::npos);
  // The answers must end with the blank line of the second head, although a GET for the same path
  // would send a body.
  EXPECT_TRUE(responses.substr(responses.size() - 4) == "\r\n\r\n") << "HEAD has no body";
}

TEST_F(SampleServiceTest, AnswersOtherRequestsWithTheirStatus) {
  const std::string eTag = site->find("/news/subject.txt")->eTag;
  // Resolved, "/news/dat/../subject.txt" would name an existing document; it must still give 404.
  // The request with an unsupported version and the unreadable one are themselves answered in
  // HTTP/1.0.
  const std::pair<std::string, std::string> cases[] = {
      {"GET /missing.html HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found\r\n"},
      {"GET /news/dat/../subject.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found\r\n"},
      {"POST /news/subject.txt HTTP/1.0\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.0 405 Method Not Allowed\r\n"},
      {"GET /news/subject.txt HTTP/2.0\r\n\r\n", "HTTP/1.0 505 HTTP Version Not Supported\r\n"},
      {"nonsense\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n"},
      {"GET /news/subject.txt HTTP/1.0\r\nIf-None-Match: " + eTag + "\r\n\r\n",
       "HTTP/1.0 304 Not Modified\r\n"},
  };
  for (const auto& [request, statusLine] : cases) {
    const std::string response = exchangeRaw("127.0.0.1", server->port(), request);
    EXPECT_EQ(response.substr(0, statusLine.size()), statusLine) << request;
  }
}

TEST_F(SampleServiceTest, ListensOnLoopbackOnly) {
  EXPECT_THROW(SampleHttpServer(*site, {"0.0.0.0"}, 0, false), std::runtime_error);
  EXPECT_THROW(SampleHttpServer(*site, {"192.0.2.1"}, 0, false), std::runtime_error);
}

// --- Today's form ----------------------------------------------------------------

std::string statusLineOf(const std::string& response) {
  return response.substr(0, response.find("\r\n"));
}

std::string locationOf(const std::string& response) {
  const size_t at = headOf(response).find("\r\nLocation: ");
  if (at == std::string::npos) return "";
  // The search text is 12 characters long, counting its line break and the space after the colon.
  const size_t start = at + 12;
  return response.substr(start, response.find("\r\n", start) - start);
}

std::string get(unsigned short port, const std::string& path, const std::string& host) {
  // The connection goes to loopback whatever the host; the name travels in the Host header, by
  // which the server tells old names, today's names and moved boards apart.
  return exchangeRaw("127.0.0.1", port, "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n");
}

TEST_F(SampleServiceTest, TodaysMenuListsTheBoardsOnServersOfTodaysForm) {
  RequestInfoForMenu menu;
  ASSERT_EQ(Connect2ch(menu.request).downloadBoardList().status, 200);
  BBS::ListMaker::BoardListMaker maker;
  ASSERT_TRUE(maker.makeList("2ch.brd"));
  EXPECT_TRUE(maker.problems().empty());
  // A fresh maker reads the list back from the file, so the checks cover what was written and not
  // what the first maker still holds.
  const BBS::ListMaker::BoardList list = BBS::ListMaker::BoardListMaker().readList("2ch.brd");

  // Every category of the old form, then the sister service's.
  const auto& categories = SampleService::sampleCategories();
  ASSERT_EQ(list.size(), categories.size() + 1);
  EXPECT_EQ(list.back()[0].name, wxString::FromUTF8("PINK"));
  std::map<wxString, int> listed;
  size_t boards = 0;
  for (const auto& category : list) {
    // Entry 0 of a category carries its name, so the boards start at 1.
    for (size_t i = 1; i < category.size(); ++i) {
      ++listed[category[i].url];
      ++boards;
      EXPECT_TRUE(wxRegEx("^https://[a-z0-9]+\\.(5ch\\.io|bbspink\\.com)/[a-z]+/$")
                      .Matches(category[i].url))
          << category[i].url;
    }
  }
  // The forty boards, the sister's two, the headline page, and the first
  // board a second time in the last category.
  EXPECT_EQ(boards, 44u);
  const std::string first = "https://sample1.5ch.io/" + categories[0].boards[0].key + "/";
  // The board stands in the first category and again at the end of the last category of the old
  // form, hence two.
  EXPECT_EQ(listed[wxString(first)], 2);
  EXPECT_EQ(list[0][1].url, "https://headline.5ch.io/bbynews/");
  EXPECT_EQ(list[0][2].url, wxString(first));
  EXPECT_EQ(list[categories.size() - 1].back().url, wxString(first));
  // The headline page is no board: its thread list is not found.
  EXPECT_EQ(statusLineOf(get(server->port(), "/bbynews/subject.txt", "headline.5ch.io")),
            "HTTP/1.0 404 Not Found");

  const std::string page = site->find("/bbsmenu.html")->body;
  const wxString text = fromShiftJis(page);
  // The links that are no boards come before the first category, and some
  // boards stand two to a line.
  EXPECT_LT(text.find("https://www.5ch.io/"), text.find("<B>"));
  EXPECT_TRUE(wxRegEx("</A><br><A HREF=https://").Matches(text));
  EXPECT_TRUE(text.Contains("<A HREF=https://newsnavi.5ch.io/>"));
}

TEST_F(SampleServiceTest, ANameOfTheOldDomainIsSentToTheSameNameAndPathOfTheNew) {
  const std::string answer = get(server->port(), "/news/subject.txt?x=1", "sample2.5ch.net:8443");
  EXPECT_EQ(statusLineOf(answer), "HTTP/1.0 301 Moved Permanently");
  // Path and query are carried over, the port in the Host header is dropped and the scheme becomes
  // https.
  EXPECT_EQ(locationOf(answer), "https://sample2.5ch.io/news/subject.txt?x=1");
  // Loopback names and today's names are answered by path.
  EXPECT_EQ(statusLineOf(get(server->port(), "/news/subject.txt", "127.0.0.2")),
            "HTTP/1.0 200 OK");
  EXPECT_EQ(statusLineOf(get(server->port(), "/news/subject.txt", "sample1.5ch.io")),
            "HTTP/1.0 200 OK");
}

TEST_F(SampleServiceTest, ABoardMovedWhenAskedIsListedAndAnsweredAtItsNewServer) {
  // A server of its own, because the move changes its answers and the other tests share the
  // fixture's server.
  SampleHttpServer moving(*site, {"127.0.0.1"}, 0, false);
  const SampleService::SampleBoard& board = SampleService::sampleCategories()[0].boards[0];
  const std::string subject = "/" + board.key + "/subject.txt";
  // The 1 is a number of requests for subject: the first get below still receives the list, and
  // the next one under the old name is redirected.
  moving.moveBoardAfter(subject, 1, board.key, SampleService::movedToServer);
  EXPECT_EQ(statusLineOf(get(moving.port(), subject, board.server)), "HTTP/1.0 200 OK");

  // After its thread list was fetched once, the board has moved.
  const std::string answer = get(moving.port(), subject, board.server);
  EXPECT_EQ(statusLineOf(answer), "HTTP/1.0 308 Permanent Redirect");
  EXPECT_EQ(locationOf(answer), std::string("https://") + SampleService::movedToServer + subject);
  EXPECT_EQ(statusLineOf(get(moving.port(), subject, SampleService::movedToServer)),
            "HTTP/1.0 200 OK");
  // The menu has to follow the move, since a client takes a board's server from it: the new
  // address must appear and the old one must be gone.
  const std::string menu = get(moving.port(), "/bbsmenu.html", "menu.5ch.io");
  EXPECT_NE(menu.find(std::string("<A HREF=https://") + SampleService::movedToServer + "/" +
                      board.key + "/>"),
            std::string::npos);
  EXPECT_EQ(menu.find("<A HREF=https://" + board.server + "/" + board.key + "/>"),
            std::string::npos);
  // The old form and the shared service know nothing of it.
  EXPECT_EQ(statusLineOf(get(moving.port(), subject, "127.0.0.1")), "HTTP/1.0 200 OK");
  // The fixture's server was built on the same site and still answers under the old server name,
  // so the move belongs to the server object and not to the shared site.
  EXPECT_EQ(statusLineOf(get(server->port(), subject, board.server)), "HTTP/1.0 200 OK");
}

}  // namespace
