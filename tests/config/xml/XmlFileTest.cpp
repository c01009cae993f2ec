/*
 * Checks the loading and saving of one XML file that must have a given root element. load() tells
 * whether the file was loaded, was missing, was set aside under a broken name, or had to be kept
 * in place because it could not be moved. In that last case save() refuses, so that the unread
 * bytes are not lost. Otherwise save() writes a new file and renames it over the old one, so a
 * process that ends between the two steps leaves the old file whole.
 */
#include "config/xml/XmlFile.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/Settings.h"
#include "support/TempDir.h"

namespace {

using Config::LoadResult;
using Config::XmlFile;
using Outcome = LoadResult::Outcome;

const std::string fileName = "ours.xml";
// XmlFile is given only the file name and the root name, and has to form this name by itself.
const std::string brokenName = "ours.xml.broken";

// A document of our root holding one element of the given name, or none.
std::unique_ptr<wxXmlDocument> freshDocument(const char* child = nullptr) {
  auto document = std::make_unique<wxXmlDocument>();
  // The document owns its root and the root owns its children, so neither node is deleted here.
  document->SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "ours"));
  if (child != nullptr) document->GetRoot()->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, child));
  return document;
}

TEST(XmlFile, MissingFileMeansTheDefaultsAndNothingToTell) {
  WorkingDirectory wd;
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  const LoadResult result = file.load(document);
  EXPECT_EQ(result.outcome, Outcome::missing);
  EXPECT_TRUE(file.message(result).empty());
  EXPECT_FALSE(fileExists(wd.file(brokenName)));
}

TEST(XmlFile, FileOfTheRightRootIsLoaded) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(fileName), "<?xml version=\"1.0\"?>\n<ours><a>1</a></ours>\n");
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  EXPECT_EQ(file.load(document).outcome, Outcome::loaded);
  EXPECT_EQ(document.GetRoot()->GetName(), "ours");
}

// Whatever cannot be read is set aside byte for byte, with a reason, and a
// text for the reader; the defaults apply and the next save writes anew.
TEST(XmlFile, FileThatCannotBeReadIsSetAsideWithAReason) {
  // Being well-formed is not enough: the html document parses, but its root is not ours. In the
  // last row 0x82 is a UTF-8 continuation byte with no lead byte before it, which makes the text
  // invalid.
  const struct {
    const char* what;
    // A std::string, because the binary row starts with a zero byte, where a C string would end.
    // Its length of 12 takes in the 11 bytes written and the closing zero.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ours>\n  <a>1</a>\n  <b>"},
      {"not XML", "timeout=30\nsage=true\n"},
      {"binary", std::string("\x00\xff\xfe\x01garbage", 12)},
      {"another root", "<?xml version=\"1.0\"?><html><body/></html>"},
      {"Shift_JIS bytes declared as UTF-8", "<?xml version=\"1.0\"?><ours>\x82\xa0</ours>"},
  };
  for (const auto& c : cases) {
    // Each row gets a folder of its own, so that the broken copy of an earlier row cannot be taken
    // for this one's.
    WorkingDirectory wd;
    writeFileBytes(wd.file(fileName), c.bytes);
    XmlFile file(fileName, "ours");
    wxXmlDocument document;
    const LoadResult result = file.load(document);
    EXPECT_EQ(result.outcome, Outcome::setAside) << c.what;
    EXPECT_FALSE(result.reason.empty()) << c.what;
    EXPECT_FALSE(fileExists(wd.file(fileName))) << c.what;
    EXPECT_EQ(readFileBytes(wd.file(brokenName)), c.bytes) << c.what;
    const wxString message = file.message(result);
    EXPECT_NE(message.find(wxString::FromUTF8(brokenName)), wxString::npos) << c.what;
    EXPECT_NE(message.find(result.reason), wxString::npos) << c.what;

    // Saving is possible again once the unreadable file is out of the way, and it must leave the
    // broken copy as it is.
    EXPECT_TRUE(file.save(*freshDocument())) << c.what;
    EXPECT_EQ(readFileBytes(wd.file(brokenName)), c.bytes) << c.what;
  }
}

// A file larger than any of ours could be is not read into memory.
TEST(XmlFile, FileTooLargeToBeOursIsSetAside) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(fileName), "<ours>");
  // Growing the file fills it with zero bytes to one byte past the limit, without the test holding
  // that much in memory.
  std::filesystem::resize_file(wd.file(fileName), Settings::maxXmlFileBytes + 1);
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  EXPECT_EQ(file.load(document).outcome, Outcome::setAside);
  EXPECT_EQ(std::filesystem::file_size(wd.file(brokenName)), Settings::maxXmlFileBytes + 1);
}

