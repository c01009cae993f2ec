/*
 * Checks that a file read in blocks yields the right lines wherever a block's edge falls. The
 * table from cases() places line ends, two-byte characters and long lines across the 64 KiB edge
 * and lists the lines expected. Every content is written to a file, and then ShiftJisBlockReader,
 * ShiftJisReader and countLines must all agree with that list.
 */
#include "bbs/text/ShiftJisBlockReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/text/ShiftJisReader.h"
#include "support/TempDir.h"

namespace {

using BBS::ShiftJisBlockReader;
using BBS::ShiftJisReader;

// The size of the blocks the reader reads.
constexpr std::size_t block = 64 * 1024;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

std::vector<std::string> utf8Lines(const std::vector<wxString>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(utf8(line));
  return out;
}

// Each call of next replaces the batch in lines, so the batch is converted and stored before the
// next call.
std::vector<std::string> readAll(const std::string& path, bool& failed) {
  std::vector<std::string> all;
  std::vector<wxString> lines;
  ShiftJisBlockReader reader(path);
  while (reader.next(lines)) {
    for (const auto& line : lines) all.push_back(utf8(line));
  }
  // Asked after the loop, because next returns false both at the end of a file and when the file
  // is missing.
  failed = reader.failed();
  return all;
}

std::string repeat(const std::string& piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// U+FFFD in UTF-8, expected in place of a byte that cannot be decoded.
const std::string replacement = "\xEF\xBF\xBD";

struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// Since a holds 65535 bytes, the first byte appended to it is the last of block one and the second
// opens block two. So a + "\r\nb" parts the CR from its LF, while a.substr(1) + "\r\nb" keeps both
// in block one.
std::vector<Case> cases() {
  const std::string a = std::string(block - 1, 'a');  // ends just before the first block's end
  const std::string spaced = repeat("y ", 100000);    // longer than a block, full of spaces
  // 80000 bytes of two-byte lines, so the edge at 65536 falls right after a CR.
  const std::string cr = repeat("x\r", 40000);        // short CR lines across a block's end
  std::vector<std::string> crLines(40000, "x");
  crLines.push_back(spaced);
  // The six bytes of the blank line case read as CR, CR LF, LF, LF and CR, which makes five empty
  // lines.
  return {
      {"LF as the first block's last byte", a + "\nb\n", {a, "b"}},
      {"LF as the second block's first byte", a + "a\nb", {a + "a", "b"}},
      {"CR LF split across blocks", a + "\r\nb\r\n", {a, "b"}},
      {"CR LF split across blocks, no CR after", a + "\r\nb", {a, "b"}},
      {"CR LF ending the first block", a.substr(1) + "\r\nb", {a.substr(1), "b"}},
      {"CR as the first block's last byte", a + "\rb\r", {a, "b"}},
      {"CR as the second block's first byte", a + "a\rb", {a + "a", "b"}},
      {"CR line before a long line of spaces",
       "n<>T\nn<>b<>\rn<>" + spaced + "<>\n",
       {"n<>T", "n<>b<>", "n<>" + spaced + "<>"}},
      {"CR lines across a block's end before a long line", cr + spaced + "\r", crLines},
      {"lead byte without its trail at a block's end", a + "\x82\nb", {a + replacement, "b"}},
      {"character split across blocks in a long line",
       a + "\x82\xa0" + spaced + "\n",
       {a + "\xE3\x81\x82" + spaced}},
      {"lead byte at a block's end before a space in a long line",
       a + "\x82 " + spaced,
       {a + replacement + " " + spaced}},
      {"empty file", "", {}},
      {"blank lines of every ending", "\r\r\n\n\n\r", {"", "", "", "", ""}},
      {"no final line end", "a\nb", {"a", "b"}},
  };
}

TEST(ShiftJisBlockReader, LinesCrossingBlockEdges) {
  WorkingDirectory wd;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    writeFileBytes(wd.file("file.txt"), c.bytes);
    // Starts as the opposite of what is expected, so the check below shows that readAll really set
    // it.
    bool failed = true;
    const std::vector<std::string> lines = readAll("file.txt", failed);
    EXPECT_FALSE(failed);
    // Compared as a whole without printing lines this long.
    EXPECT_EQ(lines.size(), c.lines.size());
    EXPECT_TRUE(lines == c.lines);
    EXPECT_TRUE(utf8Lines(ShiftJisReader::readLines("file.txt")) == c.lines);
    // Counted on the bytes alone, to make room for the records beforehand.
    EXPECT_EQ(ShiftJisBlockReader::countLines("file.txt"), c.lines.size());
  }
}

TEST(ShiftJisBlockReader, MissingFileFails) {
  WorkingDirectory wd;
  bool failed = false;
  EXPECT_TRUE(readAll("missing.txt", failed).empty());
  EXPECT_TRUE(failed);
  EXPECT_EQ(ShiftJisBlockReader::countLines("missing.txt"), 0u);
}

}  // namespace
