#include "bbs/marks/History.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <string>

#include "app/Settings.h"
#include "support/TempDir.h"

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;
using BBS::Marks::History;
using BBS::Marks::ThreadMark;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

const BoardAddress news(BoardAddress::Scheme::http, "127.0.0.1", "news");

ThreadMark thread(int n, const BoardAddress& board = news) {
  return {ThreadAddress(board, wxString::Format("%d", 1700000000 + n)),
          wxString::FromUTF8("ニュース"), wxString::FromUTF8("スレ ") << n, 0};
}

std::vector<std::string> keys(const History& history) {
  std::vector<std::string> result;
  for (const ThreadMark& t : history.entries()) result.push_back(utf8(t.thread.threadKey()));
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
  EXPECT_EQ(first.thread, thread(1).thread);
  EXPECT_TRUE(again.takeProblems().empty());
}

// A thread read over HTTPS is reopened over HTTPS: the file keeps the
// scheme, in an attribute of its own that an older program passes over.
TEST_F(HistoryTest, KeepsTheSchemeOfEachThreadInAnAttributeOfItsOwn) {
  const BoardAddress secure = news.withScheme(BoardAddress::Scheme::https);
  {
    History history(path());
    history.add(thread(1, secure));
    history.add(thread(2));
  }
  const History again(path());
  ASSERT_EQ(again.entries().size(), 2u);
  EXPECT_EQ(again.entries()[0].thread, thread(2).thread);
  EXPECT_EQ(again.entries()[1].thread, thread(1, secure).thread);
  const std::string file = readFileBytes(dir.file(".history.xml"));
  EXPECT_NE(file.find("scheme=\"https\" host=\"127.0.0.1\" board=\"news\""), std::string::npos)
      << file;
  EXPECT_NE(file.find("key=\"1700000001\""), std::string::npos) << file;
}

