/*
 * Exercises SearchIndex end to end: dat files and thread lists are written as Shift_JIS into a
 * temporary log folder, the index is told to read them, and queries check what is found.
 * SearchIndexTest holds the folder, an open index and the helpers; SearchIndexQueryTest adds two
 * indexed threads made to be searched. Writing a file does not index it, so a test writes first
 * and then calls updateThread(), indexThread() or indexThreadList(). The last tests break the
 * database, limit its size or feed it huge files.
 */
#include "bbs/search/SearchIndex.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bbs/LogFolder.h"
#include "bbs/coe/MessageFilter.h"
#include "bbs/search/SearchQuery.h"
#include "sqlite/SQLiteException.h"
#include "support/ShiftJisText.h"
#include "support/SqlRows.h"
#include "support/TempDir.h"

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;
using BBS::Search::IndexOutcome;
using BBS::Search::SearchIndex;
using BBS::Search::SearchPage;
using BBS::Search::SearchRequest;
using BBS::Search::SearchScope;
using Status = IndexOutcome::Status;

const std::string defaultDate = u8"2024/01/02(火) 03:04:05.67 ID:AbCd1234";

// One line of a dat file, in UTF-8; the first line of a thread carries its
// title.
std::string message(const std::string& body, const std::string& title = "",
                    const std::string& name = u8"名無しさん", const std::string& date = defaultDate) {
  // The fields stand in the order name, mail, date, body and title. A message after the first
  // leaves the title empty but still has the separator before it.
  return name + "<>sage<>" + date + "<> " + body + " <>" + title;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  writeFileBytes(path, bytes);
}

class SearchIndexTest : public testing::Test {
 protected:
  const BoardAddress news{BoardAddress::Scheme::https, "hayabusa.example", "news"};
  const BoardAddress live{BoardAddress::Scheme::http, "mi.example", "live"};

  ThreadAddress thread(const BoardAddress& board, const char* key) { return ThreadAddress(board, key); }

  std::string pathOf(const ThreadAddress& thread) {
    return std::string(folder.datPath(thread.board().boardKey(), thread.threadKey()).utf8_str());
  }

  // Ends every line with a line break, which is what makes the last message count as complete. A
  // test of an unfinished line has to write the bytes itself.
  void writeDat(const ThreadAddress& thread, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += toShiftJis(line) + "\n";
    writeFile(pathOf(thread), bytes);
  }

  void writeSubject(const BoardAddress& board, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += toShiftJis(line) + "\n";
    writeFile(std::string(folder.subjectPath(board.boardKey()).utf8_str()), bytes);
  }

  // Asks for the largest page unless told otherwise, so that paging does not shorten the small
  // results the tests compare.
  SearchPage search(const std::string& text, SearchScope scope = SearchScope::allBoards(),
                    std::size_t pageSize = SearchRequest::maxPageSize) {
    SearchRequest request;
    request.text = wxString::FromUTF8(text);
    request.scope = std::move(scope);
    request.pageSize = pageSize;
    return index->search(request);
  }

  // Each message hit as "board/key/number".
  static std::vector<std::string> hits(const SearchPage& page) {
    std::vector<std::string> all;
    for (const auto& hit : page.messages) {
      all.push_back(std::string((hit.thread.board().boardKey() + "/" + hit.thread.threadKey() + "/" +
                                 std::to_string(hit.message)).utf8_str()));
    }
    return all;
  }
  // Demands an answer drawn from the messages, so it suits only queries with a word long enough
  // for that. The test of one-character queries calls search() and looks at the page itself.
  std::vector<std::string> found(const std::string& text,
                                 SearchScope scope = SearchScope::allBoards()) {
    const SearchPage page = search(text, std::move(scope));
    EXPECT_EQ(page.status, SearchPage::Status::answered) << text;
    EXPECT_FALSE(page.titlesOnly) << text;
    return hits(page);
  }

  TempDir directory;
  const BBS::LogFolder folder{wxString::FromUTF8(directory.path().c_str())};
  // Declared last because it is built from folder, and so that it is destroyed first, before the
  // temporary directory object goes.
  std::unique_ptr<SearchIndex> index = std::make_unique<SearchIndex>(folder);
};

// --- keeping the index current ---

TEST_F(SearchIndexTest, ANewIndexIsMadeBesideTheBoardsAndOpenedAgainLater) {
  EXPECT_EQ(index->opening(), SearchIndex::Opening::created);
  EXPECT_TRUE(fileExists(directory.file("Log/search.db")));
  // Destroying the index lets go of the database; the next one finds the file in place and reports
  // existing instead of created.
  index.reset();
  index = std::make_unique<SearchIndex>(folder);
  EXPECT_EQ(index->opening(), SearchIndex::Opening::existing);
}

