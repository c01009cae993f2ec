/*
 * Checks how replacement files are named, cleaned up and committed, using real files in a
 * temporary folder. A replacement sits beside its target as target.processId-suffix.part, and
 * commit puts the written bytes under the target's own name. The process id in the name ties the
 * cases together: parsing extracts it, and cleanup uses it to tell an abandoned file from one
 * still being written.
 */
#include "bbs/ReplacementFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/GoneProcess.h"
#include "support/TempDir.h"

namespace {

using BBS::ReplacementFile;

struct NameCase {
  const char* fileName;
  bool replacement;
  const char* target;
  unsigned long processId;
};

TEST(ReplacementFileNames, TellAReplacementByItsWholeName) {
  // The target may itself contain dots, so "a.b.c.1-2.part" must split at the last dot before the
  // id, giving "a.b.c" and 1. The id takes decimal digits only ("12a" is refused), while the
  // suffix after the dash may hold letters, as in "00f3a9c2e1b4d657". An empty target, id or
  // suffix is refused.
  const NameCase cases[] = {
      {"subject.txt.123-0.part", true, "subject.txt", 123},
      {"1234567890.dat.4567-89.part", true, "1234567890.dat", 4567},
      {"a.b.c.1-2.part", true, "a.b.c", 1},
      {"2ch.brd.77-00f3a9c2e1b4d657.part", true, "2ch.brd", 77},
      {"subject.txt.123.part", false, "", 0},
      {"subject.txt.-0.part", false, "", 0},
      {"subject.txt.123-.part", false, "", 0},
      {"subject.txt.12a-0.part", false, "", 0},
      {"subject.txt.123-0.partial", false, "", 0},
      {".123-0.part", false, "", 0},
      {"subject.txt", false, "", 0},
  };
  for (const NameCase& c : cases) {
    wxString target;
    unsigned long processId = 0;
    EXPECT_EQ(ReplacementFile::parseReplacementName(c.fileName, target, processId), c.replacement)
        << c.fileName;
    // In refused rows the empty target and the 0 are only fillers; what the parser leaves in its
    // outputs then is not checked.
    if (!c.replacement) continue;
    EXPECT_EQ(target, c.target) << c.fileName;
    EXPECT_EQ(processId, c.processId) << c.fileName;
  }
}

TEST(ReplacementFileLeftovers, RemovesOnlyThoseOfTheTargetWhoseProcessIsGone) {
  const TempDir dir;
  const std::string gone = goneProcessId();
  const std::string target = dir.file("subject.txt");
  writeFileBytes(target, "stored");
  writeFileBytes(target + "." + gone + "-0.part", "left by a killed download");
  writeFileBytes(target + "." + gone + "-1.part", "and another");
  // This id belongs to the running test, so the file has a live owner and must survive.
  writeFileBytes(target + "." + std::to_string(getpid()) + "-0.part", "still being written");
  writeFileBytes(dir.file("other.txt." + gone + "-0.part"), "of another file");

  // Of the four .part files only two count: one has a live process, and the other belongs to
  // other.txt.
  EXPECT_EQ(ReplacementFile::removeLeftovers(wxString::FromUTF8(target)), 2);

  EXPECT_FALSE(fileExists(target + "." + gone + "-0.part"));
  EXPECT_FALSE(fileExists(target + "." + gone + "-1.part"));
  EXPECT_TRUE(fileExists(target + "." + std::to_string(getpid()) + "-0.part"));
  EXPECT_TRUE(fileExists(dir.file("other.txt." + gone + "-0.part")));
  EXPECT_EQ(readFileBytes(target), "stored");
}

// Names made beforehand in the folder (as the names used to be the process
// id and a counter) cannot make a save fail; the new file and the folders
// made for it are the user's alone.
TEST(ReplacementFile, PlantedNamesCannotStopASaveAndTheFileIsTheUsers) {
  const TempDir dir;
  const std::string target = dir.file("made/here/.config.xml");
  writeFileBytes(dir.file("made/here/x"), "");
  for (int n = 0; n < 256; ++n) {
    writeFileBytes(target + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".part",
                   "planted");
  }
  ReplacementFile replacement(wxString::FromUTF8(target));
  ASSERT_TRUE(replacement.isOpen());
  ASSERT_TRUE(replacement.write("new", 3));
  ASSERT_TRUE(replacement.commit());
  EXPECT_EQ(readFileBytes(target), "new");
  namespace fs = std::filesystem;
  // The mask keeps only the nine read, write and execute bits, so the mode must be exactly 0600.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const std::string fresh = dir.file("fresh/folder/file");
  ReplacementFile inFresh(wxString::FromUTF8(fresh));
  ASSERT_TRUE(inFresh.write("x", 1) && inFresh.commit());
  EXPECT_EQ(fs::status(dir.file("fresh")).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir.file("fresh/folder")).permissions() & fs::perms::all,
            fs::perms::owner_all);
}

TEST(ReplacementFileLeftovers, LeavesAReplacementInProgressToBeCommitted) {
  const TempDir dir;
  const std::string target = dir.file("subject.txt");
  ReplacementFile replacement(wxString::FromUTF8(target));
  ASSERT_TRUE(replacement.write("new", 3));

  // The open replacement belongs to this live process; were it removed here, the commit below
  // would have nothing to put in place.
  EXPECT_EQ(ReplacementFile::removeLeftovers(wxString::FromUTF8(target)), 0);
  EXPECT_TRUE(replacement.commit());
  EXPECT_EQ(readFileBytes(target), "new");
}

}  // namespace
