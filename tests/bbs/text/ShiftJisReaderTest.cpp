/*
 * Checks ShiftJisReader both on bytes in memory, through decode, and on small files, through
 * readLines. The results are compared as UTF-8.
 */
#include "bbs/text/ShiftJisReader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace {

using BBS::ShiftJisReader;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

std::vector<std::string> utf8Lines(const std::vector<wxString>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(utf8(line));
  return out;
}

// The closing backslash and tilde must stay ASCII; some Shift_JIS tables turn these two bytes into
// a yen sign and an overline.
TEST(ShiftJisReader, DecodesCp932WhateverTheLocale) {
  // あ, full-width tilde (CP932's mapping of 0x8160), ① (an NEC extension).
  const std::string bytes = "\x82\xa0\x81\x60\x87\x40\\~";
  EXPECT_EQ(utf8(ShiftJisReader::decode(bytes.data(), bytes.size())), "あ～①\\~");
}

TEST(ShiftJisReader, InvalidBytesCostOnlyTheirOwnCharacter) {
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"a\x82\xa0\xff!", "aあ\xEF\xBF\xBD!"},
      {"\x82 a", "\xEF\xBF\xBD a"},  // a lead byte without its trail byte
      {"ab\x82", "ab\xEF\xBF\xBD"},  // truncated at the end
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(ShiftJisReader::decode(c.bytes.data(), c.bytes.size())), c.expected);
  }
}

TEST(ShiftJisReader, AnyTerminatorEndsALine) {
  // Files are written through wd but read by bare name, so wd must live as long as the reads.
  WorkingDirectory wd;
  writeFileBytes(wd.file("lf.txt"), "one\ntwo\n");
  writeFileBytes(wd.file("crlf.txt"), "one\r\ntwo\r\n");
  writeFileBytes(wd.file("cr.txt"), "one\rtwo");
  // The first LF ends "one"; the second LF and the CR LF then each end an empty line, giving two
  // blanks.
  writeFileBytes(wd.file("blank.txt"), "one\n\n\r\ntwo");
  const std::vector<std::string> expected{"one", "two"};
  EXPECT_EQ(utf8Lines(ShiftJisReader::readLines("lf.txt")), expected);
  EXPECT_EQ(utf8Lines(ShiftJisReader::readLines("crlf.txt")), expected);
  EXPECT_EQ(utf8Lines(ShiftJisReader::readLines("cr.txt")), expected);
  EXPECT_EQ(utf8Lines(ShiftJisReader::readLines("blank.txt")),
            (std::vector<std::string>{"one", "", "", "two"}));
}

TEST(ShiftJisReader, MissingFileHasNoLines) {
  WorkingDirectory wd;
  EXPECT_TRUE(ShiftJisReader::readLines("missing.txt").empty());
  // A folder exists under its name but has no lines to read, so it must give the same empty result
  // as a missing file.
  std::filesystem::create_directory(wd.file("folder"));
  EXPECT_TRUE(ShiftJisReader::readLines("folder").empty());
}

}  // namespace
