/*
 * Runs downloads and form posts against loopback servers that record each request and send a
 * prepared reply, then checks the returned status, the validators and the files left in a
 * temporary working directory. Environment variables point the connection at the local port and
 * menu host, so they and the reply have to be set before a download starts. An unusable response
 * gives status 0, and a failed download leaves the stored file as it was with no partial file
 * beside it. Further fixtures add a proxy, stalled servers, a stop flag and an HTTPS server that
 * answers by host name.
 */
#include "bbs/tcp_ip/Connect2ch.h"

#include <gtest/gtest.h>
#include <wx/stream.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "bbs/address/BoardListAddress.h"
#include "bbs/tcp_ip/Header4Channel2.h"
#include "bbs/tcp_ip/transfer/ResponseHeadParser.h"
#include "support/GoneProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "support/TestHostNames.h"
#include "support/TrustedTestAuthority.h"

namespace {

using BBS::RequestInfo;
using BBS::TCP_IP::Connect2ch;
using BBS::TCP_IP::Header4Channel2;
using BBS::TCP_IP::PostResult;
using BBS::TCP_IP::ResponseInfo;
using BBS::TCP_IP::TransferPolicy;

// The kinds differ in the call made, the request, the stored path and the size limit. The helpers
// that switch on this type return an empty or zero value after the switch, so a new kind needs a
// case in each of them, an entry in the instantiation below and one in the table of expected
// request lines.
enum class Kind { BoardList, ThreadList, Thread };

// The result becomes part of a generated test name, which GoogleTest requires to be unique, not
// empty, and made of letters, digits and underscores.
std::string kindName(Kind kind) {
  switch (kind) {
    case Kind::BoardList:
      return "BoardList";
    case Kind::ThreadList:
      return "ThreadList";
    case Kind::Thread:
      return "Thread";
  }
  return "";
}

ResponseInfo download(Kind kind, const RequestInfo& request,
                      const TransferPolicy& policy = TransferPolicy()) {
  // Each call makes a connection of its own, so nothing set on one connection object reaches the
  // next download.
  Connect2ch connection(request, BBS::LogFolder(), policy);
  switch (kind) {
    case Kind::BoardList:
      return connection.downloadBoardList();
    case Kind::ThreadList:
      return connection.downloadThreadList();
    case Kind::Thread:
      return connection.downloadThread();
  }
  return ResponseInfo();
}

// The host is the loopback address without a port, because the port comes from the environment
// variable that the fixture sets. A host key with a port in it is refused, as the refusal table
// shows.
RequestInfo requestFor(Kind kind, const wxString& boardKey = "news",
                       const wxString& threadKey = "1234567890") {
  switch (kind) {
    case Kind::BoardList:
      return {"127.0.0.1", "", ""};
    case Kind::ThreadList:
      return {"127.0.0.1", boardKey, ""};
    case Kind::Thread:
      return {"127.0.0.1", boardKey, threadKey};
  }
  return {};
}

// These paths hold for the default keys of requestFor. A dat lies in a folder named by the first
// four characters of its key, so 1234567890 goes under 1234, while the board list lies outside the
// log tree.
std::string storedPath(Kind kind) {
  switch (kind) {
    case Kind::BoardList:
      return "BoardList.htm";
    case Kind::ThreadList:
      return "Log/2ch.net/news/subject.txt";
    case Kind::Thread:
      return "Log/2ch.net/news/1234/1234567890.dat";
  }
  return "";
}

std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// Control characters as \xNN, so a failure message stays on one line.
std::string printableForTest(const wxString& text) {
  // The buffer is kept in a local because its bytes are used after this line. Its length is passed
  // on as well, so that a NUL inside the text is shown instead of ending it.
  const wxScopedCharBuffer bytes = text.utf8_str();
  std::string shown;
  for (const char c : std::string(bytes.data(), bytes.length())) {
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // would count as a control character. With it, the bytes of non-ASCII UTF-8 text pass through
    // unchanged.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

struct CapturedRequest {
  std::string requestLine;
  std::vector<std::string> headerLines;  // sorted: the client's order carries no meaning
  std::string afterHead;
};

CapturedRequest parseRequest(const std::string& bytes) {
  CapturedRequest parsed;
  const size_t headEnd = bytes.find("\r\n\r\n");
  const std::string head = bytes.substr(0, headEnd);
  // With no empty line in the bytes, headEnd is npos: the head above is then the whole input, and
  // the marker put here makes a comparison with an expected body fail.
  parsed.afterHead = headEnd == std::string::npos ? "<no end>" : bytes.substr(headEnd + 4);
  size_t start = 0;
  bool first = true;
  // The head was cut before its final CR LF CR LF, so its last line has no line end; end is then
  // the head's size, and start moves two past it and stops the loop. For a head of 20 bytes whose
  // last line starts at 10, start becomes 22.
  while (start <= head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(start, end - start);
    if (first) {
      parsed.requestLine = line;
      first = false;
    } else {
      parsed.headerLines.push_back(line);
    }
    start = end + 2;
  }
  // Sorting keeps duplicates, so a header sent twice still differs from the expected list.
  std::sort(parsed.headerLines.begin(), parsed.headerLines.end());
  return parsed;
}

// Every file below the working directory, so a test can see that nothing but
// the stored file is left behind.
std::vector<std::string> filesBelow(const std::string& root) {
  std::vector<std::string> files;
  // Only regular files are listed, so an empty folder does not show here; a test that cares about
  // folders asks for them by name. The sort at the end is needed because directory iteration has
  // no fixed order.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files.push_back(std::filesystem::relative(entry.path(), root).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A head of exactly `size` bytes, the empty line included: `start` (the
// status line and any header lines) padded out by one filler header.
std::string headOfSize(const std::string& start, size_t size) {
  const std::string filler = "X-Filler: ";
  // The 4 is the closing CR LF CR LF. The size must be at least that of start plus 14, or the
  // unsigned subtraction wraps round. For a start of 36 bytes and a size of 100, 50 filler
  // characters are added: 36 + 10 + 50 + 4.
  return start + filler + std::string(size - start.size() - filler.size() - 4, 'f') + "\r\n\r\n";
}

// Members are built in the order they stand, so server has to come before port, which reads its
// number. The handler reads reply, the last member, when a request arrives; a test therefore sets
// reply first and starts its download afterwards.
class Connect2chTest : public testing::Test {
 protected:
  // Answers every request with whatever `reply` holds when it arrives.
  LoopbackHttpServer server{[this](const std::string&) { return reply; }};
  WorkingDirectory dir;
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", "127.0.0.1"};
  LoopbackHttpServer::Reply reply = httpReply("200 OK", "", "body");
};

class Connect2chKindTest : public Connect2chTest, public testing::WithParamInterface<Kind> {};

INSTANTIATE_TEST_SUITE_P(AllKinds, Connect2chKindTest,
                         testing::Values(Kind::BoardList, Kind::ThreadList, Kind::Thread),
                         [](const testing::TestParamInfo<Kind>& test) {
                           return kindName(test.param);
                         });

// --- What goes on the wire -------------------------------------------------

TEST_P(Connect2chKindTest, SendsTheRequestLineAndSevenHeadersExactly) {
  download(GetParam(), requestFor(GetParam()));

  const std::string portText = std::to_string(server.port());
  // The Referer is the page a reader would have come from: the host's root for the board list, the
  // board's folder for a thread list and the read.cgi page for a thread. It carries no port,
  // whereas the Host line does.
  const std::map<Kind, std::pair<std::string, std::string>> lineAndReferer = {
      {Kind::BoardList, {"GET /bbstable.html HTTP/1.0", "http://127.0.0.1/"}},
      {Kind::ThreadList, {"GET /news/subject.txt HTTP/1.0", "http://127.0.0.1/news/"}},
      {Kind::Thread,
       {"GET /news/dat/1234567890.dat HTTP/1.0",
        "http://127.0.0.1/test/read.cgi/news/1234567890/"}},
  };
  // The whole list is compared, so a header that is absent, added or repeated fails the test. Only
  // the order is left open, by sorting both sides.
  std::vector<std::string> expectedHeaders = {
      "Accept-Encoding: gzip", "Host: 127.0.0.1:" + portText,
      "Accept: */*",           "Referer: " + lineAndReferer.at(GetParam()).second,
      "Accept-Language: ja",   "User-Agent: Monazilla/1.0(Kestrune/1.00RC3)",
      "Connection: close",
  };
  std::sort(expectedHeaders.begin(), expectedHeaders.end());

  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const CapturedRequest sent = parseRequest(requests[0]);
  EXPECT_EQ(sent.requestLine, lineAndReferer.at(GetParam()).first);
  EXPECT_EQ(sent.headerLines, expectedHeaders);
  EXPECT_EQ(sent.afterHead, "");
}

// --- Storing a complete 200 ------------------------------------------------

TEST_P(Connect2chKindTest, StoresTheBodyAndReturnsTheValidators) {
  reply =
      httpReply("200 OK", "ETag: \"5f-abc\"\r\nLast-Modified: Wed, 01 May 2024 12:00:00 GMT\r\n",
                "first line\nsecond line\n");

  const ResponseInfo result = download(GetParam(), requestFor(GetParam()));

  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.eTag, "\"5f-abc\"");
  EXPECT_EQ(result.lastMod, "Wed, 01 May 2024 12:00:00 GMT");
  EXPECT_EQ(readFileBytes(dir.file(storedPath(GetParam()))), "first line\nsecond line\n");
  // The listing has to hold the target alone, which shows that the temporary file of the download
  // is gone as well.
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(GetParam())});
}

TEST_P(Connect2chKindTest, ReplacesAStoredFileWithTheNewBody) {
  // The old content is longer than the new, so that writing over it in place would leave its tail
  // behind the three new bytes and fail the comparison.
  writeFileBytes(dir.file(storedPath(GetParam())), "old content that is longer than the new");
  reply = httpReply("200 OK", "", "new");

  EXPECT_EQ(download(GetParam(), requestFor(GetParam())).status, 200);
  EXPECT_EQ(readFileBytes(dir.file(storedPath(GetParam()))), "new");
}

TEST_P(Connect2chKindTest, LeavesTheStoredFileAloneOnA404) {
  writeFileBytes(dir.file(storedPath(GetParam())), "stored");
  reply =
      httpReply("404 Not Found", "ETag: \"e\"\r\nLast-Modified: Wed, 01 May 2024 12:00:00 GMT\r\n",
                "<html>not here</html>");

  const ResponseInfo result = download(GetParam(), requestFor(GetParam()));

  EXPECT_EQ(result.status, 404);
  // The validators of a 404 would describe the error page and not the stored file, so they are not
  // passed on, although the response carries both.
  EXPECT_EQ(result.eTag, "");
  EXPECT_EQ(result.lastMod, "");
  EXPECT_EQ(readFileBytes(dir.file(storedPath(GetParam()))), "stored");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(GetParam())});
}

struct CodingCase {
  const char* headers;  // the "Content-Encoding" lines, if any
  // When true, the body is sent compressed. The stored file must equal the plain text in either
  // case.
  bool decoded;
};

