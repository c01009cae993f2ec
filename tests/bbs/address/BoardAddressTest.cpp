/*
 * Pins how board and thread addresses are read, written and compared. A board is read from a URL
 * or built from scheme, host and key, and then writes its own URL, its subject.txt and versions of
 * itself on another scheme or host. A thread is a board with a thread key; it is read from a
 * read.cgi URL and writes that URL in one fixed form, as well as its dat URL. Equality takes in
 * the scheme, the host without regard to case and the key with its case.
 */
#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;

struct AddressCase {
  const char* url;
  bool accepted;
  const char* host;
  const char* boardKey;
  bool secure;
};

const AddressCase addressCases[] = {
    {"http://example.net/news/", true, "example.net", "news", false},
    {"https://board.example.net/test_board-1/", true, "board.example.net", "test_board-1", true},
    {"http://127.0.0.1/sample/", true, "127.0.0.1", "sample", false},
    {"http://Example.NET/News/", true, "example.net", "News", false},
    {"http://example.net/news", false, "", "", false},
    {"http://example.net/", false, "", "", false},
    {"http://example.net//", false, "", "", false},
    {"http://example.net/a/b/", false, "", "", false},
    {"http://example.net/../", false, "", "", false},
    {"http://example.net/news/?x=1", false, "", "", false},
    {"http://example.net/news/#top", false, "", "", false},
    {"http://example.net:8080/news/", false, "", "", false},
    {"http://user@example.net/news/", false, "", "", false},
    {"http:///news/", false, "", "", false},
    {"http://exa..mple/news/", false, "", "", false},
    {"http://-example.net/news/", false, "", "", false},
    {"http://exa mple.net/news/", false, "", "", false},
    {"ftp://example.net/news/", false, "", "", false},
    {"HTTP://example.net/news/", false, "", "", false},
    {" http://example.net/news/", false, "", "", false},
    {"http://example.net/news/\nX: 1", false, "", "", false},
    {"http://", false, "", "", false},
    {"", false, "", "", false},
};

TEST(BoardAddress, IsReadFromOnlyAHostAndABoardKeyOverHttpOrHttps) {
  for (const AddressCase& c : addressCases) {
    SCOPED_TRACE(c.url);
    const auto address = BoardAddress::fromUrl(wxString::FromUTF8(c.url));
    ASSERT_EQ(address.has_value(), c.accepted);
    if (!address) continue;
    EXPECT_EQ(address->host(), c.host);
    EXPECT_EQ(address->boardKey(), c.boardKey);
    EXPECT_EQ(address->secure(), c.secure);
    EXPECT_EQ(address->url(), wxString::FromUTF8(c.url).Lower().BeforeLast('/').BeforeLast('/') +
                                  "/" + c.boardKey + "/");
  }
}

TEST(BoardAddress, FormatsTheServiceAddressesOfABoard) {
  // The host is given with a capital to show that the constructor path folds it too, not only
  // fromUrl.
  const BoardAddress board(BoardAddress::Scheme::https, "Egg.5ch.io", "news4vip");
  EXPECT_EQ(board.host(), "egg.5ch.io");
  EXPECT_EQ(board.url(), "https://egg.5ch.io/news4vip/");
  EXPECT_EQ(board.subjectUrl(), "https://egg.5ch.io/news4vip/subject.txt");
  EXPECT_EQ(board.withScheme(BoardAddress::Scheme::http).url(), "http://egg.5ch.io/news4vip/");
  // Still https: withScheme above gave a new address and left the board as it was.
  EXPECT_EQ(board.onHost("ai.5ch.io").url(), "https://ai.5ch.io/news4vip/");
}

TEST(BoardAddress, IsEqualOnlyToTheSameSchemeHostAndKey) {
  using Scheme = BoardAddress::Scheme;
  const BoardAddress board(Scheme::https, "egg.5ch.io", "news");
  EXPECT_EQ(board, BoardAddress(Scheme::https, "EGG.5ch.io", "news"));
  EXPECT_NE(board, BoardAddress(Scheme::http, "egg.5ch.io", "news"));
  EXPECT_NE(board, BoardAddress(Scheme::https, "ai.5ch.io", "news"));
  // Unlike the host, a key in another case names another board.
  EXPECT_NE(board, BoardAddress(Scheme::https, "egg.5ch.io", "News"));
  EXPECT_TRUE(BoardAddress().empty());
  // Three addresses go in and two stay, because the second differs from the first only in the case
  // of its host. This holds only while the hash ignores that case as equality does; a hash of the
  // host as typed could keep all three.
  const std::unordered_set<BoardAddress> boards{
      board, BoardAddress(Scheme::https, "EGG.5CH.IO", "news"), board.withScheme(Scheme::http)};
  EXPECT_EQ(boards.size(), 2u);
}