TEST_F(SearchIndexTest, EachDownloadIsIndexedAsItLeftTheFile) {
  const ThreadAddress t = thread(news, "1700000000");
  const std::string first = message(u8"最初の書き込み", u8"果物のスレ");
  // The steps share one thread and build on each other, so their order matters. The anew flag
  // tells that the thread was indexed again from its first message: growing from 3 to 5 lines adds
  // just 2, while changing message 2 sets aside the 5 entries held and adds all 6 lines.
  const struct {
    const char* download;
    std::vector<std::string> lines;
    Status status;
    bool anew;
    std::size_t added;
    std::size_t messages;
    const char* word;
    std::vector<std::string> found;
  } steps[] = {
      {"new", {first, message(u8"りんごが好き"), message(u8"バナナ")}, Status::indexed, false, 3, 3,
       u8"りんご", {"news/1700000000/2"}},
      {"grown",
       {first, message(u8"りんごが好き"), message(u8"バナナ"), message(u8"ぶどう"),
        message(u8"みかんの季節")},
       Status::indexed, false, 2, 5, u8"みかん", {"news/1700000000/5"}},
      {"the same again",
       {first, message(u8"りんごが好き"), message(u8"バナナ"), message(u8"ぶどう"),
        message(u8"みかんの季節")},
       Status::unchanged, false, 0, 5, u8"りんご", {"news/1700000000/2"}},
      // The service rewrote a message: what it said is found no more.
      {"rewritten",
       {first, message(u8"あぼーん"), message(u8"バナナ"), message(u8"ぶどう"),
        message(u8"みかんの季節"), message(u8"メロン")},
       Status::indexed, true, 6, 6, u8"りんご", {}},
      {"replaced by a shorter one", {first, message(u8"メロンパン")}, Status::indexed, true, 2, 2,
       u8"メロン", {"news/1700000000/2"}},
  };
  for (const auto& step : steps) {
    writeDat(t, step.lines);
    const IndexOutcome outcome = index->updateThread(t);
    EXPECT_EQ(outcome.status, step.status) << step.download;
    EXPECT_EQ(outcome.anew, step.anew) << step.download;
    EXPECT_EQ(outcome.messagesAdded, step.added) << step.download;
    ASSERT_TRUE(index->indexedThread(t)) << step.download;
    EXPECT_EQ(index->indexedThread(t)->messages, step.messages) << step.download;
    EXPECT_EQ(index->indexedThread(t)->title, wxString::FromUTF8(u8"果物のスレ"));
    EXPECT_EQ(found(step.word), step.found) << step.download;
  }
  // The entries of the rewritten and replaced copies are kept, found by no
  // search, until the index is made anew.
  EXPECT_EQ(index->stats().staleMessages, 5u + 6u);
  EXPECT_EQ(index->stats().messages, 2u);
}

TEST_F(SearchIndexTest, IndexingFromAMessageAddsItAndAnythingMissedBeforeIt) {
  const ThreadAddress t = thread(news, "1700000000");
  std::vector<std::string> lines = {message(u8"一番目", u8"題"), message(u8"二番目"),
                                    message(u8"三番目")};
  writeDat(t, lines);
  // The second argument is the number of the first message to index, counted from 1.
  EXPECT_EQ(index->indexThread(t, 1).messagesAdded, 3u);
  lines.push_back(message(u8"四番目です"));
  lines.push_back(message(u8"五番目です"));
  writeDat(t, lines);
  const IndexOutcome appended = index->indexThread(t, 4);
  EXPECT_EQ(appended.messagesAdded, 2u);
  EXPECT_FALSE(appended.anew);
  EXPECT_EQ(found(u8"番目です"), (std::vector<std::string>{"news/1700000000/5", "news/1700000000/4"}));

  // A download that says it brought the seventh on, when the sixth was
  // never indexed: the sixth is indexed too.
  lines.push_back(message(u8"六番目だよ"));
  lines.push_back(message(u8"七番目だよ"));
  writeDat(t, lines);
  // Five messages are held and the call names 7. The index goes by what it holds and starts at 6,
  // so two are added.
  EXPECT_EQ(index->indexThread(t, 7).messagesAdded, 2u);
  EXPECT_EQ(found(u8"番目だよ"), (std::vector<std::string>{"news/1700000000/7", "news/1700000000/6"}));
  // For a thread already held, 1 means starting over, so the outcome is anew while the count stays
  // at seven.
  EXPECT_TRUE(index->indexThread(t, 1).anew);
  EXPECT_EQ(index->indexedThread(t)->messages, 7u);
}

TEST_F(SearchIndexTest, AThreadWithoutAStoredFileOrWithABadAddressIsNotIndexed) {
  EXPECT_EQ(index->updateThread(thread(news, "1700000000")).status, Status::unreadable);
  // The bad addresses have no stored file either. Getting refused instead of unreadable shows that
  // a bad key or host is turned away for the address itself.
  EXPECT_EQ(index->updateThread(thread(news, "../1")).status, Status::refused);
  EXPECT_EQ(index->updateThread(ThreadAddress(BoardAddress(BoardAddress::Scheme::http, "a/b", "news"),
                                              "1700000000"))
                .status,
            Status::refused);
  EXPECT_EQ(index->stats().threads, 0u);
}

