#include "bbs/list_maker/ThreadLineCounter.h"

#include <gtest/gtest.h>

#include <string>

#include "bbs/list_maker/ThreadListMaker.h"
#include "support/RecordingUiRequests.h"
#include "support/TempDir.h"

namespace {

using BBS::ListMaker::countThreadLines;
using BBS::ListMaker::ThreadListMaker;

// The size of the blocks the counter reads.
constexpr std::size_t block = 64 * 1024;

TEST(ThreadLineCounter, CountsTheLinesThatGiveARecordAndNoOthers) {
  const std::string filler(block - 1, 'a');  // ends just before the first block's end
  const struct {
    const char* what;
    std::string bytes;
    std::size_t threads;
  } cases[] = {
      {"threads of every line end", "1.dat<>a (1)\n2.dat<>b (2)\r\n3.dat<>c (3)\r4.dat<>d (4)", 4},
      {"a title alone, a count alone", "1.dat<>no count (\n(5)\n", 2},
      {"no title and no count", "\n\r\n\r<><>\ngarbage\n)(\n(abc)\n(<>\n1.dat<>none\n()\n(12\n", 0},
      {"the count's digits must be closed", "x (12x)\nx (12\n", 0},
      {"empty file", "", 0},
      {"CR LF split across blocks", filler + "\r\n<>(\r\n", 1},
      {"CR ending the first block", filler + "\r<>(\r", 1},
      {"a separator split across blocks", filler.substr(1) + "<>(\n", 1},
      {"a count split across blocks", filler.substr(2) + "(12)\n", 1},
      {"a line longer than a block",
       "<>" + std::string(3 * block, 't') + " (7)\n" + std::string(3 * block, '\n'), 1},
      {"many CR lines across a block's end",
       [] {
         std::string lines;
         for (int i = 0; i < 40000; ++i) lines += i % 2 == 0 ? "<>(\r" : "x\r";
         return lines;
       }(),
       20000},
  };
  for (const auto& c : cases) {
    WorkingDirectory wd;
    RecordingUiRequests ui;
    writeFileBytes(wd.file("subject.txt"), c.bytes);
    EXPECT_EQ(countThreadLines("subject.txt"), c.threads) << c.what;
    EXPECT_EQ(ThreadListMaker().readList("subject.txt").size(), c.threads) << c.what;
  }
}

TEST(ThreadLineCounter, MissingFileHasNone) {
  WorkingDirectory wd;
  EXPECT_EQ(countThreadLines("missing.txt"), 0u);
}

}  // namespace