// A file set aside never replaces one set aside before: the last few are
// kept, the newest under the broken name, older ones numbered.
TEST(XmlFile, OlderBrokenFilesAreKeptNumbered) {
  WorkingDirectory wd;
  // Two runs more than are kept, so that the oldest must drop out. If 3 were kept, runs 1 to 5
  // would leave run 5 under the broken name, run 4 as .1, run 3 as .2, and no .3.
  for (int run = 1; run <= Settings::keptBrokenFiles + 2; ++run) {
    writeFileBytes(wd.file(fileName), "<ours> run " + std::to_string(run));
    XmlFile file(fileName, "ours");
    wxXmlDocument document;
    ASSERT_EQ(file.load(document).outcome, Outcome::setAside) << run;
  }
  const int last = Settings::keptBrokenFiles + 2;
  EXPECT_EQ(readFileBytes(wd.file(brokenName)), "<ours> run " + std::to_string(last));
  // The copy without a number counts as one of those kept, so the numbers end at keptBrokenFiles -
  // 1.
  for (int n = 1; n < Settings::keptBrokenFiles; ++n) {
    EXPECT_EQ(readFileBytes(wd.file(brokenName + "." + std::to_string(n))),
              "<ours> run " + std::to_string(last - n));
  }
  EXPECT_FALSE(fileExists(wd.file(brokenName + "." + std::to_string(Settings::keptBrokenFiles))));
}

TEST(XmlFile, FileThatCannotBeSetAsideIsKeptAndNeverWrittenOver) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(fileName), "not xml");
  // A folder that is not empty cannot be replaced by the rename.
  writeFileBytes(wd.file(brokenName + "/inside"), "x");
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  const LoadResult result = file.load(document);
  EXPECT_EQ(result.outcome, Outcome::keptInPlace);
  EXPECT_FALSE(file.message(result).empty());
  // The unread file still stands under its own name, and a rename over it would destroy the only
  // copy.
  EXPECT_FALSE(file.save(*freshDocument()));
  EXPECT_EQ(readFileBytes(wd.file(fileName)), "not xml");
}

TEST(XmlFile, FolderInThePlaceOfTheFileIsSetAside) {
  WorkingDirectory wd;
  std::filesystem::create_directory(wd.file(fileName));
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  EXPECT_EQ(file.load(document).outcome, Outcome::setAside);
  // A folder is moved by a rename just as a file is, with whatever it holds.
  EXPECT_TRUE(std::filesystem::is_directory(wd.file(brokenName)));
}

TEST(XmlFile, SaveReplacesTheFileAndLeavesNothingBeside) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(fileName), "<ours><old/></ours>");
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  ASSERT_EQ(file.load(document).outcome, Outcome::loaded);
  EXPECT_TRUE(file.save(*freshDocument("new")));
  const std::string saved = readFileBytes(wd.file(fileName));
  EXPECT_NE(saved.find("<new/>"), std::string::npos) << saved;
  // With a start position of 0, rfind() can match only at the very beginning, so this tests for a
  // prefix.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << saved;
  // A temporary file left behind by save() would be counted as a second entry.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(wd.path())) ++files;
  EXPECT_EQ(files, 1u);
}

// The new file is whole, the process ends before the rename: the old file
// is what the next start reads.
TEST(XmlFile, CrashBetweenWritingAndRenamingLeavesTheOldFile) {
  WorkingDirectory wd;
  const std::string old = "<?xml version=\"1.0\"?>\n<ours><old/></ours>\n";
  writeFileBytes(wd.file(fileName), old);
  // The crash is played in a child process, as _exit() ends the whole process. The parent then
  // finds the folder as the next start would.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    XmlFile file(fileName, "ours");
    // No destructor runs after _exit, as after a crash.
    file.save(*freshDocument("new"), [] { _exit(3); });
    // Reached only if save() returns without calling the function it was given. The parent can
    // then tell 0 from the 3 that marks the point just before the rename.
    _exit(0);
  }
  int status = 0;
  // The files may be looked at only after the child has ended, or the save could still be under
  // way.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3) << "the child did not reach the rename";

  EXPECT_EQ(readFileBytes(wd.file(fileName)), old);
  XmlFile file(fileName, "ours");
  wxXmlDocument document;
  ASSERT_EQ(file.load(document).outcome, Outcome::loaded);
  ASSERT_NE(document.GetRoot()->GetChildren(), nullptr);
  EXPECT_EQ(document.GetRoot()->GetChildren()->GetName(), "old");
}

}  // namespace