TEST_F(SearchIndexTest, ALastLineStillBeingWrittenIsIndexedAgainOnceComplete) {
  const ThreadAddress t = thread(news, "1700000000");
  const std::string first = toShiftJis(message(u8"はじめまして", u8"題")) + "\n";
  writeFile(pathOf(t), first + toShiftJis(message(u8"途中までの書き")));
  EXPECT_EQ(index->updateThread(t).messagesAdded, 2u);
  EXPECT_EQ(index->indexedThread(t)->messages, 1u);  // the second may yet grow
  writeFile(pathOf(t), first + toShiftJis(message(u8"途中までの書き込みでした")) + "\n");
  EXPECT_EQ(index->updateThread(t).messagesAdded, 1u);
  EXPECT_EQ(found(u8"込みでした"), std::vector<std::string>{"news/1700000000/2"});
  EXPECT_EQ(index->indexedThread(t)->messages, 2u);
}

TEST_F(SearchIndexTest, RemovedThreadsAreFoundNoMore) {
  const ThreadAddress t = thread(news, "1700000000");
  writeDat(t, {message(u8"消えるスレ", u8"題")});
  index->updateThread(t);
  EXPECT_EQ(found(u8"消えるスレ").size(), 1u);
  const ThreadAddress kept = thread(news, "1700000001");
  writeDat(kept, {message(u8"残るスレ", u8"題")});
  index->updateThread(kept);
  index->removeThread(t);
  EXPECT_TRUE(found(u8"消えるスレ").empty());
  index->optimize();  // merging the index's pieces keeps what they hold
  EXPECT_TRUE(found(u8"消えるスレ").empty());
  EXPECT_EQ(found(u8"残るスレ"), std::vector<std::string>{"news/1700000001/1"});
  EXPECT_FALSE(index->indexedThread(t));
  // Removal hides the entry and counts it as stale; optimize() has not cleared it away.
  EXPECT_EQ(index->stats().staleMessages, 1u);
}

TEST_F(SearchIndexTest, PendingThreadsAreThoseStoredAsTheIndexDoesNotHoldThemOldestFirst) {
  const ThreadAddress indexed = thread(news, "1600000000");
  const ThreadAddress grown = thread(news, "1500000000");
  const ThreadAddress fresh = thread(live, "1700000000");
  const ThreadAddress older = thread(live, "1400000000");
  const ThreadAddress missing = thread(live, "1300000000");
  for (const ThreadAddress& t : {indexed, grown, fresh, older}) writeDat(t, {message(u8"本文", u8"題")});
  index->updateThread(indexed);
  index->updateThread(grown);
  // The file gains a second message after it was indexed with one, so the stored thread and the
  // indexed one no longer agree.
  writeDat(grown, {message(u8"本文", u8"題"), message(u8"続き")});
  const auto pending = index->pendingThreads({indexed, grown, fresh, older, missing});
  std::vector<std::string> keys;
  // The "+" shows p.known, which is set for a thread the index already holds in an earlier state
  // and not for one it has never seen.
  for (const auto& p : pending) keys.push_back(std::string(p.thread.threadKey().utf8_str()) + (p.known ? "+" : ""));
  // The thread named indexed is left out because its file is unchanged, and missing because it has
  // no file.
  EXPECT_EQ(keys, (std::vector<std::string>{"1400000000", "1500000000+", "1700000000"}));
  for (const auto& p : pending) index->updateThread(p.thread);
  EXPECT_TRUE(index->pendingThreads({indexed, grown, fresh, older, missing}).empty());
}

TEST_F(SearchIndexTest, ABatchKeepsAllItsThreadsOrNone) {
  const ThreadAddress a = thread(news, "1700000001");
  const ThreadAddress b = thread(news, "1700000002");
  writeDat(a, {message(u8"一括その一", u8"題")});
  writeDat(b, {message(u8"一括その二", u8"題")});
  {
    // The inner block bounds the life of the batch. Both updates must fall inside it, and commit()
    // must come before the closing brace, because the destructor undoes what was not committed.
    SearchIndex::Batch batch(*index);
    index->updateThread(a);
    index->updateThread(b);
    // Dropped without commit: nothing was kept.
  }
  EXPECT_TRUE(found(u8"一括その").empty());
  EXPECT_EQ(index->pendingThreads({a, b}).size(), 2u);
  {
    SearchIndex::Batch batch(*index);
    index->updateThread(a);
    index->updateThread(b);
    batch.commit();
  }
  EXPECT_EQ(found(u8"一括その").size(), 2u);
}

// --- what a query finds ---

