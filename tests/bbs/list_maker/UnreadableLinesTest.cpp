#include "bbs/list_maker/UnreadableLines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/DebugLog.h"
#include "support/RecordingUiRequests.h"
#include "support/TempDir.h"

namespace {

using BBS::ListMaker::UnreadableLines;
using Boxes = std::vector<std::pair<std::string, std::string>>;  // caption, text

Boxes shown(const RecordingUiRequests& ui) {
  Boxes boxes;
  for (const auto& m : ui.messages) boxes.emplace_back(m.caption, m.text);
  return boxes;
}

// Reads lines, each failing as many patterns as it says, and shows what is
// left for the reader after them, as the GUI does after the job.
void readLines(UnreadableLines& unreadable,
               const std::vector<std::pair<std::wstring, int>>& lines) {
  for (const auto& [line, failures] : lines) {
    for (int i = 0; i < failures; ++i) unreadable.failed(line, "cap");
    unreadable.endLine();
  }
  if (const std::optional<Problem> notShown = unreadable.finish()) uiRequests().show(*notShown);
}

TEST(UnreadableLines, ShowsFiveBoxesThenOneThatCountsTheLinesNotShown) {
  const struct {
    const char* what;
    std::vector<std::pair<std::wstring, int>> lines;
    Boxes boxes;
  } cases[] = {
      {"every line read", {{L"a", 0}, {L"b", 0}}, {}},
      {"five boxes and no more",
       {{L"a", 2}, {L"ok", 0}, {L"b", 2}, {L"c", 1}},
       {{"cap", "a"}, {"cap", "a"}, {"cap", "b"}, {"cap", "b"}, {"cap", "c"}}},
      // The third line's first box is the fifth: it was shown, and only the
      // lines after it are counted.
      {"lines past the fifth box",
       {{L"a", 2}, {L"b", 2}, {L"c", 2}, {L"ok", 0}, {L"d", 1}, {L"e", 2}},
       {{"cap", "a"},
        {"cap", "a"},
        {"cap", "b"},
        {"cap", "b"},
        {"cap", "c"},
        {"えらー", "ほかに 2 行を読めませんでした。。。"}}},
  };
  for (const auto& c : cases) {
    RecordingUiRequests ui;
    UnreadableLines unreadable("@Test::read1");
    readLines(unreadable, c.lines);
    EXPECT_EQ(shown(ui), c.boxes) << c.what;
  }
}

// The boxes of the lines stop the reading; the count of the rest waits for
// the end of the job instead.
TEST(UnreadableLines, TheCountOfTheLinesNotShownIsGivenBackNotShown) {
  RecordingUiRequests ui;
  UnreadableLines unreadable("@Test::read1");
  for (const wchar_t* line : {L"a", L"b", L"c", L"d", L"e", L"f", L"g"}) {
    unreadable.failed(line, "cap");
    unreadable.endLine();
  }
  EXPECT_EQ(ui.messages.size(), UnreadableLines::maxBoxes);
  const std::optional<Problem> notShown = unreadable.finish();
  ASSERT_TRUE(notShown.has_value());
  EXPECT_EQ(notShown->kind, Problem::Kind::message);
  EXPECT_EQ(notShown->caption, wxString::FromUTF8("えらー"));
  EXPECT_EQ(notShown->text, wxString::FromUTF8("ほかに 2 行を読めませんでした。。。"));
  EXPECT_EQ(ui.messages.size(), UnreadableLines::maxBoxes);
  // Told once.
  EXPECT_FALSE(unreadable.finish().has_value());
}

TEST(UnreadableLines, WritesEveryUnreadableLineToTheDebugLogWhenItIsOn) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  DebugLog log;
  log.Open();
  DebugLog::setApplicationLog(&log);
  {
    UnreadableLines unreadable("@Test::read7");
    readLines(unreadable, {{L"one", 2},
                           {L"fine", 0},
                           {L"two", 1},
                           {L"", 2},
                           {L"three", 1},
                           {L"four", 1},
                           {L"five", 2}});
  }
  DebugLog::setApplicationLog(nullptr);

  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")),
            std::string(DebugLog::header().utf8_str()) +
                "\r\n@Test::read7 : one\r\n@Test::read7 : two\r\n@Test::read7 : \r\n"
                "@Test::read7 : three\r\n@Test::read7 : four\r\n@Test::read7 : five\r\n");
}

// A file of many bad lines is written in several pieces; none is lost or
// doubled, and the lines keep their order and their ends.
TEST(UnreadableLines, ManyLinesReachTheLogInOrder) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  DebugLog log;
  log.Open();
  DebugLog::setApplicationLog(&log);
  std::string expected = std::string(DebugLog::header().utf8_str()) + "\r\n";
  {
    UnreadableLines unreadable("@Test::read9");
    std::vector<std::pair<std::wstring, int>> lines;
    for (int i = 0; i < 20000; ++i) {
      lines.emplace_back(L"bad line " + std::to_wstring(i), 1 + i % 2);
      expected += "@Test::read9 : bad line " + std::to_string(i) + "\r\n";
    }
    readLines(unreadable, lines);
  }
  DebugLog::setApplicationLog(nullptr);
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")), expected);
}

TEST(UnreadableLines, WritesNothingWhenTheLogIsOff) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  UnreadableLines unreadable("@Test::read1");
  readLines(unreadable, {{L"bad", 2}});
  EXPECT_FALSE(fileExists(wd.file("kestrune.log")));
}

}  // namespace