struct ReadCgiCase {
  const char* url;
  const char* readAs;  // the thread's own read.cgi address; null: refused
};

// What follows the thread key, such as "50-60", "?v=pc" or "#5", is dropped, and a missing closing
// slash is added, so one thread has one address. The thread key must be digits, hence "12a45" is
// refused, and a dat URL is not taken for a read.cgi one.
const ReadCgiCase readCgiCases[] = {
    {"https://egg.5ch.io/test/read.cgi/news/1234567890/",
     "https://egg.5ch.io/test/read.cgi/news/1234567890/"},
    {"https://egg.5ch.io/test/read.cgi/news/1234567890",
     "https://egg.5ch.io/test/read.cgi/news/1234567890/"},
    {"http://egg.2ch.net/test/read.cgi/news/1234567890/50-60",
     "http://egg.2ch.net/test/read.cgi/news/1234567890/"},
    {"HTTPS://Egg.5ch.io/test/read.cgi/news/1234567890/?v=pc",
     "https://egg.5ch.io/test/read.cgi/news/1234567890/"},
    {"https://egg.5ch.io/test/read.cgi/news/1234567890#5",
     "https://egg.5ch.io/test/read.cgi/news/1234567890/"},
    {"https://egg.5ch.io/test/read.cgi/news/", nullptr},
    {"https://egg.5ch.io/test/read.cgi/news/12a45/", nullptr},
    {"https://egg.5ch.io/test/read.cgi/../1234567890/", nullptr},
    {"https://egg.5ch.io/test/read.cgi/news", nullptr},
    {"https://egg.5ch.io/news/dat/1234567890.dat", nullptr},
    {"https://egg 5ch.io/test/read.cgi/news/1234567890/", nullptr},
    {"ftp://egg.5ch.io/test/read.cgi/news/1234567890/", nullptr},
    {"javascript:alert(1)//test/read.cgi/news/1/", nullptr},
};

TEST(ThreadAddress, IsReadFromTheWebReadersAddressOfTheThread) {
  for (const ReadCgiCase& c : readCgiCases) {
    SCOPED_TRACE(c.url);
    const auto thread = ThreadAddress::fromReadCgiUrl(c.url);
    ASSERT_EQ(thread.has_value(), c.readAs != nullptr);
    // Past the assertion a thread is present exactly when readAs is not null, so the null of a
    // refused row is never compared.
    if (thread) {
      EXPECT_EQ(thread->readCgiUrl(), c.readAs);
    }
  }
}

TEST(ThreadAddress, FormatsItsDatAndIsEqualByBoardAndKey) {
  const BoardAddress board(BoardAddress::Scheme::https, "egg.5ch.io", "news");
  const ThreadAddress thread(board, "1234567890");
  EXPECT_EQ(thread.datUrl(), "https://egg.5ch.io/news/dat/1234567890.dat");
  // Reading back what readCgiUrl wrote must give an equal thread, so the written form loses
  // neither scheme, host, board key nor thread key.
  EXPECT_EQ(thread, *ThreadAddress::fromReadCgiUrl(thread.readCgiUrl()));
  EXPECT_NE(thread, ThreadAddress(board, "1234567891"));
  // The scheme belongs to the board and so to the thread's identity: the same key over http is
  // another thread.
  EXPECT_NE(thread, ThreadAddress(board.withScheme(BoardAddress::Scheme::http), "1234567890"));
  // Moving to a board on another host keeps the thread key, and the dat URL follows the new host.
  EXPECT_EQ(thread.onBoard(board.onHost("ai.5ch.io")).datUrl(),
            "https://ai.5ch.io/news/dat/1234567890.dat");
  EXPECT_TRUE(ThreadAddress().empty());
}

}  // namespace