class SearchIndexQueryTest : public SearchIndexTest {
 protected:
  // The message numbers in the expected results are positions in these lists, so a new line
  // belongs at the end. Indexing cats before dogs makes news the board seen first, which decides
  // the order of threads with equal keys in the paging test.
  void SetUp() override {
    writeDat(cats, {
        message(u8"猫が好きな人のスレです", u8"猫について語るスレ Part3"),
        message(u8"うちの白い猫は Kestrune が好き <br> 二行目", "", u8"名無しさん</b>◆TripKey<b>"),
        message(u8"黒い 猫もいいよ &gt;&gt;2 &amp; ｶﾞｲﾄﾞ"),
        message(u8"&lt;script&gt;alert(1)&lt;/script&gt; は文字のまま", "", u8"名無しさん",
                u8"2024/01/03(水) 10:00:00.00 ID:XyZw9876"),
        message(u8"<a href=\"../test/read.cgi/news/1700000000/2\" target=\"_blank\">&gt;&gt;2</a> "
                u8"ＫＥＳＴＲＵＮＥ最高"),
    });
    writeDat(dogs, {message(u8"犬のスレ、猫は禁止", u8"犬と猫のスレ"), message(u8"柴犬 kestrune")});
    index->updateThread(cats);
    index->updateThread(dogs);
  }

  // This key is larger than that of dogs, so hits in cats are listed ahead of hits in dogs.
  const ThreadAddress cats = thread(news, "1700000000");
  const ThreadAddress dogs = thread(live, "1600000000");
};

TEST_F(SearchIndexQueryTest, AMessageIsFoundByAnyPartOfItsNameDateOrText) {
  // Hits are expected with the newest thread first and, inside a thread, the highest message
  // number first. For example, kestrune is in messages 5 and 2 of cats and 2 of dogs, whatever its
  // width or case. Inside quotes a space counts: message 2 has 猫は without one, so the phrase "猫 は"
  // finds nothing.
  const struct {
    const char* query;
    std::vector<std::string> found;
  } cases[] = {
      {u8"白い猫", {"news/1700000000/2"}},
      {u8"kestrune", {"news/1700000000/5", "news/1700000000/2", "live/1600000000/2"}},
      {u8"KESTRUNE 最高", {"news/1700000000/5"}},                // full width, words anywhere
      {u8"ガイド", {"news/1700000000/3"}},                         // half-width kana
      {u8"TripKey", {"news/1700000000/2"}},                         // the name
      {u8"ID:XyZw", {"news/1700000000/4"}},                         // the date with ID
      {u8"2024/01/03", {"news/1700000000/4"}},
      {u8"<script>", {"news/1700000000/4"}},                        // references as characters
      {u8">>2", {"news/1700000000/5", "news/1700000000/3"}},      // an anchor's text
      {u8"が好き 猫", {"news/1700000000/2", "news/1700000000/1"}},  // every word, any order
      {u8"kestrune 柴", {"live/1600000000/2"}},                      // a short word beside
      {u8"\"白い猫\" Kestrune", {"news/1700000000/2"}},
      {u8"\"猫 は\"", {}},                                          // a phrase as written
      {u8"\"黒い 猫\"", {"news/1700000000/3"}},
      {u8"好き 二行目", {"news/1700000000/2"}},                  // across a line break
      {u8"read.cgi", {}},                                           // markup is no text
      {u8"target", {}},
      {u8"sage", {}},                                               // the mail field is not searched
      {u8"さん2024", {}},                                            // nor across fields
      {u8"存在しない語", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.query), c.found) << c.query;
}

TEST_F(SearchIndexQueryTest, ResultsCarryTheThreadTitleDateAndAMarkedEscapedSnippet) {
  const SearchPage script = search(u8"script");
  ASSERT_EQ(script.messages.size(), 1u);
  const auto& hit = script.messages[0];
  EXPECT_EQ(hit.thread, cats);
  EXPECT_EQ(hit.threadTitle, wxString::FromUTF8(u8"猫について語るスレ Part3"));
  EXPECT_EQ(hit.message, 4u);
  EXPECT_EQ(hit.date, wxString::FromUTF8(u8"2024/01/03(水) 10:00:00.00 ID:XyZw9876"));
  // The message's own angle brackets come out escaped, and the only real tags are the bold marks,
  // one pair for each of the two matches.
  EXPECT_EQ(hit.snippet.html(),
            wxString::FromUTF8(u8"&lt;<b>script</b>&gt;alert(1)&lt;/<b>script</b>&gt; は文字のまま"));
  EXPECT_EQ(script.terms, std::vector<std::wstring>{L"script"});
  // A match in the name shows the name.
  EXPECT_EQ(search(u8"TripKey").messages.at(0).snippet.text(), L"名無しさん◆TripKey");
}

