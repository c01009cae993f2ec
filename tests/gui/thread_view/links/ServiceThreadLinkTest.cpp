// Which link targets name a thread of the service.
#include "gui/thread_view/links/ServiceThreadLink.h"

#include <gtest/gtest.h>

namespace {

// Runs each link target in a table through serviceThreadLink and checks the optional it returns. A
// row either spells out the expected host, board and thread, or has nulls for a target that must
// give no link. The rejected rows vary the host, the path, the thread key and the scheme, or use a
// relative target.
TEST(ServiceThreadLink, ReadsHostBoardAndThreadOfTheServicesReader) {
  const struct {
    const char* target;
    const char* host;  // null: no thread of the service
    const char* board;
    const char* thread;
  } cases[] = {
      {"http://hayabusa.2ch.net/test/read.cgi/news/1234567890/", "hayabusa.2ch.net", "news",
       "1234567890"},
      {"http://hayabusa.2ch.net/test/read.cgi/news/1234567890", "hayabusa.2ch.net", "news",
       "1234567890"},
      {"https://Sample.2CH.net/test/read.cgi/news/1234567890/5-10", "sample.2ch.net", "news",
       "1234567890"},
      {"http://a.b.2ch.net/test/read.cgi/news4vip/1700000000/l50", "a.b.2ch.net", "news4vip",
       "1700000000"},
      {"http://2ch.net/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr},
      {"http://example.com/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr},
      {"http://evil2ch.net/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr},
      {"http://a.2ch.net.example.com/test/read.cgi/news/1/", nullptr, nullptr, nullptr},
      {"http://a.2ch.net/test/read.cgi/../etc/1234/", nullptr, nullptr, nullptr},
      {"http://a.2ch.net/test/read.cgi/news/12ab/", nullptr, nullptr, nullptr},
      {"http://a.2ch.net/test/read.cgi/news/", nullptr, nullptr, nullptr},
      {"http://a.2ch.net/news/subject.txt", nullptr, nullptr, nullptr},
      {"ftp://a.2ch.net/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr},
      {"../test/read.cgi/news/1234567890/5", nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::optional<ServiceThreadLink> link = serviceThreadLink(c.target);
    // A mismatch ends the whole test here, so the comparisons below run only with a link and
    // non-null expected strings.
    ASSERT_EQ(link.has_value(), c.host != nullptr);
    if (!link) continue;
    // The host comes back in lower case: "Sample.2CH.net" gives "sample.2ch.net".
    EXPECT_EQ(link->host, c.host);
    EXPECT_EQ(link->boardKey, c.board);
    // What follows the key is dropped: "1234567890/5-10" gives "1234567890".
    EXPECT_EQ(link->threadKey, c.thread);
  }
}

}  // namespace
