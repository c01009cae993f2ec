#include "bbs/marks/History.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <string>

#include "support/TempDir.h"

namespace {

using BBS::Marks::History;
using BBS::Marks::ThreadMark;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

ThreadMark thread(int n) {
  return {"127.0.0.1",
          "news",
          wxString::FromUTF8("ニュース"),
          wxString::Format("%d", 1700000000 + n),
          wxString::FromUTF8("スレ ") << n,
          0};
}

std::vector<std::string> keys(const History& history) {
  std::vector<std::string> result;
  for (const ThreadMark& t : history.entries()) result.push_back(utf8(t.threadKey));
  return result;
}

class HistoryTest : public testing::Test {
 protected:
  wxString path() const { return wxString::FromUTF8(dir.file(".history.xml")); }
  TempDir dir;
};

TEST_F(HistoryTest, KeepsOneEntryPerThreadMostRecentFirstAcrossRuns) {
  {
    History history(path());
    int changes = 0;
    history.listeners().subscribe([&] { ++changes; });
    history.add(thread(1));
    history.add(thread(2));
    history.add(thread(1));  // opened again: first, once
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(keys(history), (std::vector<std::string>{"1700000001", "1700000002"}));
    EXPECT_GT(history.entries()[0].time, 0);
    EXPECT_TRUE(history.takeProblems().empty());
  }
  History again(path());
  ASSERT_EQ(keys(again), (std::vector<std::string>{"1700000001", "1700000002"}));
  const ThreadMark& first = again.entries()[0];
  EXPECT_EQ(utf8(first.boardName), "ニュース");
  EXPECT_EQ(utf8(first.title), "スレ 1");
  EXPECT_EQ(utf8(first.host), "127.0.0.1");
  EXPECT_EQ(utf8(first.boardKey), "news");
  EXPECT_TRUE(again.takeProblems().empty());
}

TEST_F(HistoryTest, KeepsAtMostTwoHundredEntries) {
  History history(path());
  for (int n = 0; n < 205; ++n) history.add(thread(n));
  ASSERT_EQ(history.entries().size(), 200u);
  EXPECT_EQ(utf8(history.entries().front().threadKey), "1700000204");
  EXPECT_EQ(utf8(history.entries().back().threadKey), "1700000005");
  EXPECT_EQ(History(path()).entries().size(), 200u);
}

TEST_F(HistoryTest, ABrokenFileIsSetAsideAndReportedOnce) {
  writeFileBytes(dir.file(".history.xml"), "<history><thread host=");
  History history(path());
  EXPECT_TRUE(history.entries().empty());
  const Problems problems = history.takeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(utf8(problems[0].text).find(".history.xml.broken"), std::string::npos);
  EXPECT_EQ(utf8(problems[0].caption), "えらー");
  EXPECT_EQ(readFileBytes(dir.file(".history.xml.broken")), "<history><thread host=");
  history.add(thread(1));
  EXPECT_EQ(History(path()).entries().size(), 1u);
  EXPECT_TRUE(history.takeProblems().empty());
}

TEST_F(HistoryTest, EntriesThatCouldNameAPathOutsideTheLogAreLeftOut) {
  writeFileBytes(dir.file(".history.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><history>"
                 "<thread host=\"127.0.0.1\" board=\"..\" key=\"1\" title=\"a\"/>"
                 "<thread host=\"127.0.0.1\" board=\"news\" key=\"../1\" title=\"b\"/>"
                 "<thread host=\"a b\" board=\"news\" key=\"1\" title=\"c\"/>"
                 "<thread host=\"127.0.0.1\" board=\"news\" key=\"2\" title=\"d\"/>"
                 "</history>");
  History history(path());
  ASSERT_EQ(history.entries().size(), 1u);
  EXPECT_EQ(utf8(history.entries()[0].title), "d");
  EXPECT_TRUE(history.takeProblems().empty());
}

TEST_F(HistoryTest, AFileThatCannotBeWrittenIsReportedOnce) {
  wxMkdir(path());  // the name is taken by a folder
  History history(path());
  history.add(thread(1));
  const Problems problems = history.takeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(utf8(problems[0].text).find(".history.xml"), std::string::npos);
  history.add(thread(2));
  EXPECT_EQ(history.entries().size(), 2u);
  EXPECT_TRUE(history.takeProblems().empty());
}

}  // namespace