TEST_F(Connect2chTest, DecodesGzipAndStoresIdentityInAnyLetterCase) {
  const std::string text = "1<>sage<>2024/05/01 ID:abc<> hello <br> world <>title\n";
  const std::string compressed = gzipBytes(text);
  const CodingCase cases[] = {
      {"Content-Encoding: gzip\r\n", true},      {"Content-Encoding: GZIP\r\n", true},
      {"Content-Encoding: Gzip\r\n", true},      {"Content-Encoding: identity\r\n", false},
      {"Content-Encoding: IDENTITY\r\n", false}, {"", false},
  };
  for (const CodingCase& c : cases) {
    const std::string body = c.decoded ? compressed : text;
    reply = httpReply("200 OK", c.headers, body);
    EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 200) << c.headers;
    EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), text) << c.headers;
  }
}

TEST_F(Connect2chTest, StoresEveryMemberOfAConcatenatedGzipBody) {
  const std::string first = "1<>sage<>first member <>title\n";
  const std::string second = "2<>sage<>second member <>\n";
  // A gzip body may consist of several members, which decode to one text. A decoder that stopped
  // at the end of the first would lose the second line, and the empty member in the middle yields
  // no bytes without being the end.
  const std::string members = gzipBytes(first) + gzipBytes("") + gzipBytes(second);
  // The same members are sent twice over: once with an announced length and once where the close
  // of the connection is what ends them.
  const std::pair<const char*, LoopbackHttpServer::Reply> cases[] = {
      {"with a length", httpReply("200 OK", "Content-Encoding: gzip\r\n", members)},
      {"to the end of the connection",
       {"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n", members}},
  };
  for (const auto& [name, response] : cases) {
    reply = response;
    EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 200) << name;
    EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), first + second) << name;
  }
}

TEST_F(Connect2chTest, MatchesResponseHeaderNamesWithoutRegardToCase) {
  const std::string text = "1<>sage<>decoded <>title\n";
  const std::string compressed = gzipBytes(text);
  const char* const spellings[][4] = {
      {"content-encoding", "content-length", "etag", "last-modified"},
      {"CONTENT-ENCODING", "CONTENT-LENGTH", "ETAG", "LAST-MODIFIED"},
      {"Content-encoding", "Content-length", "Etag", "Last-modified"},
  };
  for (const auto& names : spellings) {
    // The length header has to be recognised for this to pass. Without it the body would run to
    // the close, and bytes after the gzip data make a download fail, as in the
    // GzipFollowedByOtherBytesWithoutLength case.
    reply.head = std::string("HTTP/1.1 200 OK\r\n") + names[0] + ": gzip\r\n" + names[1] + ": " +
                 std::to_string(compressed.size()) + "\r\n" + names[2] + ": \"e1\"\r\n" + names[3] +
                 ": Wed, 01 May 2024 12:00:00 GMT\r\n\r\n";
    // Bytes past the announced length are not part of the body.
    reply.body = compressed + "not body";

    const ResponseInfo result = download(Kind::Thread, requestFor(Kind::Thread));

    EXPECT_EQ(result.status, 200) << names[0];
    EXPECT_EQ(utf8(result.eTag), "\"e1\"") << names[2];
    EXPECT_EQ(utf8(result.lastMod), "Wed, 01 May 2024 12:00:00 GMT") << names[3];
    EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), text) << names[0];
  }
}

TEST_F(Connect2chTest, StoresTheBodyOfEveryWellFormedHead) {
  // These are the accepted neighbours of refused heads in the failure table. Two equal lengths
  // pass where two different ones fail, and a head of exactly maxHeadBytes passes where one byte
  // more fails.
  const std::pair<const char*, std::string> heads[] = {
      {"no reason", "HTTP/1.1 200\r\nContent-Length: 4\r\n\r\n"},
      {"empty reason", "HTTP/1.0 200 \r\nContent-Length: 4\r\n\r\n"},
      {"reason of several words", "HTTP/1.1 200 All Is Well\r\nContent-Length: 4\r\n\r\n"},
      {"the same length twice",
       "HTTP/1.1 200 OK\r\nContent-Length: 4\r\ncontent-length: 4\r\n\r\n"},
      {"blanks around a value", "HTTP/1.1 200 OK\r\nContent-Length: \t 4 \t\r\n\r\n"},
      {"a head of exactly the limit", headOfSize("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n",
                                                 BBS::TCP_IP::ResponseHeadParser::maxHeadBytes)},
  };
  for (const auto& [name, head] : heads) {
    // Put back in each round, since otherwise a round that stored nothing would pass on the body
    // left by the round before.
    writeFileBytes(dir.file(storedPath(Kind::ThreadList)), "stored");
    reply.head = head;
    reply.body = "body";
    EXPECT_EQ(download(Kind::ThreadList, requestFor(Kind::ThreadList)).status, 200) << name;
    EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::ThreadList))), "body") << name;
  }
}

TEST_F(Connect2chTest, GivesEmptyValidatorsWhenTheResponseHasNone) {
  reply = httpReply("200 OK", "", "body");

  const ResponseInfo result = download(Kind::ThreadList, requestFor(Kind::ThreadList));

  EXPECT_EQ(result.status, 200);
  EXPECT_TRUE(result.eTag.empty());
  EXPECT_TRUE(result.lastMod.empty());
}

TEST_F(Connect2chTest, NamesTheFolderOfAShortThreadKeyAfterTheWholeKey) {
  reply = httpReply("200 OK", "", "short");

  // The key has fewer than the four characters that usually name the folder, so the folder gets
  // the whole key: 12/12.dat.
  EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread, "news", "12")).status, 200);
  EXPECT_EQ(readFileBytes(dir.file("Log/2ch.net/news/12/12.dat")), "short");
  EXPECT_EQ(parseRequest(server.requests().at(0)).requestLine, "GET /news/dat/12.dat HTTP/1.0");
}

TEST_F(Connect2chTest, ReadsABodyWithoutLengthToTheEndOfTheConnection) {
  // Neither a length nor a chunked coding is given, so the orderly close of the connection is the
  // end of the body and not a failure.
  reply.head = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
  reply.body = "until the server closes";

  EXPECT_EQ(download(Kind::ThreadList, requestFor(Kind::ThreadList)).status, 200);
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::ThreadList))), "until the server closes");
}

TEST_F(Connect2chTest, StoresALargeBodyWhole) {
  reply.head = "HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\n\r\n";
  reply.body = std::string(65536, 'x') + "boundary";
  // The server repeats the 65544-byte block up to this length. 76 whole blocks make 4981344 bytes,
  // and the last one is cut to the 18656 that remain.
  reply.bodyLength = 5000000;

  EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 200);
  EXPECT_EQ(std::filesystem::file_size(dir.file(storedPath(Kind::Thread))), 5000000u);
}

// --- Responses that must leave the stored file as it was -------------------

struct FailureCase {
  // Both the generated test's name and the key by which the loop in failureCases finds the entry,
  // so it must be a valid test name and match its branch there exactly.
  const char* name;
  LoopbackHttpServer::Reply reply;
  // The server's own code when a well-formed response was simply not a 200, and 0 when the
  // response could not be used, even if its status line said 200.
  int status;
  bool validators;  // whether the response's validators are reported
};

const char* const validatorHeaders =
    "ETag: \"v1\"\r\nLast-Modified: Wed, 01 May 2024 12:00:00 GMT\r\n";

