/*
 * Checks the hint about missing icons for a program in the build folder of a source tree and for
 * one with no such tree above it. Both must name the icons folder under the path passed first;
 * only the former may mention the source tree.
 */
#include "app/MissingIcons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

// Gives the bytes to compare with the UTF-8 literals below.
std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

TEST(MissingIcons, TellsWhereTheyAreExpectedAndWhereTheSourceTreeHasThem) {
  TempDir tree;
  std::filesystem::create_directories(tree.file("resources"));
  std::filesystem::create_directories(tree.file("build"));
  // One icon is enough for the tree to be recognised, and the hint still lists all three.
  writeFileBytes(tree.file("resources/write.ico"), "icon");
  TempDir elsewhere;

  // Started from the source tree's root, as build/kestrune.
  const std::string fromTree =
      utf8(missingIconsHint(tree.path(), wxString::FromUTF8(tree.file("build/kestrune"))));
  EXPECT_NE(fromTree.find(tree.path() + "/icons/ に renewal.ico, tab.ico, write.ico"),
            std::string::npos)
      << fromTree;
  EXPECT_NE(fromTree.find("ソースツリーでは " + tree.path() + "/resources/ にあります"),
            std::string::npos)
      << fromTree;

  // An installed program has no source tree above it: only where they go.
  const std::string installed =
      utf8(missingIconsHint(elsewhere.path(), wxString::FromUTF8(elsewhere.file("kestrune"))));
  EXPECT_NE(installed.find(elsewhere.path() + "/icons/"), std::string::npos) << installed;
  EXPECT_EQ(installed.find("ソースツリー"), std::string::npos) << installed;
}

}  // namespace
