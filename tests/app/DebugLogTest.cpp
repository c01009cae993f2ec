#include "app/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "app/Settings.h"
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

// The log holds the reader's addresses and titles: it is the user's alone,
// and a link in its place is not followed to whatever file it names.
TEST(DebugLog, IsTheUsersAloneAndFollowsNoLink) {
  {
    WorkingDirectory wd;
    DebugLog log;
    log.Open();
    EXPECT_EQ(std::filesystem::status(wd.file("kestrune.log")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  WorkingDirectory wd;
  TempDir elsewhere;
  writeFileBytes(elsewhere.file("precious"), "mine\n");
  std::filesystem::create_symlink(elsewhere.file("precious"), wd.file("kestrune.log"));
  DebugLog log;
  log.Open();
  log.Write("planted");
  EXPECT_FALSE(log.isEnabled());
  EXPECT_EQ(readFileBytes(elsewhere.file("precious")), "mine\n");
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

// Each message becomes its UTF-8 bytes and CR LF, with nothing added or
// taken away, whatever line ends or bytes it holds.
TEST(DebugLog, EachWriteAppendsItsBytesAndCrLf) {
  struct Case {
    wxString message;
    std::string bytes;
  };
  const Case cases[] = {
      {"", "\r\n"},
      {"plain", "plain\r\n"},
      {wxString::FromUTF8("日本語のメッセージ"), "日本語のメッセージ\r\n"},
      {"cr lf\r\ninside", "cr lf\r\ninside\r\n"},
      {"ends in a line feed\n", "ends in a line feed\n\r\n"},
      {"bare\rcarriage return", "bare\rcarriage return\r\n"},
      {"tab\tand trailing space ", "tab\tand trailing space \r\n"},
  };
  WorkingDirectory wd;
  DebugLog log;
  log.Open();
  std::string expected = header;
  for (const Case& c : cases) {
    log.Write(c.message);
    expected += c.bytes;
    EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), expected) << c.message;
  }
}

// An existing log is never read or re-encoded: Shift_JIS bytes, a last line
// without its end and lone bytes stay as they were, and the new lines follow.
TEST(DebugLog, ExistingLogThatIsNotUtf8StaysByteForByte) {
  WorkingDirectory wd;
  const std::string old = "\x82\xa0\x82\xa2 shift_jis\r\n\xff\xfe lone bytes\nno end \x82";
  writeFileBytes(wd.file("kestrune.log"), old);
  DebugLog log;
  log.Open();
  log.Write("next");
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), old + header + "next\r\n");
}

std::string bytesOfLength(size_t length, char fill) { return std::string(length, fill); }

TEST(DebugLog, LogThatPassesItsSizeIsRenamedAndANewOneBegins) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("kestrune.log.1"), "an older rotated log");
  DebugLog log;
  log.Open();
  const std::string line = bytesOfLength(64 * 1024 - 2, 'x');
  std::string expectedOld = header;
  // Lines up to the limit stay in the log.
  while (expectedOld.size() + line.size() + 2 <= Settings::debugLogRotationBytes) {
    log.Write(wxString(line));
    expectedOld += line + "\r\n";
  }
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log.1")), "an older rotated log");
  // The line that passes the limit is the old log's last.
  log.Write(wxString(line));
  expectedOld += line + "\r\n";
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log.1")), expectedOld);
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), header);
  log.Write("after");
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), header + "after\r\n");
}

TEST(DebugLog, LogPastItsSizeAtStartIsRenamedBeforeTheHeader) {
  WorkingDirectory wd;
  const std::string old = bytesOfLength(Settings::debugLogRotationBytes + 1, 'o');
  writeFileBytes(wd.file("kestrune.log"), old);
  DebugLog log;
  log.Open();
  log.Write("first");
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log.1")), old);
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), header + "first\r\n");
}

// The log stays in the folder it was opened in.
TEST(DebugLog, WritesGoToTheFolderOfOpen) {
  WorkingDirectory wd;
  DebugLog log;
  log.Open();
  {
    WorkingDirectory elsewhere;
    log.Write("line");
    EXPECT_FALSE(fileExists(elsewhere.file("kestrune.log")));
  }
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), header + "line\r\n");
}

}  // namespace