// GoogleTest calls this while it registers the tests, before a fixture exists, so no reply here
// can contain the port of a running server.
std::vector<FailureCase> failureCases() {
  const std::string text(3000, 'a');
  const std::string compressed = gzipBytes(text);
  std::string badChecksum = compressed;
  // The trailer is the last eight bytes: four of checksum, then four of length. The sixth from the
  // end lies in the checksum, and XOR with a value other than zero is certain to change it, so the
  // data and the length stay right and the checksum alone is wrong.
  badChecksum[badChecksum.size() - 6] ^= 0x55;  // inside the CRC-32 of the trailer
  const std::string gzipHeader = std::string("Content-Encoding: gzip\r\n") + validatorHeaders;

  // An entry with an empty reply is a placeholder that the loop below fills in by name. Those are
  // the cases whose head or ending httpReply would not produce, such as a false length, a cut-off
  // head or a reset.
  std::vector<FailureCase> cases = {
      {"NotFound", httpReply("404 Not Found", validatorHeaders, "missing"), 404, false},
      {"ServerError", httpReply("500 Internal Server Error", "", "oops"), 500, false},
      {"RedirectWithBody",
       httpReply("302 Found",
                 std::string("Location: http://127.0.0.1/elsewhere\r\n") + validatorHeaders,
                 "<html>moved</html>"),
       302, true},
      {"NotModifiedWithBody", httpReply("304 Not Modified", validatorHeaders, "stale body"), 304,
       true},
      {"BadGzip", httpReply("200 OK", gzipHeader, "this is not gzip data at all"), 0, false},
      {"GzipWithBadChecksum", httpReply("200 OK", gzipHeader, badChecksum), 0, false},
      {"MalformedContentLength", {}, 0, false},
      {"TruncatedBody", {}, 0, false},
      {"TruncatedGzip", {}, 0, false},
      {"GzipEndsBeforeTheAnnouncedLength", {}, 0, false},
      {"ResetMidBodyWithoutLength", {}, 0, false},
      {"ClosedBeforeTheStatusLine", {}, 0, false},
      {"NoStatusLine", {}, 0, false},
      {"StatusWithoutCode", {}, 0, false},
      {"StatusLineEndsAfterTheVersion", {}, 0, false},
      {"InformationalStatus", {}, 100, false},
      {"HeadCutOffInsideAHeaderName", {}, 0, false},
      {"ClosedAfterTheStatusLine", {}, 0, false},
      {"ClosedAfterTheHeadersWithoutTheEmptyLine", {}, 0, false},
      {"ResetAfterAHeader", {}, 0, false},
      {"ResetInsideAHeader", {}, 0, false},
      {"StatusThatWrapsTo200", {}, 0, false},
      {"StatusWithALeadingZero", {}, 0, false},
      {"StatusOfTwoDigits", {}, 0, false},
      {"StatusRunIntoTheReason", {}, 0, false},
      {"StatusAfterTwoSpaces", {}, 0, false},
      {"VersionTwo", {}, 0, false},
      {"HeadOneByteOverTheHeadLimit", {}, 0, false},
      {"HeaderLineFarOverTheHeadLimit", {}, 0, false},
      {"HeadOfManyLinesOverTheHeadLimit", {}, 0, false},
      {"ChunkedTransferEncoding", {}, 0, false},
      {"TwoDifferentContentLengths", {}, 0, false},
      {"BareLineFeeds", {}, 0, false},
      {"BareLineFeedInsideAHeader", {}, 0, false},
      {"GzipFollowedByOtherBytes", httpReply("200 OK", gzipHeader, compressed + "GARBAGE"), 0,
       false},
      {"GzipFollowedByOtherBytesWithoutLength", {}, 0, false},
      {"GzipFollowedByATruncatedMember",
       httpReply("200 OK", gzipHeader, compressed + compressed.substr(0, 15)), 0, false},
      {"BrotliCoding", httpReply("200 OK", "Content-Encoding: br\r\n", text), 0, false},
      {"DeflateCoding", httpReply("200 OK", "Content-Encoding: deflate\r\n", text), 0, false},
      {"GzipListedTwice", httpReply("200 OK", "Content-Encoding: gzip, gzip\r\n", compressed), 0,
       false},
      {"CodingHeaderTwice",
       httpReply("200 OK", "Content-Encoding: gzip\r\nContent-Encoding: gzip\r\n", compressed), 0,
       false},
      {"EmptyBody", httpReply("200 OK", validatorHeaders, ""), 0, false},
      {"EmptyBodyWithoutLength", {"HTTP/1.0 200 OK\r\n\r\n", ""}, 0, false},
      {"GzipOfNothing", httpReply("200 OK", gzipHeader, gzipBytes("")), 0, false},
  };
  // Appended to heads with a single defect, so that the rest of the response is valid. The length
  // of 4 fits the body sent with most of them; if the defect were overlooked, that body would be
  // stored and the test would notice.
  const std::string validHead = std::string("Content-Length: 4\r\n") + validatorHeaders;
  for (FailureCase& c : cases) {
    const std::string name = c.name;
    if (name == "MalformedContentLength") {
      // The value starts with 12 and the body has exactly 12 bytes, so a reader that stopped at
      // the first letter would take the response as complete.
      c.reply.head = "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n";
      c.reply.body = "twelve bytes";
    } else if (name == "TruncatedBody") {
      // 1000 bytes are announced and 19 are sent before the close. With a length given, the close
      // does not end the body but cuts it short.
      c.reply.head =
          std::string("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n") + validatorHeaders + "\r\n";
      c.reply.body = "only the first part";
    } else if (name == "TruncatedGzip") {
      const std::string half = compressed.substr(0, compressed.size() / 2);
      // Here the message itself arrives whole and the gzip data inside it breaks off, so the
      // decoder has to report that it never reached the end of its stream.
      c.reply = httpReply("200 OK", gzipHeader, half);
    } else if (name == "GzipEndsBeforeTheAnnouncedLength") {
      // The reverse of the case above: the gzip data is complete, but 100 announced bytes never
      // come. A finished decoder is not enough to call the transfer complete.
      c.reply.head = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                     std::to_string(compressed.size() + 100) + "\r\n\r\n";
      c.reply.body = compressed;
    } else if (name == "ResetMidBodyWithoutLength") {
      // With no length, an orderly close would be a valid end of the body. The reset is the one
      // sign that it was cut off, so it must not be treated like a close.
      c.reply.head = "HTTP/1.0 200 OK\r\n\r\n";
      c.reply.body = std::string(20000, 'b');
      c.reply.reset = true;
    } else if (name == "ClosedBeforeTheStatusLine") {
      c.reply.head = "";
    } else if (name == "NoStatusLine") {
      c.reply.head = "not http at all\r\n\r\n";
      c.reply.body = "body";
    } else if (name == "StatusWithoutCode") {
      c.reply.head = "HTTP/1.1 abc\r\n\r\n";
      c.reply.body = "body";
    } else if (name == "StatusLineEndsAfterTheVersion") {
      c.reply.head = "HTTP/1.1\r\n\r\n";
      c.reply.body = "body";
    } else if (name == "InformationalStatus") {
      c.reply.head = "HTTP/1.1 100 Continue\r\n\r\n";
      // A complete 200 response follows the 100 here. The test expects status 100 and the old
      // file, so the download must not read on to the second head.
      c.reply.body = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody";
    } else if (name == "HeadCutOffInsideAHeaderName") {
      c.reply.head = "HTTP/1.1 200 OK\r\nETag: \"x\"\r\nContent-Le";
    } else if (name == "ClosedAfterTheStatusLine") {
      c.reply.head = "HTTP/1.1 200 OK\r\n";
    } else if (name == "ClosedAfterTheHeadersWithoutTheEmptyLine") {
      // Every header line is complete, yet the empty line that ends a head never comes. The close
      // does not stand in for it.
      c.reply.head = "HTTP/1.1 200 OK\r\n" + validHead;
    } else if (name == "ResetAfterAHeader") {
      c.reply.head = "HTTP/1.1 200 OK\r\n" + validHead;
      c.reply.reset = true;
    } else if (name == "ResetInsideAHeader") {
      c.reply.head = "HTTP/1.1 200 OK\r\nETag: \"v1\"\r\nLast-Modi";
      c.reply.reset = true;
    } else if (name == "StatusThatWrapsTo200") {
      // This number is 2^32 + 200, so a conversion that wrapped at 32 bits would read it as 200.
      c.reply.head = "HTTP/1.1 4294967496 OK\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "StatusWithALeadingZero") {
      // Converted as a number this is 200 too. A status code has exactly three digits, so the
      // extra one makes the line invalid.
      c.reply.head = "HTTP/1.1 0200 OK\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "StatusOfTwoDigits") {
      c.reply.head = "HTTP/1.1 20 OK\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "StatusRunIntoTheReason") {
      // A conversion that stops at the first character that is no digit would read 200 here, so a
      // space or the end of the line has to follow the code.
      c.reply.head = "HTTP/1.1 200OK\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "StatusAfterTwoSpaces") {
      c.reply.head = "HTTP/1.1  200 OK\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "VersionTwo") {
      c.reply.head = "HTTP/2 200 OK\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "HeadOneByteOverTheHeadLimit") {
      // One byte beyond the largest head that StoresTheBodyOfEveryWellFormedHead accepts; the two
      // together fix the limit as inclusive.
      c.reply.head = headOfSize("HTTP/1.1 200 OK\r\n" + validHead,
                                BBS::TCP_IP::ResponseHeadParser::maxHeadBytes + 1);
      c.reply.body = "body";
    } else if (name == "HeaderLineFarOverTheHeadLimit") {
      // A single line of four million characters passes the limit before its own end, so the limit
      // has to be applied while a line is still being read.
      c.reply.head =
          "HTTP/1.1 200 OK\r\n" + validHead + "X-Long: " + std::string(4000000, 'l') + "\r\n\r\n";
      c.reply.body = "body";
    } else if (name == "HeadOfManyLinesOverTheHeadLimit") {
      c.reply.head = "HTTP/1.1 200 OK\r\n" + validHead;
      // Each line adds 112 bytes: 10 of name, 100 of filler and the line end. The loop stops once
      // the head is over the limit, so no single line is long but their sum is too much.
      while (c.reply.head.size() <= BBS::TCP_IP::ResponseHeadParser::maxHeadBytes) {
        c.reply.head += "X-Filler: " + std::string(100, 'f') + "\r\n";
      }
      c.reply.head += "\r\n";
      c.reply.body = "body";
    } else if (name == "ChunkedTransferEncoding") {
      // A download asks with HTTP/1.0 and does not take a chunked answer. A post asks with
      // HTTP/1.1 and does, as ReadsAnAnswerSentInChunks shows.
      c.reply.head = std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n") +
                     validatorHeaders + "\r\n";
      c.reply.body = "4\r\nbody\r\n0\r\n\r\n";
    } else if (name == "TwoDifferentContentLengths") {
      // The second length, 4, comes from validHead. The body has five bytes, so a reader that
      // picked either number would find enough of them; the disagreement itself must be the
      // failure.
      c.reply.head = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n" + validHead + "\r\n";
      c.reply.body = "body!";
    } else if (name == "BareLineFeeds") {
      c.reply.head = "HTTP/1.1 200 OK\nContent-Length: 4\nETag: \"v1\"\n\n";
      c.reply.body = "body";
    } else if (name == "BareLineFeedInsideAHeader") {
      // The lone line feed would hide a further header inside the ETag value, or split it off,
      // depending on who reads it. The head is refused instead of choosing one reading.
      c.reply.head = "HTTP/1.1 200 OK\r\nETag: \"v1\"\nX-Injected: 1\r\n" + validHead + "\r\n";
      c.reply.body = "body";
    } else if (name == "GzipFollowedByOtherBytesWithoutLength") {
      // No length is announced, so the other bytes belong to the body and have to be noticed by
      // the decoder once its member ends.
      c.reply.head = "HTTP/1.0 200 OK\r\n" + gzipHeader + "\r\n";
      c.reply.body = compressed + "GARBAGE";
    }
  }
  return cases;
}

// GoogleTest finds this function by the argument's type and prints the case name; without it a
// failure would dump the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class Connect2chFailureTest : public Connect2chTest,
                              public testing::WithParamInterface<FailureCase> {};

INSTANTIATE_TEST_SUITE_P(Responses, Connect2chFailureTest, testing::ValuesIn(failureCases()),
                         [](const testing::TestParamInfo<FailureCase>& test) {
                           return std::string(test.param.name);
                         });

TEST_P(Connect2chFailureTest, KeepsTheStoredFileAndReportsTheStatus) {
  writeFileBytes(dir.file(storedPath(Kind::Thread)), "stored dat");
  reply = GetParam().reply;

  const ResponseInfo result = download(Kind::Thread, requestFor(Kind::Thread));

  EXPECT_EQ(result.status, GetParam().status);
  // The expected text is the value in validatorHeaders, so a reply whose validators are to be
  // reported has to use that constant.
  EXPECT_EQ(utf8(result.eTag), GetParam().validators ? "\"v1\"" : "");
  EXPECT_EQ(utf8(result.lastMod), GetParam().validators ? "Wed, 01 May 2024 12:00:00 GMT" : "");
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "stored dat");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::Thread)});
}

TEST_F(Connect2chTest, CreatesNoFolderForAFailedDownload) {
  reply = httpReply("404 Not Found", "", "missing");

  EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 404);
  // The folder is asked for by name because filesBelow would not list it while it is empty.
  // Folders may be made only once there is a body to store.
  EXPECT_FALSE(fileExists(dir.file("Log")));
}

TEST_F(Connect2chTest, ReportsABodyThatCannotBeStoredAsAFailure) {
  reply = httpReply("200 OK", validatorHeaders, "body");
  // A file where the log tree needs a folder, and a folder where the page goes.
  writeFileBytes(dir.file("Log"), "not a folder");
  std::filesystem::create_directory(dir.file("BoardList.htm"));

  // Both responses are complete 200s with validators. The status is 0 all the same and the
  // validators are dropped, since a caller who kept them would hold the validators of a body that
  // is not on disk.
  const ResponseInfo list = download(Kind::ThreadList, requestFor(Kind::ThreadList));
  const ResponseInfo page = download(Kind::BoardList, requestFor(Kind::BoardList));

  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(page.status, 0);
  EXPECT_TRUE(list.eTag.empty() && page.eTag.empty());
  EXPECT_EQ(readFileBytes(dir.file("Log")), "not a folder");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("BoardList.htm")));
  // BoardList.htm does not appear in this list because it is a folder, and only regular files are
  // counted.
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{"Log"});
}

// --- The size limit of each kind ------------------------------------------

