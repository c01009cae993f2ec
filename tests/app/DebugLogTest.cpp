#include "app/DebugLog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

const std::string header =
    "--- it is debug log... ---\n--- meta info ---\nversion    : 1.00RC3\n"
    "build date : Jul 15 2010\n--- end of meta info ---\n\r\n";

TEST(DebugLog, FirstRunCreatesTheFileWithTheHeader) {
  WorkingDirectory wd;
  DebugLog log;
  log.Open();
  EXPECT_TRUE(log.isEnabled());
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), header);
}

TEST(DebugLog, SecondRunKeepsTheFirstAndAddsItsHeader) {
  WorkingDirectory wd;
  {
    DebugLog first;
    first.Open();
    first.Write(wxString::FromUTF8("@BoardlistMaker::makeList113 : \"2ch.brd\"が不正です。。。"));
  }
  DebugLog second;
  second.Open();
  second.Write("next");
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")),
            header + "@BoardlistMaker::makeList113 : \"2ch.brd\"が不正です。。。\r\n" + header +
                "next\r\n");
}

TEST(DebugLog, EmbeddedLineBreakIsWrittenAsIs) {
  WorkingDirectory wd;
  DebugLog log;
  log.Open();
  log.Write("one\ntwo");
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), header + "one\ntwo\r\n");
}

TEST(DebugLog, OffTouchesNoFile) {
  WorkingDirectory wd;
  DebugLog log;
  log.Write("dropped");
  EXPECT_FALSE(log.isEnabled());
  EXPECT_FALSE(fileExists(wd.file("kestrune.log")));
}

TEST(DebugLog, UnreadableNameLeavesTheLogOff) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("kestrune.log/inner"), "x");  // a folder takes the name
  DebugLog log;
  log.Open();
  log.Write("dropped");
  EXPECT_FALSE(log.isEnabled());
}

TEST(DebugLog, ConcurrentWritesKeepEveryLine) {
  WorkingDirectory wd;
  DebugLog log;
  log.Open();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&log, t] {
      for (int i = 0; i < 25; ++i) log.Write(wxString::Format("writer %d line %d", t, i));
    });
  }
  for (auto& w : writers) w.join();
  const std::string bytes = readFileBytes(wd.file("kestrune.log"));
  size_t lines = 0;
  for (size_t pos = 0; (pos = bytes.find("\r\n", pos)) != std::string::npos; pos += 2) ++lines;
  EXPECT_EQ(lines, 1u + 100u);
  EXPECT_NE(bytes.find("writer 3 line 24\r\n"), std::string::npos);
}

}  // namespace