TEST_F(SearchIndexQueryTest, QueryLanguageAndOddInputAreAnsweredNeverFailed) {
  // A space at every seventh place gives more than 1,400 words of at most six characters, while
  // the second string is one word of 10,000. One tries the number of words, the other the length
  // of a single word.
  std::string tenThousand;
  for (int i = 0; i < 10000; ++i) tenThousand += i % 7 == 0 ? " " : u8"猫";
  std::string tenThousandOneWord;
  for (int i = 0; i < 10000; ++i) tenThousandOneWord += u8"猫";
  for (const std::string& text :
       {std::string("\""), std::string("\"\"\""), std::string(u8"\"白い猫"), std::string("*"),
        std::string(u8"猫*"), std::string("NEAR(a b)"), std::string(u8"猫 OR 犬"),
        std::string(u8"猫 AND NOT 犬"), std::string("a\"b\"c\"d"), std::string("'; DROP TABLE Thread; --"),
        std::string("^kestrune"), std::string("kes* -rune"), std::string("{text}: kestrune"),
        tenThousand, tenThousandOneWord}) {
    SearchPage page;
    // This is the contract for odd input: search() does not throw, and if it refuses a query it
    // gives a notice to show.
    ASSERT_NO_THROW(page = search(text)) << text;
    EXPECT_NE(page.status, SearchPage::Status::cancelled) << text;
    if (page.status == SearchPage::Status::refused) {
      EXPECT_FALSE(page.notice.empty()) << text;
    }
  }
  // A quote that is never closed still starts a phrase, which here runs to the end of the text.
  EXPECT_EQ(found(u8"\"白い猫"), std::vector<std::string>{"news/1700000000/2"});
  // OR is one more word to find, not an operator. No message holds it together with kestrune, so
  // the result is empty instead of three hits.
  EXPECT_EQ(found("kestrune OR"), std::vector<std::string>{});
  EXPECT_TRUE(found(tenThousandOneWord).empty());
  // Characters no encoding holds are text to find like any other.
  SearchRequest lone;
  // Unpaired surrogates have no valid UTF-8 form, so this query tests the conversion as well as
  // the search.
  lone.text = wxString(L"\xD800\xD800\xD800");
  EXPECT_EQ(index->search(lone).status, SearchPage::Status::answered);
  EXPECT_EQ(search("  ").status, SearchPage::Status::refused);
  EXPECT_EQ(index->stats().threads, 2u);  // nothing was dropped
}

TEST_F(SearchIndexQueryTest, AQueryOfShortTermsSearchesTheTitlesAndSaysSo) {
  // Thread 1700000000 is both listed and stored, 1500000000 is only listed, and dogs is only
  // stored. The title search draws on both sources and must show the shared thread once.
  writeSubject(news, {u8"1500000000.dat<>猫の写真を貼るスレ (12)", u8"1700000000.dat<>猫について語るスレ Part3 (5)"});
  index->indexThreadList(news);
  for (const char* text : {u8"猫", u8"猫 ス", "a"}) {
    const SearchPage page = search(text);
    EXPECT_EQ(page.status, SearchPage::Status::answered) << text;
    EXPECT_TRUE(page.titlesOnly) << text;
    EXPECT_FALSE(page.notice.empty()) << text;
    EXPECT_TRUE(page.messages.empty()) << text;
  }
  const SearchPage page = search(u8"猫");
  std::vector<std::string> titles;
  for (const auto& hit : page.titles) {
    titles.push_back(std::string((hit.thread.threadKey() + (hit.stored ? " stored" : "")).utf8_str()));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"1700000000 stored", "1600000000 stored", "1500000000"}));
  // The count is the bracketed number at the end of the line in the thread list.
  EXPECT_EQ(page.titles[2].listedMessages, 12);
  EXPECT_EQ(page.titles[1].listedMessages, -1);  // its board's list is not stored
  EXPECT_EQ(page.titles[0].snippet.html(), wxString::FromUTF8(u8"<b>猫</b>について語るスレ Part3"));
}

TEST_F(SearchIndexQueryTest, ScopeLimitsResultsToABoardOrToChosenThreads) {
  EXPECT_EQ(found("kestrune", SearchScope::ofBoard(live)), std::vector<std::string>{"live/1600000000/2"});
  EXPECT_EQ(found("kestrune", SearchScope::ofThreads({dogs, thread(news, "1")})),
            std::vector<std::string>{"live/1600000000/2"});
  // The scheme is part of what identifies a board: news is indexed under https, so the same host
  // and key under http match nothing. An empty list of threads likewise means no thread, not every
  // thread.
  EXPECT_TRUE(found("kestrune", SearchScope::ofBoard(news.withScheme(BoardAddress::Scheme::http))).empty());
  EXPECT_TRUE(found("kestrune", SearchScope::ofThreads({})).empty());
}

TEST_F(SearchIndexQueryTest, MessagesTheFiltersHideAreNoResults) {
  BBS::Coe::MessageFilterRules rules;
  rules.words = {wxString::FromUTF8(u8"ＫＥＳＴＲＵＮＥ最高")};
  rules.ids = {"XyZw9876"};
  const BBS::Coe::MessageFilter filter(rules);
  SearchRequest request;
  request.text = "kestrune";
  // The request holds only a pointer, so the filter must live until search() returns. The word
  // hides message 5 of cats and the ID hides message 4, so kestrune gives two hits instead of
  // three and script gives none.
  request.filter = &filter;
  EXPECT_EQ(hits(index->search(request)), (std::vector<std::string>{"news/1700000000/2", "live/1600000000/2"}));
  request.text = "script";
  EXPECT_TRUE(index->search(request).messages.empty());
}