std::size_t limitOf(Kind kind) {
  switch (kind) {
    case Kind::BoardList:
      return Settings::maxBoardListPageBytes;
    case Kind::ThreadList:
      return Settings::maxThreadListBytes;
    case Kind::Thread:
      return Settings::maxDatBytes;
  }
  return 0;
}

TEST_P(Connect2chKindTest, StoresADecodedBodyOfExactlyItsKindsLimit) {
  // A run of zero bytes compresses to a small fraction of its size, so few bytes cross the wire
  // here and it is the decoded size that reaches the limit.
  reply = httpReply("200 OK", "Content-Encoding: gzip\r\n",
                    gzipBytes(std::string(limitOf(GetParam()), '\0')));

  EXPECT_EQ(download(GetParam(), requestFor(GetParam())).status, 200);
  EXPECT_EQ(std::filesystem::file_size(dir.file(storedPath(GetParam()))), limitOf(GetParam()));
}

TEST_P(Connect2chKindTest, AbandonsADecodedBodyOverItsKindsLimit) {
  writeFileBytes(dir.file(storedPath(GetParam())), "stored");
  // One decoded byte over the limit, in a body that is small as sent. The announced length cannot
  // reveal this, so the decoded bytes have to be counted as they come out.
  reply = httpReply("200 OK", "Content-Encoding: gzip\r\n",
                    gzipBytes(std::string(limitOf(GetParam()) + 1, '\0')));

  EXPECT_EQ(download(GetParam(), requestFor(GetParam())).status, 0);
  EXPECT_EQ(readFileBytes(dir.file(storedPath(GetParam()))), "stored");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(GetParam())});
}

TEST_P(Connect2chKindTest, AbandonsAPlainBodyOverItsKindsLimit) {
  writeFileBytes(dir.file(storedPath(GetParam())), "stored");
  const std::uint64_t length = limitOf(GetParam()) + 1;
  // The announced length can be judged from the head alone. In the second case nothing tells the
  // size in advance, and the excess shows only when the received bytes are counted.
  const std::pair<const char*, std::string> heads[] = {
      {"announced", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n"},
      {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n"},
  };
  for (const auto& [name, head] : heads) {
    reply.head = head;
    reply.body = std::string(65536, 's');
    reply.bodyLength = length;

    EXPECT_EQ(download(GetParam(), requestFor(GetParam())).status, 0) << name;
    EXPECT_EQ(readFileBytes(dir.file(storedPath(GetParam()))), "stored") << name;
  }
}

TEST_F(Connect2chTest, CountsEveryReceivedByteAgainstTheLimit) {
  // Empty gzip members decode to nothing: only the count of bytes read can
  // end a body made of them.
  writeFileBytes(dir.file(storedPath(Kind::Thread)), "stored dat");
  const std::string empty = gzipBytes("");
  std::string block;
  while (block.size() < 65536) block += empty;
  reply.head = "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n";
  reply.body = block;
  // This is the first multiple of the block above the limit: with a limit of 100 and a block of 30
  // it would be (3 + 1) * 30 = 120. A whole multiple never cuts a member in two, so the failure
  // comes from the count and not from broken gzip data.
  reply.bodyLength = (Settings::maxDatBytes / block.size() + 1) * block.size();

  EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 0);
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "stored dat");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::Thread)});
}

// --- An empty body ---------------------------------------------------------

TEST_P(Connect2chKindTest, AnEmptyBodyReplacesNoThreadListOrDat) {
  writeFileBytes(dir.file(storedPath(GetParam())), "stored");
  reply = httpReply("200 OK", validatorHeaders, "");

  const ResponseInfo result = download(GetParam(), requestFor(GetParam()));

  // The board-list page is stored as it came; reading it finds no board.
  const bool stored = GetParam() == Kind::BoardList;
  // An empty thread list or dat counts as a failure and the old file stays, whereas an empty
  // board-list page is stored and replaces the old one with nothing.
  EXPECT_EQ(result.status, stored ? 200 : 0);
  EXPECT_EQ(readFileBytes(dir.file(storedPath(GetParam()))), stored ? "" : "stored");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(GetParam())});
}

// --- Refused before anything is sent ---------------------------------------

struct RefusedCase {
  Kind kind;
  const char* host;
  const char* board;
  const char* thread;
};

TEST_F(Connect2chTest, RefusesUnsafeKeysWithoutARequest) {
  // The keys go into both the request and the stored path. Dots and slashes could climb out of the
  // log folder, a space would split the request line and a line break would add a header. A thread
  // key must also consist of digits, so 12ab is refused, and a host may not bring its own port.
  const RefusedCase cases[] = {
      {Kind::ThreadList, "127.0.0.1", "..", ""},
      {Kind::ThreadList, "127.0.0.1", ".", ""},
      {Kind::ThreadList, "127.0.0.1", "", ""},
      {Kind::ThreadList, "127.0.0.1", "../../etc", ""},
      {Kind::ThreadList, "127.0.0.1", "news/../..", ""},
      {Kind::ThreadList, "127.0.0.1", "news board", ""},
      {Kind::ThreadList, "127.0.0.1", "news\r\nX-Injected: 1", ""},
      {Kind::ThreadList, "127.0.0.1", "news\n", ""},
      {Kind::Thread, "127.0.0.1", "..", "1234567890"},
      {Kind::Thread, "127.0.0.1", "news", ".."},
      {Kind::Thread, "127.0.0.1", "news", "../../1234"},
      {Kind::Thread, "127.0.0.1", "news", "12/34"},
      {Kind::Thread, "127.0.0.1", "news", "1234 5678"},
      {Kind::Thread, "127.0.0.1", "news", "1234\n"},
      {Kind::Thread, "127.0.0.1", "news", ""},
      {Kind::Thread, "127.0.0.1", "news", "12ab"},
      {Kind::BoardList, "127.0.0.1\r\nX-Injected: 1", "", ""},
      {Kind::BoardList, "127.0.0.1/..", "", ""},
      {Kind::BoardList, "", "", ""},
      {Kind::ThreadList, "bad host", "news", ""},
      {Kind::Thread, "127.0.0.1:80", "news", "1234567890"},
  };
  for (const RefusedCase& c : cases) {
    const RequestInfo request{wxString::FromUTF8(c.host), wxString::FromUTF8(c.board),
                              wxString::FromUTF8(c.thread)};
    const ResponseInfo result = download(c.kind, request);
    EXPECT_EQ(result.status, 0) << kindName(c.kind) << " [" << c.host << "] [" << c.board << "] ["
                                << c.thread << "]";
    EXPECT_TRUE(result.eTag.empty() && result.lastMod.empty());
  }
  // Checked once after all the cases, because a single request, file or folder left by any of them
  // would show here.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(filesBelow(dir.path()).empty());
  EXPECT_FALSE(fileExists(dir.file("Log")));
}

TEST_F(Connect2chTest, NotesARefusalInTheDebugLogOnOneLine) {
  DebugLog log;
  log.Open();
  // The log is registered by address, so it has to be taken back below, before this local log goes
  // out of scope.
  DebugLog::setApplicationLog(&log);

  download(Kind::ThreadList, {"127.0.0.1", "news\r\nX-Injected: 1", ""});
  DebugLog::setApplicationLog(nullptr);

  const std::string written = readFileBytes(dir.file("kestrune.log"));
  const size_t note = written.find("@Connect2ch::downloadThreadList");
  ASSERT_NE(note, std::string::npos) << written;
  const std::string noteLine = written.substr(note, written.find("\r\n", note) - note);
  // The CR and the LF of the key are each written as a question mark, so the text from the key
  // cannot begin a log line of its own. The next check looks for exactly that.
  EXPECT_NE(noteLine.find("[news??X-Injected: 1]"), std::string::npos) << written;
  EXPECT_EQ(written.find("\r\nX-Injected"), std::string::npos);
}

TEST_F(Connect2chTest, RefusesABoardListWhenTheMenuHostIsUnsafe) {
  // This takes the place of the fixture's menu host for the length of the test. The request's own
  // host is valid, so the refusal has to come from checking the value in the environment.
  ScopedEnvironmentVariable unsafe{"KESTRUNE_MENU_HOST", "menu.example\r\nX-Injected: 1"};

  EXPECT_EQ(download(Kind::BoardList, requestFor(Kind::BoardList)).status, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Connect2chTest, OpenStreamRefusesAPathThatCannotBeSentAsItIs) {
  // The path goes into the request line unescaped, so blanks, control characters and non-ASCII
  // text are refused instead of being rewritten. The path with a NUL is built with an explicit
  // length; without it the string would end after the first two characters and be a valid path.
  const wxString paths[] = {"",        "/a b",
                            "/a\tb",   "/news\r\nX-Injected: 1",
                            "/news\n", wxString("/a\0b", 4),
                            "/a\x7f",  wxString::FromUTF8("/\xe6\x9d\xbf/subject.txt")};
  for (const wxString& path : paths) {
    Connect2ch connection(requestFor(Kind::BoardList));
    EXPECT_EQ(connection.openStream(path), nullptr) << printableForTest(path);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Connect2chTest, OpenStreamRefusesAHeaderValueThatWouldSplitTheRequest) {
  const char* const values[] = {"http://127.0.0.1/\r\nX-Injected: 1", "line\nfeed",
                                "carriage\rreturn"};
  for (const char* value : values) {
    Connect2ch connection(requestFor(Kind::ThreadList));
    Header4Channel2().setThreadListHeaders(connection);
    // Set after the usual thread-list headers so that this value is the one that stands. The path
    // below is valid, which leaves the header value as the reason for the refusal.
    connection.requestHeaders().set("Referer", value);
    EXPECT_EQ(connection.openStream("/news/subject.txt"), nullptr) << value;
  }
  EXPECT_TRUE(server.requests().empty());
}

// --- Network failures ------------------------------------------------------

TEST_F(Connect2chTest, ReportsAHostThatDoesNotResolveAsStatusZero) {
  // A label over 63 characters is refused by the resolver itself, so no
  // query leaves the machine.
  const wxString host = wxString(std::string(64, 'a')) + ".invalid";
  writeFileBytes(dir.file(storedPath(Kind::ThreadList)), "stored list");

  const ResponseInfo result = download(Kind::ThreadList, {host, "news", ""});

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.eTag.empty() && result.lastMod.empty());
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::ThreadList))), "stored list");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::ThreadList)});
}

TEST_F(Connect2chTest, ReportsARefusedConnectionAsStatusZero) {
  RefusingPort refusing;
  // Hides the port that the fixture set. The fixture's server keeps running but is not the one
  // addressed, so the connection attempt meets a port that turns it away.
  ScopedEnvironmentVariable refusedPort{"KESTRUNE_HTTP_PORT", std::to_string(refusing.port())};
  writeFileBytes(dir.file(storedPath(Kind::ThreadList)), "stored list");

  const ResponseInfo result = download(Kind::ThreadList, requestFor(Kind::ThreadList));

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.eTag.empty() && result.lastMod.empty());
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::ThreadList))), "stored list");
}

