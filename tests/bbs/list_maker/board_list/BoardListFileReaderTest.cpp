/*
 * Runs the board list file reader and an XML toolkit's reader over the same small documents and
 * holds both to one table of expected results, so a difference between them shows up as a failure.
 * Each case writes its bytes as 2ch.brd in a working directory of its own, reads them by that
 * relative name and compares the flattened list. Two further tests cover a list that already holds
 * a category and a file that does not exist.
 */
#include "bbs/list_maker/board_list/BoardListFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BoardListXmlOracle.h"
#include "support/TempDir.h"

namespace {

using BBS::ListMaker::appendBoardListFile;
using BBS::ListMaker::BoardList;

// Each entry as "url|name|id", for readable comparisons.
using Entries = std::vector<std::vector<std::string>>;
// The first string of each inner vector stands for the category itself, so a bare <category/>
// still gives {"||"}; its boards follow in file order.
Entries entries(const BoardList& list) {
  Entries out;
  for (const auto& category : list) {
    out.emplace_back();
    for (const auto& entry : category) {
      out.back().push_back(std::string(entry.url.utf8_str()) + "|" +
                           std::string(entry.name.utf8_str()) + "|" +
                           std::string(entry.id.utf8_str()));
    }
  }
  return out;
}

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Position decides, not the attribute's name: a="1" b="2" c="3" d="4" gives "1|2|3" and the fourth
// is dropped. A category's first attribute lands in the name field instead.
TEST(BoardListFileReader, ReadsAsTheToolkitsDocumentDoes) {
  const struct {
    const char* what;
    std::string file;
    bool read;
    // Empty in each failing case, so a refused file must leave nothing in the list, even when its
    // root had already begun.
    Entries expected;
  } cases[] = {
      {"a file as the program writes it",
       declaration + "<BoardList>\n    <category name=\"ニュース &amp; &quot;x&quot; &lt;\">\n"
                     "        <board Url=\"http://h/news/\" Name=\"速報&amp;amp;\" Id=\"0\"/>\n"
                     "    </category></BoardList>",
       true,
       {{"|ニュース & \"x\" <|", "http://h/news/|速報&amp;|0"}}},
      {"attributes by position, missing ones empty, other nodes left out",
       declaration +
           "<BoardList><category/>\n<category title=\"c\"><!-- note -->text<![CDATA[x]]><board/>"
           "<board Url=\"u\"/><board a=\"1\" b=\"2\" c=\"3\" d=\"4\"/>"
           "<board><inner x=\"deeper\"/></board></category><?pi data?></BoardList>",
       true,
       {{"||"}, {"|c|", "||", "u||", "1|2|3", "||"}}},
      {"defaults and entities of the internal subset",
       "<!DOCTYPE l [<!ENTITY e \"entity\"><!ATTLIST board z CDATA \"dflt\">]>"
       "<l><c n=\"&e;\"><board u=\"&#x41;&#9;\"/></c></l>",
       true,
       {{"|entity|", "A\t|dflt|"}}},
      {"an empty root", declaration + "<BoardList/>", true, {}},
      {"an empty file", "", false, {}},
      {"a file cut off", declaration + "<BoardList>\n    <category", false, {}},
      {"two roots", "<a/><b/>", false, {}},
      {"bytes that are no UTF-8", declaration + "<a><c n=\"\xff\"/></a>", false, {}},
      {"an undefined entity", "<a><c n=\"&nope;\"/></a>", false, {}},
  };
  for (const auto& c : cases) {
    WorkingDirectory wd;
    writeFileBytes(wd.file("2ch.brd"), c.file);
    // Two lists, because both functions append to the one they are given.
    BoardList read, throughToolkit;
    EXPECT_EQ(appendBoardListFile("2ch.brd", read), c.read) << c.what;
    EXPECT_EQ(entries(read), c.expected) << c.what;
    EXPECT_EQ(appendBoardListThroughToolkit("2ch.brd", throughToolkit), c.read) << c.what;
    EXPECT_EQ(entries(throughToolkit), c.expected) << c.what;
  }
}

TEST(BoardListFileReader, AppendsToWhatTheListHolds) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("2ch.brd"), "<l><c n=\"second\"/></l>");
  BoardList list{{{"", "first", ""}}};
  EXPECT_TRUE(appendBoardListFile("2ch.brd", list));
  EXPECT_EQ(entries(list), (Entries{{"|first|"}, {"|second|"}}));
}

TEST(BoardListFileReader, MissingFileIsNotRead) {
  WorkingDirectory wd;
  BoardList list;
  EXPECT_FALSE(appendBoardListFile("missing.brd", list));
  EXPECT_TRUE(list.empty());
}

}  // namespace
