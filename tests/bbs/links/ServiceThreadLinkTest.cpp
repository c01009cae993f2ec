// Which link targets name a thread of the services.
#include "bbs/links/ServiceThreadLink.h"

#include <gtest/gtest.h>

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;
using BBS::Links::serviceThreadLink;

TEST(ServiceThreadLink, ReadsHostBoardAndThreadOfTheServicesReader) {
  const BoardAddress::Scheme http = BoardAddress::Scheme::http;
  const BoardAddress::Scheme https = BoardAddress::Scheme::https;
  const struct {
    const char* target;
    const char* host;  // null: no thread of the service
    const char* board;
    const char* thread;
    BoardAddress::Scheme scheme;
  } cases[] = {
      {"http://hayabusa.2ch.net/test/read.cgi/news/1234567890/", "hayabusa.2ch.net", "news",
       "1234567890", http},
      {"http://hayabusa.2ch.net/test/read.cgi/news/1234567890", "hayabusa.2ch.net", "news",
       "1234567890", http},
      {"https://Sample.2CH.net/test/read.cgi/news/1234567890/5-10", "sample.2ch.net", "news",
       "1234567890", https},
      {"http://a.b.2ch.net/test/read.cgi/news4vip/1700000000/l50", "a.b.2ch.net", "news4vip",
       "1700000000", http},
      {"http://2ch.net/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"http://example.com/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"http://evil2ch.net/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"http://a.2ch.net.example.com/test/read.cgi/news/1/", nullptr, nullptr, nullptr, http},
      {"http://a.2ch.net/test/read.cgi/../etc/1234/", nullptr, nullptr, nullptr, http},
      {"http://a.2ch.net/test/read.cgi/news/12ab/", nullptr, nullptr, nullptr, http},
      {"http://a.2ch.net/test/read.cgi/news/", nullptr, nullptr, nullptr, http},
      {"http://a.2ch.net/news/subject.txt", nullptr, nullptr, nullptr, http},
      {"ftp://a.2ch.net/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"../test/read.cgi/news/1234567890/5", nullptr, nullptr, nullptr, http},
      // Every domain of the services, today's first.
      {"https://egg.5ch.io/test/read.cgi/news/1234567890/", "egg.5ch.io", "news", "1234567890",
       https},
      {"https://egg.5ch.net/test/read.cgi/news/1234567890/l50", "egg.5ch.net", "news",
       "1234567890", https},
      {"https://mercury.bbspink.com/test/read.cgi/pinkqa/1700000000/", "mercury.bbspink.com",
       "pinkqa", "1700000000", https},
      {"http://sample1.kestrune.test/test/read.cgi/news/1700000000/", "sample1.kestrune.test",
       "news", "1700000000", http},
      {"https://5ch.io/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"https://evil5ch.io/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      // The smartphone reader names the server in its path: the thread is
      // read from that server, over HTTPS.
      {"https://itest.5ch.io/egg/test/read.cgi/news/1234567890/", "egg.5ch.io", "news",
       "1234567890", https},
      {"http://itest.5ch.net/mevius/test/read.cgi/poverty/1700000000/5", "mevius.5ch.net",
       "poverty", "1700000000", https},
      {"https://ITEST.5CH.IO/egg/test/read.cgi/news/1234567890", "egg.5ch.io", "news",
       "1234567890", https},
      {"https://itest.5ch.io/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"https://itest.5ch.io/a.b/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"https://itest.5ch.io//test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr, http},
      {"https://itest.5ch.io/egg/test/read.cgi/../1234567890/", nullptr, nullptr, nullptr, http},
      {"https://itest.example.com/egg/test/read.cgi/news/1234567890/", nullptr, nullptr, nullptr,
       http},
      // Through the jump page.
      {"https://jump.5ch.io/?https://egg.5ch.io/test/read.cgi/news/1234567890/", "egg.5ch.io",
       "news", "1234567890", https},
      {"https://jump.5ch.io/?https://itest.5ch.io/egg/test/read.cgi/news/1234567890/",
       "egg.5ch.io", "news", "1234567890", https},
      {"https://jump.5ch.io/?https://example.com/test/read.cgi/news/1234567890/", nullptr, nullptr,
       nullptr, http},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::optional<ThreadAddress> link = serviceThreadLink(c.target);
    ASSERT_EQ(link.has_value(), c.host != nullptr);
    if (!link) continue;
    EXPECT_EQ(*link, ThreadAddress(BoardAddress(c.scheme, c.host, c.board), c.thread));
  }
}

}  // namespace