TEST_P(Connect2chKindTest, FailsWithoutWritingBelowTheRootWhenTheWorkingDirectoryIsGone) {
  // The names directly below the root are compared before and after. If the lost working directory
  // were taken as an empty prefix, a relative path such as Log would turn into one below the root.
  const auto rootEntries = [] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  };
  const std::set<std::string> before = rootEntries();
  const std::string gone = dir.file("gone");
  std::filesystem::create_directory(gone);
  // A POSIX process may stay in a directory that has been removed, but can no longer get its path.
  // So the order is to make the folder, enter it and then delete it.
  ASSERT_EQ(chdir(gone.c_str()), 0);
  std::filesystem::remove(gone);

  const ResponseInfo result = download(GetParam(), requestFor(GetParam()));
  // The test goes back before it checks anything else, so that the later checks and the fixture's
  // teardown run in a directory that exists.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);

  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(rootEntries(), before);
}

// Bounds short enough for a test of a stalled server to end in seconds.
TransferPolicy shortBounds() {
  TransferPolicy policy;
  // The timeout bounds a wait in which nothing arrives, and the deadline bounds the whole
  // transfer. The dripping servers send a byte every 50 ms, well inside 300 ms, so they run on
  // until 1500 ms are over.
  policy.timeout = std::chrono::milliseconds(300);
  policy.deadline = std::chrono::milliseconds(1500);
  return policy;
}

struct StallCase {
  const char* name;
  LoopbackHttpServer::Reply reply;
  bool unaccepting;  // the port listens but never accepts
};

std::vector<StallCase> stallCases() {
  const std::string body(2000, 'd');
  const LoopbackHttpServer::Reply whole = httpReply("200 OK", validatorHeaders, body);
  LoopbackHttpServer::Reply silent;
  silent.silent = true;
  // Each byte comes well within the timeout; only the deadline ends them.
  LoopbackHttpServer::Reply drippedBody = whole;
  // At 50 ms a byte, the 2000 bytes of the body would take 100 seconds.
  drippedBody.dripPause = std::chrono::milliseconds(50);
  LoopbackHttpServer::Reply drippedHead;
  // The head is placed in the body because the body is what is sent in drips. To the client it is
  // still an ordinary response that begins with its status line.
  drippedHead.body = whole.head + whole.body;
  drippedHead.dripPause = std::chrono::milliseconds(50);
  return {
      {"NeverAccepts", {}, true},
      {"AcceptsAndNeverAnswers", silent, false},
      {"DripsItsHead", drippedHead, false},
      {"DripsItsBody", drippedBody, false},
  };
}

void PrintTo(const StallCase& c, std::ostream* out) { *out << c.name; }

class Connect2chStallTest : public Connect2chTest, public testing::WithParamInterface<StallCase> {};

INSTANTIATE_TEST_SUITE_P(Servers, Connect2chStallTest, testing::ValuesIn(stallCases()),
                         [](const testing::TestParamInfo<StallCase>& test) {
                           return std::string(test.param.name);
                         });

TEST_P(Connect2chStallTest, GivesUpWithStatusZeroAndKeepsTheStoredFile) {
  writeFileBytes(dir.file(storedPath(Kind::Thread)), "stored dat");
  reply = GetParam().reply;
  // Both objects stand outside the if so that they last until the download is over. The variable
  // is declared after the port and is therefore taken away before the port closes.
  std::unique_ptr<UnacceptingPort> unaccepting;
  std::unique_ptr<ScopedEnvironmentVariable> unacceptingPort;
  if (GetParam().unaccepting) {
    unaccepting = std::make_unique<UnacceptingPort>();
    unacceptingPort = std::make_unique<ScopedEnvironmentVariable>(
        "KESTRUNE_HTTP_PORT", std::to_string(unaccepting->port()));
  }

  // The download runs on a thread of its own so that the test can put a bound on the wait and
  // report a stall as a failed assertion.
  auto downloading = std::async(std::launch::async, [] {
    return download(Kind::Thread, requestFor(Kind::Thread), shortBounds());
  });
  // Far beyond the shortened bounds, far below what the system would wait.
  ASSERT_EQ(downloading.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  const ResponseInfo result = downloading.get();

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.eTag.empty() && result.lastMod.empty());
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "stored dat");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::Thread)});
}

// --- Worker threads --------------------------------------------------------

TEST_F(Connect2chTest, DownloadsFromSeveralWorkerThreadsAtOnce) {
  // Threads 0-3 fetch threads of their own; 4 and 5 fetch the same one, each
  // replacing it whole.
  LoopbackHttpServer echo([](const std::string& request) {
    // The 5 is the length of the marker searched for, so start is the first digit of the key. A
    // request for /news/dat/1000000001.dat gives the key 1000000001, and the reply then differs
    // from thread to thread.
    const size_t start = request.find("/dat/") + 5;
    const std::string key = request.substr(start, request.find(".dat") - start);
    return httpReply("200 OK", "", "thread " + key + "\n" + std::string(300000, 'k'));
  });
  ScopedEnvironmentVariable echoPort{"KESTRUNE_HTTP_PORT", std::to_string(echo.port())};
  // The first two keys share the folder 1000 and the next two the folder 2000, so workers may be
  // creating the same folder at the same moment. The last two are the same key and write the same
  // file.
  const std::vector<std::string> keys = {"1000000001", "1000000002", "2000000003",
                                         "2000000004", "3000000005", "3000000005"};
  // One element for each worker, sized before the threads start. No two threads write the same
  // element, and it is read after the joins, so no lock is needed.
  std::vector<int> statuses(keys.size());
  std::vector<std::thread> workers;
  for (size_t i = 0; i < keys.size(); ++i) {
    workers.emplace_back([&, i] {
      statuses[i] = download(Kind::Thread, {"127.0.0.1", "news", keys[i]}).status;
    });
  }
  for (std::thread& worker : workers) worker.join();

  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(statuses[i], 200) << keys[i];
    const std::string path = "Log/2ch.net/news/" + keys[i].substr(0, 4) + "/" + keys[i] + ".dat";
    // EXPECT_TRUE on the comparison keeps the 300000 characters of each body out of a failure
    // message, where EXPECT_EQ would print both sides.
    EXPECT_TRUE(readFileBytes(dir.file(path)) ==
                "thread " + keys[i] + "\n" + std::string(300000, 'k'))
        << path;
  }
  // Six downloads leave five files, since two of them had the same key; a temporary file left
  // behind would raise the count.
  EXPECT_EQ(filesBelow(dir.path()).size(), 5u);
}

// --- The stream on its own -------------------------------------------------

TEST_F(Connect2chTest, OpenStreamYieldsTheDecodedBodyThenTheEnd) {
  reply = httpReply("200 OK", "Content-Encoding: gzip\r\n", gzipBytes("decoded body"));
  Connect2ch connection(requestFor(Kind::BoardList));

  std::unique_ptr<wxInputStream> body = connection.openStream("/any/path.txt");

  ASSERT_NE(body, nullptr);
  char buffer[64] = {};
  // The buffer is larger than the 12 decoded bytes, so the read runs into the end of the stream.
  // That is why LastRead gives the length of the text and Eof is already true.
  body->Read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, body->LastRead()), "decoded body");
  EXPECT_TRUE(body->Eof());
  EXPECT_EQ(parseRequest(server.requests().at(0)).requestLine, "GET /any/path.txt HTTP/1.0");
}

TEST_F(Connect2chTest, OpenStreamGivesNothingForA404) {
  reply = httpReply("404 Not Found", "", "missing");
  Connect2ch connection(requestFor(Kind::BoardList));

  // A null stream is how a response without a usable body is told here, so a caller has to test
  // the pointer before reading.
  EXPECT_EQ(connection.openStream("/missing"), nullptr);
}

// --- Proxies -------------------------------------------------------------------

// A proxy that answers every request itself, as a caching proxy may: it sees
// what the client sends it.
class Connect2chProxyTest : public Connect2chTest {
 protected:
  // The members of the base class are built first, and proxyAddress below needs the proxy's port,
  // so the proxy has to stand before it.
  LoopbackHttpServer proxy{
      [](const std::string&) { return httpReply("200 OK", "", "body from the proxy"); }};
  std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.port());

  // To be called after the download, whose request and stored file it examines. A failed ASSERT in
  // it leaves this function and not the calling test.
  void expectTheRequestWentThroughTheProxy() {
    EXPECT_TRUE(server.requests().empty());
    const std::vector<std::string> requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest sent = parseRequest(requests[0]);
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
    // A proxy is sent the full address in the request line, where a server is sent the path alone.
    // Host still names the origin and not the proxy.
    EXPECT_EQ(sent.requestLine, "GET " + origin + "/news/dat/1234567890.dat HTTP/1.0");
    std::vector<std::string> expectedHeaders = {
        "Accept-Encoding: gzip", "Host: 127.0.0.1:" + std::to_string(server.port()),
        "Accept: */*",           "Referer: http://127.0.0.1/test/read.cgi/news/1234567890/",
        "Accept-Language: ja",   "User-Agent: Monazilla/1.0(Kestrune/1.00RC3)",
        "Connection: close",
    };
    std::sort(expectedHeaders.begin(), expectedHeaders.end());
    EXPECT_EQ(sent.headerLines, expectedHeaders);
    EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "body from the proxy");
  }
};

TEST_F(Connect2chProxyTest, GoesThroughTheProxyThatTheEnvironmentNames) {
  ScopedEnvironmentVariable httpProxy{"http_proxy", "http://" + proxyAddress};

  EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 200);
  expectTheRequestWentThroughTheProxy();
}

TEST_F(Connect2chProxyTest, GoesThroughTheProxyOfItsPolicyBeforeTheEnvironments) {
  // The environment names a port that refuses connections, so if it won over the policy's proxy
  // the download would end with status 0.
  RefusingPort nowhere;
  ScopedEnvironmentVariable httpProxy{"http_proxy",
                                      "http://127.0.0.1:" + std::to_string(nowhere.port())};
  TransferPolicy withProxy;
  withProxy.proxy = wxString::FromUTF8(proxyAddress);

  const int status = download(Kind::Thread, requestFor(Kind::Thread), withProxy).status;

  EXPECT_EQ(status, 200);
  expectTheRequestWentThroughTheProxy();
}

TEST_F(Connect2chProxyTest, GoesStraightToTheHostsThatNoProxyNames) {
  ScopedEnvironmentVariable httpProxy{"http_proxy", "http://" + proxyAddress};
  // The exception applies although http_proxy is set, so the request goes to the fixture's own
  // server and the proxy sees nothing.
  ScopedEnvironmentVariable noProxy{"no_proxy", "127.0.0.1"};

  EXPECT_EQ(download(Kind::Thread, requestFor(Kind::Thread)).status, 200);
  EXPECT_TRUE(proxy.requests().empty());
  EXPECT_EQ(server.requests().size(), 1u);
}

// --- Name resolution -----------------------------------------------------------

TEST_F(Connect2chTest, ResolvesHostNamesThroughTheSystem) {
  // The test's own names stand for any name a name server answers.
  EXPECT_EQ(download(Kind::Thread, {TestHostNames::one, "news", "1234567890"}).status, 200);
  const std::vector<std::string> lines = parseRequest(server.requests().at(0)).headerLines;
  // The Host line carries the name as it was asked for and not the address it resolved to.
  const std::string host =
      "Host: " + std::string(TestHostNames::one) + ":" + std::to_string(server.port());
  EXPECT_NE(std::find(lines.begin(), lines.end(), host), lines.end());
}