// A file of the program before it kept the scheme has none: its threads are
// read over HTTP, as they were then. A scheme of another kind names nothing
// that can be read.
TEST_F(HistoryTest, AnEntryWithoutASchemeIsReadOverHttp) {
  writeFileBytes(dir.file(".history.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n"
                 "  <thread host=\"127.0.0.1\" board=\"news\" boardName=\"ニュース\" "
                 "key=\"1700000001\" title=\"スレ 1\" time=\"1700000100\"/>\n"
                 "  <thread scheme=\"ftp\" host=\"127.0.0.1\" board=\"news\" key=\"2\"/>\n"
                 "  <thread scheme=\"https\" host=\"127.0.0.1\" board=\"news\" key=\"3\"/>\n"
                 "</history>\n");
  History history(path());
  ASSERT_EQ(history.entries().size(), 2u);
  const ThreadMark& old = history.entries()[0];
  EXPECT_EQ(old.thread, thread(1).thread);
  EXPECT_FALSE(old.thread.board().secure());
  EXPECT_EQ(utf8(old.boardName), "ニュース");
  EXPECT_EQ(utf8(old.title), "スレ 1");
  EXPECT_EQ(old.time, 1700000100);
  EXPECT_TRUE(history.entries()[1].thread.board().secure());
  EXPECT_TRUE(history.takeProblems().empty());
}

// A board that moved takes its threads' entries along, kept across runs; an
// entry that then names a thread already listed goes.
TEST_F(HistoryTest, EntriesFollowABoardToItsNewAddress) {
  const BoardAddress moved(BoardAddress::Scheme::https, "127.0.0.2", "news");
  const BoardAddress other(BoardAddress::Scheme::http, "127.0.0.1", "other");
  History history(path());
  history.add(thread(1));
  history.add(thread(2, other));
  history.add(thread(1, moved));
  history.add(thread(3));
  int changes = 0;
  history.listeners().subscribe([&] { ++changes; });
  history.rekeyBoard(news, moved);
  EXPECT_EQ(changes, 1);
  const std::vector<ThreadAddress> expected = {thread(3, moved).thread, thread(1, moved).thread,
                                               thread(2, other).thread};
  const History reread(path());
  for (const History* h : std::initializer_list<const History*>{&history, &reread}) {
    ASSERT_EQ(h->entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(h->entries()[i].thread, expected[i]);
  }
  history.rekeyBoard(news, moved);  // nothing names it any more
  EXPECT_EQ(changes, 1);
}

TEST_F(HistoryTest, KeepsAtMostTwoHundredEntries) {
  History history(path());
  for (int n = 0; n < 205; ++n) history.add(thread(n));
  ASSERT_EQ(history.entries().size(), 200u);
  EXPECT_EQ(utf8(history.entries().front().thread.threadKey()), "1700000204");
  EXPECT_EQ(utf8(history.entries().back().thread.threadKey()), "1700000005");
  EXPECT_EQ(History(path()).entries().size(), 200u);
}

// A title takes whatever the dat's first line holds: control characters,
// which XML cannot hold, used to make the next start set the whole history
// aside, and a second time replace the copy set aside the first time.
TEST_F(HistoryTest, ControlCharactersInATitleCostNothing) {
  for (int run = 0; run < 2; ++run) {
    History history(path());
    ThreadMark odd = thread(run);
    odd.title = wxString::FromUTF8("a\x01" "b\x1f") + wxUniChar(0xFFFF) + "c";
    odd.boardName = wxString("\x0b") + "name";
    history.add(odd);
    EXPECT_TRUE(history.takeProblems().empty());
  }
  History again(path());
  EXPECT_TRUE(again.takeProblems().empty());
  ASSERT_EQ(keys(again), (std::vector<std::string>{"1700000001", "1700000000"}));
  EXPECT_EQ(utf8(again.entries()[0].title), "abc");
  EXPECT_EQ(utf8(again.entries()[0].boardName), "name");
  EXPECT_FALSE(fileExists(dir.file(".history.xml.broken")));
}

// Every start read the whole title back: what is stored is a title's length.
TEST_F(HistoryTest, LongTitlesAreStoredCut) {
  {
    History history(path());
    ThreadMark long_ = thread(1);
    long_.title = wxString(1500000, 'T');
    history.add(long_);
  }
  EXPECT_LT(readFileBytes(dir.file(".history.xml")).size(), 8u * 1024u);
  History again(path());
  ASSERT_EQ(again.entries().size(), 1u);
  EXPECT_EQ(again.entries()[0].title, wxString(Settings::maxStoredTextCharacters, 'T'));
}

// Larger than a history can be, or nested deeper than ours: set aside, told
// once, and never read into a tree.
TEST_F(HistoryTest, FileTooLargeOrTooDeepIsSetAside) {
  std::string deep = "<history>";
  for (int i = 0; i < 100000; ++i) deep += "<thread>";
  const std::string large = "<history>" + std::string(Settings::maxMarksFileBytes, ' ') + "</history>";
  for (const std::string& bytes : {deep, large}) {
    writeFileBytes(dir.file(".history.xml"), bytes);
    History history(path());
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(history.takeProblems().size(), 1u);
    EXPECT_EQ(readFileBytes(dir.file(".history.xml.broken")).size(), bytes.size());
  }
}

// A time that no clock could show is brought into range when read.
TEST_F(HistoryTest, TimesAreReadWithinRange) {
  writeFileBytes(dir.file(".history.xml"),
                 "<history><thread host=\"127.0.0.1\" board=\"news\" key=\"1700000001\" "
                 "time=\"9223372036854775807\"/><thread host=\"127.0.0.1\" board=\"news\" "
                 "key=\"1700000002\" time=\"-5\"/></history>");
  History history(path());
  ASSERT_EQ(history.entries().size(), 2u);
  EXPECT_EQ(history.entries()[0].time, Settings::maxStoredSeconds);
  EXPECT_EQ(history.entries()[1].time, 0);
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
