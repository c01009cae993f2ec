/*
 * Checks how a dat file is split into lines, with the offset where each ends and whether appended
 * bytes could still change it. DatLines reads from a given offset, and its fingerprint covers a
 * given number of bytes from the start of the file. Together they allow reading just the new lines
 * once the old part proves unchanged.
 */
#include "bbs/search/DatLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using BBS::Search::DatLines;

struct Line {
  std::string bytes;
  // Offset in the file just past the line's end mark: in "a\r\nb\rc\n" the lines end at 3, 5 and
  // 7.
  std::uint64_t end;
  bool settled;

  friend bool operator==(const Line& a, const Line& b) {
    return a.bytes == b.bytes && a.end == b.end && a.settled == b.settled;
  }
  // Lets a failed comparison print the lines readably.
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.bytes << ", " << line.end << ", " << line.settled << "}";
  }
};

std::vector<Line> linesOf(const DatLines& lines) {
  std::vector<Line> all;
  for (std::size_t i = 0; i < lines.count(); ++i) {
    all.push_back({std::string(lines.line(i)), lines.endOf(i), lines.settled(i)});
  }
  return all;
}

TEST(DatLines, LinesEndAsTheTranslatorReadsThemAndSayWhetherAppendingCanChangeThem) {
  const struct {
    const char* description;
    std::string file;
    std::vector<Line> lines;
  } cases[] = {
      {"line feeds", "a\nbb\n", {{"a", 2, true}, {"bb", 5, true}}},
      {"no end on the last line", "a\nbb", {{"a", 2, true}, {"bb", 4, false}}},
      {"CR LF and CR", "a\r\nb\rc\n", {{"a", 3, true}, {"b", 5, true}, {"c", 7, true}}},
      {"a CR last may become CR LF", "a\r", {{"a", 2, false}}},
      {"empty lines count", "\n\nx\n", {{"", 1, true}, {"", 2, true}, {"x", 4, true}}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFileBytes(dir.file("t.dat"), c.file);
    DatLines lines;
    ASSERT_TRUE(lines.read(dir.file("t.dat").c_str())) << c.description;
    EXPECT_EQ(linesOf(lines), c.lines) << c.description;
    EXPECT_EQ(lines.fileSize(), c.file.size());
  }
}

TEST(DatLines, ReadingFromAnOffsetGivesTheLinesAfterIt) {
  TempDir dir;
  writeFileBytes(dir.file("t.dat"), "first\nsecond\r\nthird\n");
  DatLines lines;
  // Offset 6 is just past "first\n". The ends stay counted from the start of the file, so
  // "second\r\n" ends at 14.
  ASSERT_TRUE(lines.read(dir.file("t.dat").c_str(), 6));
  EXPECT_EQ(linesOf(lines), (std::vector<Line>{{"second", 14, true}, {"third", 20, true}}));
  EXPECT_FALSE(lines.read(dir.file("t.dat").c_str(), 21));  // past the end
  EXPECT_FALSE(lines.read(dir.file("missing.dat").c_str()));
}

TEST(DatLines, TheFingerprintTellsAGrownFileFromARewrittenOne) {
  TempDir dir;
  const std::string path = dir.file("t.dat");
  const std::string first(300, 'a');
  writeFileBytes(path, first + "\n");
  const auto before = DatLines::fingerprint(path.c_str(), 301);
  ASSERT_TRUE(before);
  writeFileBytes(path, first + "\nmore\n");
  EXPECT_EQ(DatLines::fingerprint(path.c_str(), 301), before);
  writeFileBytes(path, "b" + first.substr(1) + "\nmore\n");
  EXPECT_NE(DatLines::fingerprint(path.c_str(), 301), before);
  // Changes the last byte before the line feed and keeps the length, so bytes at the end of the
  // range must count too.
  writeFileBytes(path, first.substr(0, 299) + "b\nmore\n");
  EXPECT_NE(DatLines::fingerprint(path.c_str(), 301), before);
  EXPECT_FALSE(DatLines::fingerprint(path.c_str(), 1000));  // shorter than that
  // A length of zero still gives a fingerprint, unlike one beyond the end of the file.
  EXPECT_TRUE(DatLines::fingerprint(path.c_str(), 0));
}

}  // namespace