TEST_F(Connect2chTest, GivesUpOnANameServerThatNeverAnswersWithinTheTimeout) {
  const TestHostNames::SilentResolver silent;
  // The count goes on from test to test, so it is compared with its value from before. A higher
  // count shows that a lookup really began and that the status 0 is not due to a refusal ahead of
  // it.
  const int lookupsBefore = TestHostNames::SilentResolver::lookupsBegun();
  writeFileBytes(dir.file(storedPath(Kind::Thread)), "stored dat");

  auto downloading = std::async(std::launch::async, [] {
    return download(Kind::Thread, {TestHostNames::silent, "news", "1234567890"}, shortBounds());
  });
  // Far beyond the shortened bounds; the lookup itself would wait a minute.
  ASSERT_EQ(downloading.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  const ResponseInfo result = downloading.get();

  EXPECT_GT(TestHostNames::SilentResolver::lookupsBegun(), lookupsBefore);
  EXPECT_EQ(result.status, 0);
  // Running out of time also gives status 0, but it is not reported as a stop.
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "stored dat");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::Thread)});
}

// --- The stop signal -----------------------------------------------------------

using StopFlag = std::shared_ptr<std::atomic<bool>>;

// Raises flag from another thread after a pause.
class RaiseLater {
 public:
  // The thread holds its own share of the flag. The destructor joins it, so the flag has been
  // raised by the time the object is gone.
  RaiseLater(StopFlag flag, std::chrono::milliseconds pause)
      : raiser([flag, pause] {
          std::this_thread::sleep_for(pause);
          *flag = true;
        }) {}
  ~RaiseLater() { raiser.join(); }
  RaiseLater(const RaiseLater&) = delete;
  RaiseLater& operator=(const RaiseLater&) = delete;

 private:
  std::thread raiser;
};

struct StopCase {
  // Serves as the generated test name and as the text that PrintTo writes, so it has to be a valid
  // identifier and unique among the cases.
  const char* name;
  LoopbackHttpServer::Reply reply;
  bool unaccepting;     // the port listens but never accepts
  bool silentResolver;  // the host's name is never resolved
};

std::vector<StopCase> stopCases() {
  LoopbackHttpServer::Reply silent;
  silent.silent = true;
  LoopbackHttpServer::Reply drippedBody = httpReply("200 OK", "", std::string(2000, 'd'));
  drippedBody.dripPause = std::chrono::milliseconds(50);
  LoopbackHttpServer::Reply drippedHead;
  // A whole response sent as the body, so that its head comes in drips. With 2000 filler
  // characters at 50 ms each it would take over 100 seconds, far longer than the pause before the
  // flag is raised.
  drippedHead.body = "HTTP/1.0 200 OK\r\nX-Filler: " + std::string(2000, 'f') + "\r\n\r\nbody";
  drippedHead.dripPause = std::chrono::milliseconds(50);
  return {
      {"NeverAccepts", {}, true, false},           {"AcceptsAndNeverAnswers", silent, false, false},
      {"DripsItsHead", drippedHead, false, false}, {"DripsItsBody", drippedBody, false, false},
      {"NameNeverResolves", {}, false, true},
  };
}

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class Connect2chStopTest : public Connect2chTest, public testing::WithParamInterface<StopCase> {};

INSTANTIATE_TEST_SUITE_P(Servers, Connect2chStopTest, testing::ValuesIn(stopCases()),
                         [](const testing::TestParamInfo<StopCase>& test) {
                           return std::string(test.param.name);
                         });

TEST_P(Connect2chStopTest, EndsWhenTheStopSignalIsRaisedAndKeepsTheStoredFile) {
  writeFileBytes(dir.file(storedPath(Kind::Thread)), "stored dat");
  reply = GetParam().reply;
  std::unique_ptr<UnacceptingPort> unaccepting;
  std::unique_ptr<ScopedEnvironmentVariable> unacceptingPort;
  if (GetParam().unaccepting) {
    unaccepting = std::make_unique<UnacceptingPort>();
    unacceptingPort = std::make_unique<ScopedEnvironmentVariable>(
        "KESTRUNE_HTTP_PORT", std::to_string(unaccepting->port()));
  }
  std::unique_ptr<TestHostNames::SilentResolver> silent;
  RequestInfo request = requestFor(Kind::Thread);
  if (GetParam().silentResolver) {
    silent = std::make_unique<TestHostNames::SilentResolver>();
    // This name goes to the resolver that stays silent, which must already be in place by then.
    // The other cases keep the loopback address.
    request.hostKey = TestHostNames::silent;
  }
  const StopFlag stop = std::make_shared<std::atomic<bool>>(false);

  // The task uses request and stop by reference. They are declared before the future, whose
  // destructor waits for the task, so they outlive it even when an assertion ends the test early.
  auto downloading = std::async(std::launch::async, [&] {
    Connect2ch connection(request);
    connection.setStopSignal(stop);
    return connection.downloadThread();
  });
  // Declared after the future and so destroyed first: on an early return the flag is raised before
  // the future's destructor waits for the download, which can then end.
  const RaiseLater raise(stop, std::chrono::milliseconds(300));
  // Far below the 30 seconds each wait would last without the signal.
  ASSERT_EQ(downloading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const ResponseInfo result = downloading.get();

  EXPECT_EQ(result.status, 0);
  // This flag is what tells a stop from a network failure, as both have status 0.
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.eTag.empty() && result.lastMod.empty());
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "stored dat");
  EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::Thread)});
}

TEST_F(Connect2chTest, SendsNothingWhenTheSignalIsRaisedBeforeTheDownload) {
  // The flag is already up, so the download must look at it before it connects and not only while
  // it waits.
  const StopFlag stop = std::make_shared<std::atomic<bool>>(true);
  Connect2ch connection(requestFor(Kind::Thread));
  connection.setStopSignal(stop);

  const ResponseInfo result = connection.downloadThread();

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Connect2chTest, AFailureIsNotAStop) {
  reply = httpReply("404 Not Found", "", "missing");
  // A signal that is set but never raised must leave the result as it would be without one: the
  // server's own status, and no stop.
  const StopFlag stop = std::make_shared<std::atomic<bool>>(false);
  Connect2ch connection(requestFor(Kind::Thread));
  connection.setStopSignal(stop);

  const ResponseInfo result = connection.downloadThread();

  EXPECT_EQ(result.status, 404);
  EXPECT_FALSE(result.stopped);
}

// --- Leftovers of a download killed part-way -------------------------------------

TEST_P(Connect2chKindTest, RemovesTheLeftoversOfTheFileWhenItsNextDownloadBegins) {
  const std::string target = storedPath(GetParam());
  // A partial file is named after its target, then the process id, a number and the ending part,
  // as in BoardList.htm.4711-0.part. The id of a process that no longer runs marks the file as
  // left over.
  const std::string gone = target + "." + goneProcessId() + "-0.part";
  // This one bears the id of the running process and may belong to a download on another thread,
  // so it has to stay. Removing all partial files of the target would break that download.
  const std::string ours = target + "." + std::to_string(getpid()) + "-99999.part";
  writeFileBytes(dir.file(target), "stored");
  writeFileBytes(dir.file(gone), "half a download");
  writeFileBytes(dir.file(ours), "another download of this process, still running");
  // Even a failed download clears them.
  reply = httpReply("404 Not Found", "", "missing");

  EXPECT_EQ(download(GetParam(), requestFor(GetParam())).status, 404);
  EXPECT_FALSE(fileExists(dir.file(gone)));
  EXPECT_TRUE(fileExists(dir.file(ours)));
  EXPECT_EQ(readFileBytes(dir.file(target)), "stored");
}

// --- Posting a form ---------------------------------------------------------------

const std::string formBody =
    "bbs=news&key=1234567890&time=1&FROM=&mail=sage&MESSAGE=%82%A0%82%A2&submit=%8F%91";
const wxString postReferer = "http://127.0.0.1/test/read.cgi/news/1234567890/";

PostResult post(const RequestInfo& request, const std::string& body = formBody,
                const wxString& path = "/test/bbs.cgi", const wxString& referer = postReferer) {
  // The body is passed on exactly as given, so the caller must have percent-encoded it already.
  // Each call uses a new connection object.
  return Connect2ch(request).postForm(path, body, referer);
}

TEST_F(Connect2chTest, PostsTheFormWithExactlyItsHeaders) {
  // The answer holds Shift_JIS bytes that are not valid UTF-8. The body has to come back byte for
  // byte, since any conversion on the way would break the comparison.
  const std::string answer = "<html><!-- 2ch_X:true -->\x8F\x91\x82\xAB\x82\xB1\x82\xDD</html>";
  reply = httpReply("200 OK", "Content-Type: text/html; charset=Shift_JIS\r\n", answer);

  const PostResult result = post(requestFor(Kind::Thread));

  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, answer);
  EXPECT_FALSE(result.stopped);
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const CapturedRequest sent = parseRequest(requests[0]);
  EXPECT_EQ(sent.requestLine, "POST /test/bbs.cgi HTTP/1.1");
  // A post has a header set of its own: it asks for no compression and, unlike a download, sends
  // no Accept or Connection line. The length counts the bytes of the encoded form.
  std::vector<std::string> expectedHeaders = {
      "Host: 127.0.0.1:" + std::to_string(server.port()),
      "Content-Type: application/x-www-form-urlencoded",
      "Content-Length: " + std::to_string(formBody.size()),
      "Referer: http://127.0.0.1/test/read.cgi/news/1234567890/",
      "User-Agent: Monazilla/1.0(Kestrune/1.00RC3)",
  };
  std::sort(expectedHeaders.begin(), expectedHeaders.end());
  EXPECT_EQ(sent.headerLines, expectedHeaders);
  EXPECT_EQ(sent.afterHead, formBody);
  // The answer to a post is handed back in the result and nothing of it is written to disk.
  EXPECT_TRUE(filesBelow(dir.path()).empty());
}

TEST_F(Connect2chTest, ReadsAnAnswerSentInChunks) {
  reply.head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Each chunk is its size in hexadecimal, a line end, that many bytes and a line end; size 0 ends
  // the body. The first chunk's six bytes include its trailing space, which gives 12 bytes in all.
  reply.body = "6\r\nfirst \r\n6\r\nsecond\r\n0\r\n\r\n";

  const PostResult result = post(requestFor(Kind::Thread));

  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "first second");
}