TEST_F(SearchIndexQueryTest, ResultsComeNewestFirstAPageAtATime) {
  const ThreadAddress newest = thread(live, "1800000000");
  const ThreadAddress sameKey = thread(live, "1700000000");
  // Compared as text this key would be the smallest of the four; it comes first only if keys are
  // compared as numbers.
  const ThreadAddress longKey = thread(news, "10000000000");  // past 2286
  writeDat(newest, {message(u8"頁送りの試験", u8"題"), message(u8"頁送りの試験")});
  writeDat(sameKey, {message(u8"頁送りの試験", u8"題")});
  writeDat(longKey, {message(u8"頁送りの試験", u8"題")});
  // SetUp() has already indexed cats with other lines, so this thread is indexed anew and its old
  // entries must not turn up among the seven hits.
  writeDat(cats, {message(u8"頁送りの試験", u8"題"), message(u8"頁送りの試験"), message(u8"頁送りの試験")});
  for (const ThreadAddress& t : {newest, sameKey, longKey, cats}) index->updateThread(t);
  const std::vector<std::string> all = found(u8"頁送り");
  EXPECT_EQ(all, (std::vector<std::string>{"news/10000000000/1", "live/1800000000/2", "live/1800000000/1",
                                           "news/1700000000/3", "news/1700000000/2", "news/1700000000/1",
                                           "live/1700000000/1"}))
      << "the board seen first comes first among threads of one key";

  std::vector<std::string> paged;
  SearchRequest request;
  request.text = wxString::FromUTF8(u8"頁送り");
  request.pageSize = 3;
  // Seven hits at three a page make pages of 3, 3 and 1. The second page ends at news/1700000000/1
  // and the third starts at live/1700000000/1, with the same key and message number, so the
  // position in next has to tell boards apart. The bound of ten stops the test if the position
  // fails to advance.
  for (int pages = 0; pages < 10; ++pages) {
    const SearchPage page = index->search(request);
    EXPECT_LE(page.messages.size(), 3u);
    for (const std::string& hit : hits(page)) paged.push_back(hit);
    if (!page.next) break;
    request.after = page.next;
  }
  EXPECT_EQ(paged, all);
  // A page that ends just with the last result says there is no more.
  request.after.reset();
  // With a page size of 7 the page is full and also the last, so a full page alone must not set
  // next.
  request.pageSize = all.size();
  EXPECT_FALSE(index->search(request).next);
}

TEST_F(SearchIndexQueryTest, ACancelledSearchEndsWithoutResults) {
  std::atomic<bool> cancel{true};
  SearchRequest request;
  request.text = "kestrune";
  // The flag is already set when the search starts, so the result does not depend on timing. The
  // request points at it, so it must outlive the call.
  request.cancel = &cancel;
  EXPECT_EQ(index->search(request).status, SearchPage::Status::cancelled);
}

TEST_F(SearchIndexQueryTest, AnotherConnectionFindsWhatThisOneIndexed) {
  // Opened before the new thread is indexed. The empty first search and the hit in the second show
  // that an open connection picks up later writes without being opened again.
  SearchIndex other(folder);
  SearchRequest request;
  request.text = wxString::FromUTF8(u8"新しいスレの本文");
  EXPECT_TRUE(other.search(request).messages.empty());
  const ThreadAddress fresh = thread(news, "1750000000");
  writeDat(fresh, {message(u8"新しいスレの本文", u8"題")});
  index->updateThread(fresh);
  EXPECT_EQ(hits(other.search(request)), std::vector<std::string>{"news/1750000000/1"});
}

// --- titles of the boards' lists ---

TEST_F(SearchIndexTest, TitlesOfListedThreadsAreFoundThoughNeverOpened) {
  // The third line is skipped because it does not have the form of a list entry. The fourth counts
  // as a thread although its last number, twenty nines, is too large for a 64-bit integer, so
  // three threads are listed.
  writeSubject(news, {u8"1700000001.dat<>Ｒｕｓｔ と C++ のスレ (120)", u8"1700000002.dat<>雑談 (3)",
                      u8"not a thread line", u8"1700000003.dat<>題 (1) (99999999999999999999)"});
  EXPECT_TRUE(index->threadListPending(news));
  index->indexThreadList(news);
  EXPECT_FALSE(index->threadListPending(news));
  EXPECT_EQ(index->stats().listedThreads, 3u);

  SearchRequest request;
  request.target = SearchRequest::Target::titles;
  // Half-width lower-case letters match the full-width title, while the title in the result keeps
  // the spelling of the list.
  request.text = "rust c++";
  SearchPage page = index->search(request);
  ASSERT_EQ(page.titles.size(), 1u);
  EXPECT_EQ(page.titles[0].thread, thread(news, "1700000001"));
  EXPECT_EQ(page.titles[0].title, wxString::FromUTF8(u8"Ｒｕｓｔ と C++ のスレ"));
  EXPECT_FALSE(page.titles[0].stored);
  EXPECT_EQ(page.titles[0].listedMessages, 120);
  EXPECT_TRUE(page.messages.empty());

  // A new list takes the old one's place; a missing one leaves none.
  writeSubject(news, {u8"1700000004.dat<>Go のスレ (1)"});
  EXPECT_TRUE(index->threadListPending(news));
  index->indexThreadList(news);
  EXPECT_TRUE(index->search(request).titles.empty());
  // A deleted list counts as a change too, and indexing it then drops the one title still held.
  std::filesystem::remove(std::string(folder.subjectPath("news").utf8_str()));
  EXPECT_TRUE(index->threadListPending(news));
  index->indexThreadList(news);
  EXPECT_EQ(index->stats().listedThreads, 0u);
}

