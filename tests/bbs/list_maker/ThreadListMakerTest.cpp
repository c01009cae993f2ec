#include "bbs/list_maker/ThreadListMaker.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "support/RecordingUiRequests.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

using BBS::ListMaker::ThreadInfo;
using BBS::ListMaker::ThreadListMaker;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// Each thread as "title|count", with the five columns nobody fills checked
// to be empty.
std::vector<std::string> rows(const std::vector<ThreadInfo>& threads) {
  std::vector<std::string> out;
  for (const ThreadInfo& t : threads) {
    EXPECT_TRUE(t.lastFetched.empty() && t.lastPost.empty() && t.newCount.empty() &&
                t.newTime.empty() && t.momentum.empty());
    out.push_back(utf8(t.title) + "|" + utf8(t.count));
  }
  return out;
}

const std::string subject =
    "1234567890.dat<>普通のスレ (12)\n"
    "1234567891.dat<>Part (2) のスレ (345)\r\n"
    "1234567892.dat<>括弧なし\n"
    "1234567893.dat<>(5)\n"
    "1234567894.dat<>件数が数字でない (abc)\n";

TEST(ThreadListMakerReadList, ParsesTitleAndCountOfEachLine) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"), toShiftJis(subject));
  // "括弧なし" has neither a title nor a count: no thread, no record.
  EXPECT_EQ(rows(ThreadListMaker().readList("subject.txt")),
            (std::vector<std::string>{"普通のスレ |12", "Part (2) のスレ |345", "|5",
                                      "件数が数字でない |"}));
  std::vector<std::string> keys;
  for (const ThreadInfo& t : ThreadListMaker().readList("subject.txt")) keys.push_back(utf8(t.key));
  EXPECT_EQ(keys,
            (std::vector<std::string>{"1234567890", "1234567891", "1234567893", "1234567894"}));
  writeFileBytes(wd.file("keyless.txt"), toShiftJis("<>鍵なし (3)\n"));
  EXPECT_TRUE(ThreadListMaker().readList("keyless.txt").at(0).key.empty());
  ui.messages.clear();
  ThreadListMaker().readList("subject.txt");
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& m : ui.messages) shown.emplace_back(m.caption, m.text);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"えらー", "1234567892.dat<>括弧なし"},
                       {"えらー", "1234567892.dat<>括弧なし"},
                       {"えらー", "1234567894.dat<>件数が数字でない (abc)"}}));
}

TEST(ThreadListMakerReadList, LinesThatAreNoThreadsGiveNoRecord) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"blank lines", "\n\n\r\n\r\r"},
      {"separators only", "<><><><>\n<>"},
      {"garbage", "garbage\n)(\n12345\n1.dat<>no count or paren\n"},
  };
  for (const auto& c : cases) {
    WorkingDirectory wd;
    RecordingUiRequests ui;
    writeFileBytes(wd.file("subject.txt"), "1.dat<>first (1)\n" + c.text + "\n2.dat<>last (2)\n");
    EXPECT_EQ(rows(ThreadListMaker().readList("subject.txt")),
              (std::vector<std::string>{"first |1", "last |2"}))
        << c.what;
  }
}

TEST(ThreadListMakerReadList, AListOfLineFeedsAsksForFiveBoxesAndOneThatCountsTheRest) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"), "1.dat<>only (1)\n" + std::string(100000, '\n'));

  ThreadListMaker maker;
  EXPECT_EQ(rows(maker.readList("subject.txt")), std::vector<std::string>{"only |1"});
  // What the reader is told after the job follows the boxes of the job.
  ui.show(maker.problems());
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& m : ui.messages) shown.emplace_back(m.caption, m.text);
  // Each blank line fails both patterns: two lines fill four boxes, the
  // third the fifth, and the remaining lines are counted.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"えらー", ""},
                       {"えらー", ""},
                       {"えらー", ""},
                       {"えらー", ""},
                       {"えらー", ""},
                       {"えらー", "ほかに 99997 行を読めませんでした。。。"}}));
}