TEST_F(Connect2chTest, ReportsARedirectOfAPostWithoutFollowingIt) {
  // The Location leads back to this same server, so a redirect that was followed would show as a
  // second recorded request.
  reply = httpReply(
      "302 Found", "Location: http://127.0.0.1:" + std::to_string(server.port()) + "/elsewhere\r\n",
      "moved");

  const PostResult result = post(requestFor(Kind::Thread));

  EXPECT_EQ(result.status, 302);
  EXPECT_EQ(result.body, "moved");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Connect2chTest, TakesAnAnswerUpToItsLimitAndNoMore) {
  // The limit is inclusive: that many bytes arrive whole, and one more gives status 0.
  const std::pair<std::uint64_t, int> cases[] = {{Connect2ch::maxPostAnswerBytes, 200},
                                                 {Connect2ch::maxPostAnswerBytes + 1, 0}};
  for (const auto& [length, status] : cases) {
    const std::pair<const char*, std::string> heads[] = {
        {"announced", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n"},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n"},
    };
    for (const auto& [name, head] : heads) {
      reply.head = head;
      reply.body = std::string(4096, 'a');
      reply.bodyLength = length;

      const PostResult result = post(requestFor(Kind::Thread));

      EXPECT_EQ(result.status, status) << length << " " << name;
      // An answer over the limit comes back empty and not cut off at the limit, so a caller never
      // sees a part that looks like the whole.
      EXPECT_EQ(result.body.size(), status == 200 ? length : 0u) << length << " " << name;
    }
  }
}

TEST_F(Connect2chTest, RefusesAPostThatCannotBeSentAsItIs) {
  // Host, path and Referer are spoiled in turn while the other parts stay valid, so each of the
  // three has to be checked by itself.
  EXPECT_EQ(post({"bad host", "", ""}).status, 0);
  EXPECT_EQ(post(requestFor(Kind::Thread), formBody, "/test/bbs.cgi\r\nX-Injected: 1").status, 0);
  EXPECT_EQ(post(requestFor(Kind::Thread), formBody, "/test/bbs.cgi", "http://a/\r\nX-Injected: 1")
                .status,
            0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Connect2chTest, StopsAPostThatIsNeverAnswered) {
  // The server takes the request and never replies, so the post sits waiting until the flag is
  // raised.
  reply.silent = true;
  const StopFlag stop = std::make_shared<std::atomic<bool>>(false);

  auto posting = std::async(std::launch::async, [&] {
    Connect2ch connection(requestFor(Kind::Thread));
    connection.setStopSignal(stop);
    return connection.postForm("/test/bbs.cgi", formBody, postReferer);
  });
  const RaiseLater raise(stop, std::chrono::milliseconds(300));
  ASSERT_EQ(posting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const PostResult result = posting.get();

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.body.empty());
}

// The "Cookie" line of a request, empty when it has none.
std::string cookieLine(const std::string& request) {
  for (const std::string& line : parseRequest(request).headerLines) {
    // Searching backwards from position 0 can match only at the start of the line, so a header
    // that merely contains the word is passed over.
    if (line.rfind("Cookie:", 0) == 0) return line;
  }
  return "";
}

TEST_F(Connect2chTest, SendsACookieBackToTheHostThatSetItAndToNoOther) {
  // Two servers on one port, one on each loopback address, as two hosts.
  const auto setter = [](const std::string& request) {
    // The space after the path belongs to the search: it matches a request for exactly /set and
    // not for a longer path that begins the same way.
    return request.find("/set ") != std::string::npos
               ? httpReply("200 OK",
                           "Set-Cookie: PON=seta; Path=/\r\n"
                           "Set-Cookie: DOMAINWIDE=setb; Domain=kestrune.test; Path=/\r\n",
                           "set")
               : httpReply("200 OK", "", "ok");
  };
  // Port 0 lets the system choose a free port, and the second server then takes the same number on
  // the other address. One port variable thus serves both hosts, which differ by address alone.
  LoopbackHttpServer first(setter, "127.0.0.2", 0);
  LoopbackHttpServer second([](const std::string&) { return httpReply("200 OK", "", "ok"); },
                            "127.0.0.1", first.port());
  ScopedEnvironmentVariable samePort{"KESTRUNE_HTTP_PORT", std::to_string(first.port())};
  const struct {
    const char* setter;
    const char* other;
  } hosts[] = {{"127.0.0.2", "127.0.0.1"}, {TestHostNames::two, TestHostNames::one}};

  for (const auto& [setterHost, otherHost] : hosts) {
    // Each post uses a new connection object, so the cookie set here can come back in the next one
    // only if it is kept outside the object.
    EXPECT_EQ(post({setterHost, "", ""}, formBody, "/set").status, 200);
    EXPECT_EQ(post({setterHost, "", ""}, formBody, "/again").status, 200);
    EXPECT_EQ(post({otherHost, "", ""}, formBody, "/other").status, 200);

    // The recorded requests pile up over both rounds, so the last one is the request just made:
    // the second post to the setter here, and the single post to the other host below.
    const std::vector<std::string> toSetter = first.requests();
    const std::vector<std::string> toOther = second.requests();
    ASSERT_FALSE(toSetter.empty());
    ASSERT_FALSE(toOther.empty());
    const std::string again = cookieLine(toSetter.back());
    EXPECT_NE(again.find("PON=seta"), std::string::npos) << setterHost << ": " << again;
    // The cookie with a Domain is expected back only where the setter was asked by name, because
    // an IP address does not belong to a domain.
    if (std::string(setterHost) == TestHostNames::two) {
      EXPECT_NE(again.find("DOMAINWIDE=setb"), std::string::npos) << again;
    }
    // In the second round this covers the cookie with a Domain too: it stays with the host that
    // set it and is not shared with the other name.
    EXPECT_EQ(cookieLine(toOther.back()), "") << otherHost;
  }
  // Cookies live in memory only.
  EXPECT_TRUE(filesBelow(dir.path()).empty());
}

// --- Today's form: the menu's address, names sent to loopback, moves ----------

TEST_F(Connect2chTest, ABoardListGoesToThePathOfItsAddress) {
  // Replaces the menu host of the fixture, under which a board list is asked for as
  // /bbstable.html. Here the path and query of the address itself have to reach the server.
  ScopedEnvironmentVariable noOldForm{"KESTRUNE_MENU_HOST", ""};
  const auto menu = BBS::BoardListAddress::fromUrl("http://127.0.0.1/menu/bbsmenu.html?v=2");
  ASSERT_TRUE(menu.has_value());

  // The qualified requestFor is the program's own, which turns an address into a request; the
  // unqualified one in these tests builds a request from a kind.
  EXPECT_EQ(Connect2ch(BBS::requestFor(*menu)).downloadBoardList().status, 200);

  ASSERT_EQ(server.requests().size(), 1u);
  const CapturedRequest sent = parseRequest(server.requests()[0]);
  EXPECT_EQ(sent.requestLine, "GET /menu/bbsmenu.html?v=2 HTTP/1.0");
  std::vector<std::string> expectedHeaders = {
      "Accept-Encoding: gzip", "Host: 127.0.0.1:" + std::to_string(server.port()),
      "Accept: */*",           "Referer: http://127.0.0.1/",
      "Accept-Language: ja",   "User-Agent: Monazilla/1.0(Kestrune/1.00RC3)",
      "Connection: close",
  };
  std::sort(expectedHeaders.begin(), expectedHeaders.end());
  EXPECT_EQ(sent.headerLines, expectedHeaders);
  EXPECT_EQ(readFileBytes(dir.file("BoardList.htm")), "body");
}

// A server of today's form over HTTPS, reached by any name through the
// resolve list of the policy, answering by the name a request asks for.
class Connect2chTodaysServiceTest : public testing::Test {
 protected:
  using Reply = LoopbackHttpServer::Reply;

  // The name in "Host", without its port.
  static std::string hostOf(const std::string& request) {
    const size_t at = request.find("\r\nHost: ");
    if (at == std::string::npos) return "";
    // The 8 is the length of the marker, made up of the line end before Host, the name, the colon
    // and a space.
    const size_t start = at + 8;
    const std::string host = request.substr(start, request.find("\r\n", start) - start);
    return host.substr(0, host.find(':'));
  }

  Reply answer(const std::string& request) {
    // The handler runs on the server's side while a test may be changing the replies, so both go
    // through the lock. A host with no entry gets a 404, which shows up in a test as a status and
    // not as a hang.
    std::lock_guard<std::mutex> guard(lock);
    const auto found = replies.find(hostOf(request));
    return found != replies.end() ? found->second : httpReply("404 Not Found", "", "no");
  }
  void answerAt(const std::string& host, Reply reply) {
    std::lock_guard<std::mutex> guard(lock);
    replies[host] = std::move(reply);
  }
  static Reply redirect(const std::string& status, const std::string& location) {
    return httpReply(status, "Location: " + location + "\r\n", "moved");
  }

  TransferPolicy policy() const {
    TransferPolicy sent = trusted.trustedBy();
    // The entry reads name, port, address: any name asked for at the server's port leads to the
    // loopback address. The certificate is still checked against the name that was asked for.
    sent.resolveList = {wxString::Format("*:%u:127.0.0.1", static_cast<unsigned>(server.port()))};
    return sent;
  }
  ResponseInfo downloadFrom(Kind kind, const char* host, bool secure) {
    RequestInfo request = requestFor(kind);
    request.hostKey = host;
    request.secure = secure;
    return download(kind, request, policy());
  }
  std::vector<std::string> hostsAsked() const {
    // In order of arrival and since the server started, so a test with several cases has to count
    // from where its own case began.
    std::vector<std::string> hosts;
    for (const std::string& request : server.requests()) hosts.push_back(hostOf(request));
    return hosts;
  }

  // The lock and the replies stand before the server, whose handler uses them. They exist before
  // the first request can arrive and outlast the server when the fixture is taken down.
  std::mutex lock;
  std::map<std::string, Reply> replies;  // guarded by lock
  LoopbackHttpServer server{[this](const std::string& request) { return answer(request); },
                            testCertificates().loopback};
  WorkingDirectory dir;
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  ScopedEnvironmentVariable noOldForm{"KESTRUNE_MENU_HOST", ""};
  const TrustedTestAuthority trusted;
};

TEST_F(Connect2chTodaysServiceTest, TheMenuIsFetchedOverHttpsByTheNameOfItsAddress) {
  answerAt("menu.5ch.io", httpReply("200 OK", "", "menu"));

  // Without the policy the name would not lead to the local server and its certificate would not
  // be accepted, so each connection made directly in these tests has to be given it.
  const ResponseInfo result = Connect2ch(BBS::requestFor(BBS::BoardListAddress::serviceDefault()),
                                         BBS::LogFolder(), policy())
                                  .downloadBoardList();

  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(readFileBytes(dir.file("BoardList.htm")), "menu");
  ASSERT_EQ(server.requests().size(), 1u);
  const CapturedRequest sent = parseRequest(server.requests()[0]);
  EXPECT_EQ(sent.requestLine, "GET /bbsmenu.html HTTP/1.0");
  const auto has = [&](const std::string& line) {
    return std::find(sent.headerLines.begin(), sent.headerLines.end(), line) !=
           sent.headerLines.end();
  };
  EXPECT_TRUE(has("Host: menu.5ch.io:" + std::to_string(server.port())));
  EXPECT_TRUE(has("Referer: https://menu.5ch.io/"));
}

TEST_F(Connect2chTodaysServiceTest, ANameTheCertificateDoesNotCoverIsRefusedThoughItResolves) {
  // A good answer waits under this name and the name resolves, so the mismatch with the
  // certificate is what makes the download fail.
  answerAt("menu.example.org", httpReply("200 OK", "", "menu"));
  RequestInfo request;
  request.hostKey = "menu.example.org";
  request.secure = true;
  request.boardListPath = "/bbsmenu.html";

  EXPECT_EQ(Connect2ch(request, BBS::LogFolder(), policy()).downloadBoardList().status, 0);
  EXPECT_FALSE(fileExists(dir.file("BoardList.htm")));
}

TEST_F(Connect2chTodaysServiceTest, AMoveToAnotherServerOfTheServiceIsFollowedOnceAndReported) {
  const struct {
    const char* what;
    const char* from;
    bool secure;
    const char* status;
    const char* to;
  } cases[] = {
      {"the old domain", "egg.5ch.net", true, "301 Moved Permanently", "egg.5ch.io"},
      {"the older domain over HTTP", "egg.2ch.net", false, "301 Moved Permanently", "egg.5ch.io"},
      {"another server", "egg.5ch.io", true, "308 Permanent Redirect", "mevius.5ch.io"},
      {"the sister service's", "mercury.bbspink.com", true, "308 Permanent Redirect",
       "phoebe.bbspink.com"},
  };
  for (const Kind kind : {Kind::ThreadList, Kind::Thread}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(kindName(kind) + ": " + c.what);
      // A new directory for every case, because a file stored by an earlier one would otherwise
      // satisfy the check on the content.
      WorkingDirectory fresh;
      const std::string path =
          kind == Kind::ThreadList ? "/news/subject.txt" : "/news/dat/1234567890.dat";
      // Both replies are set anew in each round, since a host can change its part: egg.5ch.io is
      // the new place in the first two cases and the old one in the third.
      answerAt(c.from, redirect(c.status, std::string("https://") + c.to + path));
      answerAt(c.to, httpReply("200 OK", "", "from the new place"));
      const size_t before = server.requests().size();

      const ResponseInfo result = downloadFrom(kind, c.from, c.secure);

      EXPECT_EQ(result.status, 200);
      // The move is reported as the address of the board and not of the file fetched, so a thread
      // list and a dat from the same board report the same one.
      EXPECT_EQ(result.movedTo.url(), std::string("https://") + c.to + "/news/");
      EXPECT_EQ(readFileBytes(fresh.file(storedPath(kind))), "from the new place");
      const std::vector<std::string> hosts = hostsAsked();
      // Exactly two requests are added: the one that was redirected and the one at the new place.
      ASSERT_EQ(hosts.size(), before + 2);
      EXPECT_EQ(hosts[before], c.from);
      EXPECT_EQ(hosts[before + 1], c.to);
      // Asked at its new place as a request of that place.
      const CapturedRequest second = parseRequest(server.requests()[before + 1]);
      const std::string referer =
          kind == Kind::ThreadList ? std::string("Referer: https://") + c.to + "/news/"
                                   : std::string("Referer: https://") + c.to +
                                         "/test/read.cgi/news/1234567890/";
      EXPECT_NE(std::find(second.headerLines.begin(), second.headerLines.end(), referer),
                second.headerLines.end());
    }
  }
}