// --- failures ---

TEST_F(SearchIndexTest, ABrokenIndexOrOneOfAnotherVersionIsMadeAnew) {
  const std::string path = directory.file("Log/search.db");
  const ThreadAddress t = thread(news, "1700000000");
  writeDat(t, {message(u8"壊れても大丈夫", u8"題")});
  // The index is let go first, so that the test does not overwrite the file under its open
  // connection.
  index.reset();

  // These 8192 bytes are no database. Opening must not fail on them but has to start an empty
  // index that can be used at once.
  writeFileBytes(path, std::string(8192, 'x'));
  index = std::make_unique<SearchIndex>(folder);
  EXPECT_EQ(index->opening(), SearchIndex::Opening::rebuilt);
  index->updateThread(t);
  EXPECT_EQ(found(u8"壊れても").size(), 1u);

  // SQLite keeps user_version in the database header for the application's own use. With 99 there,
  // the next opening discards the contents; the dat file is still in the folder, so the thread
  // becomes pending again.
  index->connection().execute("PRAGMA user_version=99;");
  index.reset();
  index = std::make_unique<SearchIndex>(folder);
  EXPECT_EQ(index->opening(), SearchIndex::Opening::rebuilt);
  EXPECT_TRUE(found(u8"壊れても").empty());
  EXPECT_EQ(index->pendingThreads({t}).size(), 1u);
}

TEST_F(SearchIndexTest, DamageFoundLaterIsToldAsBrokenAndResetMendsIt) {
  const std::string path = directory.file("Log/search.db");
  for (int i = 0; i < 40; ++i) {
    const ThreadAddress t = thread(news, std::to_string(1700000000 + i).c_str());
    std::vector<std::string> lines;
    for (int m = 0; m < 50; ++m) lines.push_back(message(u8"壊れる索引の本文 " + std::to_string(i * 100 + m), u8"題"));
    writeDat(t, lines);
    index->updateThread(t);
  }
  index.reset();  // writes everything into the file itself
  std::string bytes = readFileBytes(path);
  ASSERT_GT(bytes.size(), 64u * 1024u);
  // The first 4096 bytes stay as they are, which keeps the file header intact. In each later
  // stretch of 4096 bytes, 200 bytes from offset 100 are overwritten, so the damage may show only
  // once those parts are read.
  for (std::size_t at = 4096; at < bytes.size(); at += 4096) bytes.replace(at + 100, 200, 200, '\xa5');
  writeFileBytes(path, bytes);

  bool broken = false;
  try {
    index = std::make_unique<SearchIndex>(folder);
    // The test leaves open where the damage first shows: opening may notice it and rebuild, or the
    // search or update may throw something that isBroken() recognises. Either one counts, but
    // silence fails the test.
    if (index->opening() == SearchIndex::Opening::rebuilt) {
      broken = true;
    } else {
      search(u8"壊れる索引");
      index->updateThread(thread(news, "1700000000"));
    }
  } catch (const SQLite::SQLiteException& failure) {
    EXPECT_TRUE(SearchIndex::isBroken(failure)) << failure.what();
    broken = true;
    // The arrow matters: this calls reset() of SearchIndex, which makes the index usable again,
    // while index.reset() would destroy the object.
    index->reset();
  }
  EXPECT_TRUE(broken);
  index->updateThread(thread(news, "1700000001"));
  // Fifty hits are the messages of the one thread indexed since; the other 39 have to be indexed
  // again before they are found.
  EXPECT_EQ(found(u8"壊れる索引").size(), 50u);
}