TEST(ThreadListMakerReadList, LongLineOfManyParenthesesIsReadInOnePass) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  std::string hostile = "1.dat<>t ";
  for (int i = 0; i < 50000; ++i) hostile += "(1";
  writeFileBytes(wd.file("subject.txt"), hostile + "x) (7)\n" + hostile + "x)\n");
  EXPECT_EQ(rows(ThreadListMaker().readList("subject.txt"))[0], hostile.substr(7) + "x) |7");
  EXPECT_EQ(ui.messages.size(), 1u);  // the second line has no count
}

TEST(ThreadListMakerReadList, EmptyOrMissingFileGivesNoThreads) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"), "");
  EXPECT_TRUE(ThreadListMaker().readList("subject.txt").empty());
  EXPECT_TRUE(ThreadListMaker().readList("missing.txt").empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ThreadListMakerReadList, SecondReadOnOneMakerAppendsAgain) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"), toShiftJis("1.dat<>一 (1)\n2.dat<>二 (2)\n"));
  ThreadListMaker maker;
  EXPECT_EQ(rows(maker.readList("subject.txt")), (std::vector<std::string>{"一 |1", "二 |2"}));
  EXPECT_EQ(rows(maker.readList("subject.txt")),
            (std::vector<std::string>{"一 |1", "二 |2", "一 |1", "二 |2"}));
}

TEST(ThreadListMakerFindThreadKey, FindsTheKeyOfTheThreadWithTheTitle) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"), toShiftJis("100.dat<>雑談スレ Part2 (10)\n"
                                                    "200.dat<>雑談スレ (20)\n"
                                                    "300.dat<>Part (2) のスレ (30)\n"
                                                    "鍵なし (3)\n"));
  const struct {
    std::string title, key;
  } cases[] = {
      {"雑談スレ ", "200"},  // exact, though an earlier, longer title contains it
      {"雑談スレ Part2 ", "100"},
      {"Part (2) のスレ ", "300"},
      {"スレ", "100"},  // no exact title: the first line containing it
      {"無いスレ ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(ThreadListMaker().findThreadKey("subject.txt", wxString::FromUTF8(c.title))),
              c.key)
        << c.title;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ThreadListMakerFindThreadKey, ExactTitleFarBehindALineContainingIt) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  std::string lines = "100.dat<>long title X (1)\n";
  // Several read blocks of other threads in between.
  for (int i = 0; i < 5000; ++i) lines += std::to_string(1000 + i) + ".dat<>filler thread (5)\n";
  writeFileBytes(wd.file("subject.txt"), lines + "200.dat<>title X (2)\n");
  EXPECT_EQ(utf8(ThreadListMaker().findThreadKey("subject.txt", "title X ")), "200");
}

TEST(ThreadListMakerFindThreadKey, EmptyTitleTakesTheFirstLineWithoutATitle) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"), "100.dat<>a (1)\n200.dat<>(2)\n");
  EXPECT_EQ(utf8(ThreadListMaker().findThreadKey("subject.txt", "")), "200");
  writeFileBytes(wd.file("subject.txt"), "100.dat<>a (1)\n200.dat<>b (2)\n");
  EXPECT_EQ(utf8(ThreadListMaker().findThreadKey("subject.txt", "")), "100");
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ThreadListMakerFindThreadKey, LineWithoutKeyIsShownAndGivesNoKey) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("subject.txt"),
                 toShiftJis("100.dat<>別のスレ (1)\n鍵なし<>鍵のないスレ (3)\n"));
  EXPECT_EQ(
      utf8(ThreadListMaker().findThreadKey("subject.txt", wxString::FromUTF8("鍵のないスレ "))),
      "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "えらー！");
  EXPECT_EQ(ui.messages[0].text, "鍵なし<>鍵のないスレ (3)");
  EXPECT_EQ(utf8(ThreadListMaker().findThreadKey("missing.txt", "x")), "");
}

}  // namespace