TEST_F(Connect2chTodaysServiceTest, TheSameServerOverHttpsIsAMoveFromPlainHttp) {
  // One name answering both ways: the move over plain HTTP, the list over
  // HTTPS. The server tells them apart by the request's scheme only through
  // what it is asked after the move, so it answers by the count of requests.
  LoopbackHttpServer::Reply moved = redirect("301 Moved Permanently",
                                             "https://egg.5ch.io/news/subject.txt");
  // Atomic because the handler may run on a different thread from one request to the next. The
  // first request gets the redirect and later ones the list, and the handler holds both locals by
  // reference, so they are declared before the server.
  std::atomic<int> asked{0};
  LoopbackHttpServer both(
      [&](const std::string&) {
        return asked++ == 0 ? moved : httpReply("200 OK", "", "over https");
      },
      testCertificates().loopback);
  ScopedEnvironmentVariable bothPort{"KESTRUNE_HTTP_PORT", std::to_string(both.port())};
  TransferPolicy sent = trusted.trustedBy();
  sent.resolveList = {wxString::Format("*:%u:127.0.0.1", static_cast<unsigned>(both.port()))};

  // The request leaves secure at its default, which makes the first attempt plain HTTP. The host
  // stays the same, so the change of scheme alone counts as the move.
  const ResponseInfo result = download(Kind::ThreadList, {"egg.5ch.io", "news", ""}, sent);

  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.movedTo.url(), "https://egg.5ch.io/news/");
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::ThreadList))), "over https");
  EXPECT_EQ(both.requests().size(), 2u);
}

TEST_F(Connect2chTodaysServiceTest, EveryOtherRedirectIsAFailureThatStoresNothing) {
  const std::string path = "/news/subject.txt";
  const struct {
    const char* what;
    const char* from;
    const char* status;
    std::string location;  // empty: two Location lines
    // How many requests the case may cause: 1 when the redirect is not followed at all, and 2 when
    // the first move is allowed but the one after it is not.
    size_t requests;
  } cases[] = {
      {"to another service", "egg.5ch.io", "301 Moved Permanently",
       "https://mercury.bbspink.com" + path, 1},
      {"to an outside host", "egg.5ch.io", "301 Moved Permanently", "https://example.com" + path,
       1},
      {"to a look-alike", "egg.5ch.io", "301 Moved Permanently",
       "https://egg.5ch.io.example.com" + path, 1},
      {"to the bare domain", "egg.5ch.io", "301 Moved Permanently", "https://5ch.io" + path, 1},
      {"to plain HTTP", "egg.5ch.net", "301 Moved Permanently", "http://egg.5ch.io" + path, 1},
      {"to another path", "egg.5ch.net", "301 Moved Permanently",
       "https://egg.5ch.io/news2/subject.txt", 1},
      {"with a query", "egg.5ch.net", "308 Permanent Redirect",
       "https://egg.5ch.io" + path + "?x=1", 1},
      {"with a port", "egg.5ch.net", "308 Permanent Redirect", "https://egg.5ch.io:443" + path, 1},
      {"relative", "egg.5ch.net", "301 Moved Permanently", path, 1},
      {"to itself", "egg.5ch.io", "308 Permanent Redirect", "https://egg.5ch.io" + path, 1},
      {"found elsewhere", "egg.5ch.net", "302 Found", "https://egg.5ch.io" + path, 1},
      {"for now", "egg.5ch.net", "307 Temporary Redirect", "https://egg.5ch.io" + path, 1},
      {"two places at once", "egg.5ch.net", "301 Moved Permanently", "", 1},
      // The new place moves it on: a second redirect is not followed.
      {"moved twice", "egg.5ch.net", "301 Moved Permanently", "https://loop.5ch.io" + path, 2},
  };
  answerAt("loop.5ch.io", redirect("308 Permanent Redirect", "https://egg.5ch.net" + path));
  // The outside hosts would answer with a 200, so following a redirect to one of them would show
  // in the status, in the stored file and in the number of requests.
  answerAt("egg.5ch.io.example.com", httpReply("200 OK", "", "elsewhere"));
  answerAt("example.com", httpReply("200 OK", "", "elsewhere"));
  answerAt("mercury.bbspink.com", httpReply("200 OK", "", "elsewhere"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFileBytes(dir.file(storedPath(Kind::ThreadList)), "stored");
    answerAt(c.from, c.location.empty()
                         ? httpReply(c.status,
                                     "Location: https://egg.5ch.io" + path +
                                         "\r\nLocation: https://mevius.5ch.io" + path + "\r\n",
                                     "moved")
                         : redirect(c.status, c.location));
    // The new place holds a good list, which must still not be fetched where the redirect is
    // unacceptable. When that host is itself the one redirecting, the reply set above has to stay.
    if (std::string(c.from) != "egg.5ch.io") answerAt("egg.5ch.io", httpReply("200 OK", "", "new"));
    const size_t before = server.requests().size();

    const ResponseInfo result = downloadFrom(Kind::ThreadList, c.from, true);

    // The status is left open here: what matters is that it is no 200, that no move is reported
    // and that the stored list is unchanged.
    EXPECT_NE(result.status, 200);
    EXPECT_TRUE(result.movedTo.empty());
    EXPECT_EQ(server.requests().size(), before + c.requests);
    EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::ThreadList))), "stored");
    EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{storedPath(Kind::ThreadList)});
  }
}

TEST_F(Connect2chTodaysServiceTest, AMoveWhoseNewPlaceFailsIsAFailureAndNoMove) {
  writeFileBytes(dir.file(storedPath(Kind::Thread)), "stored");
  answerAt("egg.5ch.net", redirect("301 Moved Permanently",
                                   "https://egg.5ch.io/news/dat/1234567890.dat"));
  answerAt("egg.5ch.io", httpReply("404 Not Found", "", "gone"));

  const ResponseInfo result = downloadFrom(Kind::Thread, "egg.5ch.net", true);

  // The status is that of the second request. The move is not reported although the redirect was
  // an acceptable one, so a caller does not take up a place that has failed to deliver.
  EXPECT_EQ(result.status, 404);
  EXPECT_TRUE(result.movedTo.empty());
  EXPECT_EQ(readFileBytes(dir.file(storedPath(Kind::Thread))), "stored");
}

TEST_F(Connect2chTodaysServiceTest, TheBoardListFollowsNoRedirect) {
  answerAt("menu.5ch.net", redirect("301 Moved Permanently", "https://menu.5ch.io/bbsmenu.html"));
  answerAt("menu.5ch.io", httpReply("200 OK", "", "menu"));
  RequestInfo request;
  request.hostKey = "menu.5ch.net";
  request.secure = true;
  request.boardListPath = "/bbsmenu.html";

  // The same kind of move would be followed for a thread list. For the board list the 301 itself
  // is the result, and the good page waiting at the new host is never asked for.
  const ResponseInfo result = Connect2ch(request, BBS::LogFolder(), policy()).downloadBoardList();

  EXPECT_EQ(result.status, 301);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(fileExists(dir.file("BoardList.htm")));
}

// A post to a server whose certificate is refused is told as such, with
// why, and not as a server that did not answer.
TEST(Connect2chPost, ARefusedCertificateIsToldWithWhy) {
  const TrustedTestAuthority trusted;
  LoopbackHttpServer server(
      [](const std::string&) { return httpReply("200 OK", "", "written"); },
      testCertificates().expired);
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  WorkingDirectory dir;
  RequestInfo request{"127.0.0.1", "news", "1700000000"};
  request.secure = true;
  // The issuing authority is accepted through the policy, which leaves the expiry of the
  // certificate as the one thing to refuse.
  const PostResult result = Connect2ch(request, BBS::LogFolder(), trusted.trustedBy())
                                .postForm("/test/bbs.cgi", "bbs=news", "https://127.0.0.1/");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.certificateRefusal, BBS::TCP_IP::CertificateRefusal::expired);
  // The refusal comes during the TLS handshake, before the form is sent, so the server has no
  // request on record.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