TEST_F(SearchIndexTest, AFullDiskKeepsTheIndexAsItWasAndIndexingGoesOnLater) {
  std::vector<ThreadAddress> threads;
  for (int i = 0; i < 30; ++i) {
    const ThreadAddress t = thread(news, std::to_string(1700000000 + i).c_str());
    std::vector<std::string> lines;
    for (int m = 0; m < 200; ++m) {
      // The changing numbers give each message text of its own, so the index keeps growing from
      // thread to thread.
      lines.push_back(message(u8"満杯の試験 スレ" + std::to_string(i) + u8" 書き込み" + std::to_string(m) +
                              u8" ランダムな文字列" + std::to_string(i * 7919 + m * 104729), u8"題"));
    }
    writeDat(t, lines);
    threads.push_back(t);
  }
  const auto datBytes = readFileBytes(pathOf(threads[0]));
  const std::string pageCount = queryRows(index->connection(), "PRAGMA page_count;")[0][0];
  // Leaves room for 40 more pages, meant to be too few for 30 threads of 200 messages. SQLite then
  // reports a full database itself, with no need to fill a real disk.
  index->connection().execute(("PRAGMA max_page_count=" + std::to_string(std::stoi(pageCount) + 40) + ";").c_str());
  std::size_t indexed = 0;
  bool full = false;
  for (const ThreadAddress& t : threads) {
    try {
      index->updateThread(t);
      // Reached only when the update did not throw, so this counts the threads that were indexed
      // whole.
      ++indexed;
    } catch (const SQLite::QueryException& failure) {
      // The low byte of an SQLite result code is the primary code, so an extended code of the same
      // kind passes too.
      EXPECT_EQ(failure.code() & 0xFF, SQLITE_FULL) << failure.what();
      // A full disk must not look like damage, or a caller that resets broken indexes would throw
      // away one that only needs room.
      EXPECT_FALSE(SearchIndex::isBroken(failure));
      full = true;
      break;
    }
  }
  ASSERT_TRUE(full);
  ASSERT_LT(indexed, threads.size());
  EXPECT_EQ(readFileBytes(pathOf(threads[0])), datBytes);  // no stored thread is touched
  EXPECT_EQ(queryRows(index->connection(), "PRAGMA integrity_check;")[0][0], "ok");
  EXPECT_EQ(index->stats().threads, indexed);  // the thread that did not fit left nothing
  EXPECT_EQ(index->pendingThreads(threads).size(), threads.size() - indexed);

  // Room again: what is pending is indexed, and everything is found.
  index->connection().execute("PRAGMA max_page_count=1073741823;");
  for (const auto& pending : index->pendingThreads(threads)) index->updateThread(pending.thread);
  EXPECT_TRUE(index->pendingThreads(threads).empty());
  SearchRequest request;
  // The message numbers run from 0 to 199, so 書き込み199 occurs once in each thread and the search
  // gives 30 hits, one for each thread.
  request.text = wxString::FromUTF8(u8"満杯の試験 書き込み199");
  EXPECT_EQ(index->search(request).messages.size(), threads.size());
  // This insert adds no row. It is the command by which a full-text table compares its index with
  // its content, and a mismatch comes back as an error, here an exception.
  EXPECT_NO_THROW(index->connection().execute(
      "INSERT INTO MessageText(MessageText) VALUES('integrity-check');"));
}

// --- bad input ---

TEST_F(SearchIndexTest, HugeInputIsIndexedWithinBounds) {
  // A message of 64 KiB without a space.
  const ThreadAddress wide = thread(news, "1700000000");
  std::string body;
  // The unsigned product wraps around, which is well defined, and yields changing numbers. The 40
  // characters taken from position 1000 are thus expected in this message alone.
  for (int i = 0; body.size() < 64 * 1024; ++i) body += "x" + std::to_string(i * 2654435761u % 1000003);
  writeDat(wide, {message(body + u8"終わり", u8"題"), message(u8"次の書き込み")});
  EXPECT_EQ(index->updateThread(wide).messagesAdded, 2u);
  EXPECT_EQ(found(body.substr(1000, 40)), std::vector<std::string>{"news/1700000000/1"});
  EXPECT_EQ(found(u8"次の書き込み"), std::vector<std::string>{"news/1700000000/2"});

  // 16 MiB of one word, on lines and on one line.
  const ThreadAddress lines = thread(news, "1700000001");
  // The loop stops at 16,777,210 bytes, which is 3,355,442 lines and just under 16 MiB. The lines
  // have no field separators but are still indexed as messages, up to maxMessagesPerThread.
  std::string words;
  while (words.size() < (16u << 20) - 8) words += "word\n";
  writeFile(pathOf(lines), words);
  const IndexOutcome outcome = index->updateThread(lines);
  EXPECT_EQ(outcome.messagesAdded, SearchIndex::maxMessagesPerThread);
  const ThreadAddress line = thread(news, "1700000002");
  // With its line break this file is exactly 16 MiB and holds a single message.
  writeFile(pathOf(line), std::string((16u << 20) - 1, 'w') + "\n");
  EXPECT_EQ(index->updateThread(line).messagesAdded, 1u);
  const SearchPage page = search("wwww", SearchScope::ofThreads({line}));
  ASSERT_EQ(page.messages.size(), 1u);
  // The matched message has over 16 million characters, so the snippet has to be cut; the check
  // allows two characters beyond charactersShown.
  EXPECT_LE(page.messages[0].snippet.text().size(), BBS::Search::SearchSnippet::charactersShown + 2);
  EXPECT_EQ(search("word", SearchScope::ofThreads({lines}), 10).messages.size(), 10u);
}

}  // namespace
