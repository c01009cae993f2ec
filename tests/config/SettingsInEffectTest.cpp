/*
 * Checks the object that holds the preferences and session in use and keeps them in step with the
 * store file in the working directory. open() puts the stored values in effect, apply() replaces
 * the preferences and writes them, and rememberSession() replaces the session, which save() then
 * writes. Until open() has run, changes take effect in memory only. Several tests read the result
 * back through a separate ConfigStore, so that the file is checked and not the values in memory.
 */
#include "config/SettingsInEffect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "config/ConfigStore.h"
#include "support/TempDir.h"

namespace {

using namespace Config;
using Outcome = LoadResult::Outcome;

TEST(SettingsInEffect, HoldsTheDefaultsAndWritesNothingUntilOpened) {
  WorkingDirectory wd;
  SettingsInEffect settings;
  EXPECT_EQ(*settings.preferences(), Preferences());
  Preferences changed;
  changed.system.timeoutSeconds = 60;
  // The result tells whether the store was written, so it is false here although the new value is
  // in effect at once.
  EXPECT_FALSE(settings.apply(changed));
  EXPECT_EQ(settings.preferences()->system.timeoutSeconds, 60);
  EXPECT_FALSE(settings.save());
  EXPECT_FALSE(fileExists(wd.file(".config.xml")));
}

// A log folder written into the store by hand is checked as one chosen in
// the settings window: one that takes no files is not used, and the reader
// is told.
TEST(SettingsInEffect, StoredLogFolderThatTakesNoFilesIsNotUsed) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("a-file"), "");
  // The first folder does not exist and the second is a plain file, so neither can take a log
  // file.
  for (const std::string& folder : {wd.file("missing/folder"), wd.file("a-file")}) {
    Preferences stored;
    stored.system.logFolder = wxString::FromUTF8(folder);
    // ConfigStore writes the folder as given. The check under test is the one made by open().
    ASSERT_TRUE(ConfigStore().save(stored, Session()));
    SettingsInEffect settings;
    const LoadResult result = settings.open();
    EXPECT_TRUE(settings.preferences()->system.logFolder.empty()) << folder;
    // The text has to name the rejected folder, since the setting itself is now empty.
    EXPECT_NE(settings.message(result).find(wxString::FromUTF8(folder)), wxString::npos);
  }
  Preferences usable;
  usable.system.logFolder = wxString::FromUTF8(wd.path());
  ASSERT_TRUE(ConfigStore().save(usable, Session()));
  SettingsInEffect settings;
  const LoadResult result = settings.open();
  EXPECT_EQ(settings.preferences()->system.logFolder, wxString::FromUTF8(wd.path()));
  EXPECT_TRUE(settings.message(result).empty());
}

TEST(SettingsInEffect, OpenPutsTheStoreInEffect) {
  WorkingDirectory wd;
  Preferences stored;
  stored.writing.name = "reader";
  Session session;
  session.mainSashPosition = 150;
  ASSERT_TRUE(ConfigStore().save(stored, session));
  SettingsInEffect settings;
  EXPECT_EQ(settings.open().outcome, Outcome::loaded);
  EXPECT_EQ(*settings.preferences(), stored);
  EXPECT_EQ(*settings.session(), session);
}

// Applying clamps, replaces what readers see from then on, and writes the
// store; a reader that took the values before keeps its own unchanged.
TEST(SettingsInEffect, ApplyClampsReplacesAndWrites) {
  WorkingDirectory wd;
  SettingsInEffect settings;
  settings.open();
  // The shared pointer keeps this set alive after it is replaced, so its time-out is still 30
  // below, while the 1000 applied shows up as 180.
  const std::shared_ptr<const Preferences> before = settings.preferences();
  Preferences changed;
  changed.system.timeoutSeconds = 1000;
  changed.filters.words = {"", "word"};
  EXPECT_TRUE(settings.apply(changed));
  EXPECT_EQ(before->system.timeoutSeconds, 30);
  EXPECT_EQ(settings.preferences()->system.timeoutSeconds, 180);
  EXPECT_EQ(settings.preferences()->filters.words, std::vector<wxString>{"word"});
  ConfigStore written;
  ASSERT_EQ(written.load().outcome, Outcome::loaded);
  EXPECT_EQ(written.preferences(), *settings.preferences());
}

TEST(SettingsInEffect, RememberedSessionIsWrittenBySave) {
  WorkingDirectory wd;
  SettingsInEffect settings;
  settings.open();
  Session session;
  session.boardTabs = {{"board", *BBS::BoardAddress::fromUrl("http://example.net/board/")}};
  // There is one tab, so index 4 is out of range and rememberSession() brings it back to 0.
  session.frontBoardTab = 4;
  settings.rememberSession(session);
  EXPECT_EQ(settings.session()->frontBoardTab, 0);
  ASSERT_TRUE(settings.save());
  ConfigStore written;
  written.load();
  // Only the tabs are compared, as the front index was changed from 4 to 0 on the way in.
  EXPECT_EQ(written.session().boardTabs, session.boardTabs);
}

TEST(SettingsInEffect, BrokenStoreIsToldAboutOnceAndReplacedBySave) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(".config.xml"), "<config><system>");
  SettingsInEffect settings;
  const LoadResult result = settings.open();
  EXPECT_EQ(result.outcome, Outcome::setAside);
  const wxString message = settings.message(result);
  EXPECT_NE(message.find(".config.xml.broken"), wxString::npos) << message;
  EXPECT_EQ(*settings.preferences(), Preferences());
  // The broken bytes have been moved to another name by now, so a new file can be written without
  // losing them.
  EXPECT_TRUE(settings.save());
  EXPECT_EQ(readFileBytes(wd.file(".config.xml.broken")), "<config><system>");
  SettingsInEffect next;
  EXPECT_EQ(next.open().outcome, Outcome::loaded);
}

// Workers read while the settings window applies: every reader sees one
// whole set of values, never a mix, and the file ends with the last one.
TEST(SettingsInEffect, ReadersOnOtherThreadsSeeWholeValues) {
  WorkingDirectory wd;
  SettingsInEffect settings;
  settings.open();
  Preferences first;
  // Every set applied in this test has the same number in both fields, so a reader that finds them
  // different has seen a mixed set. This must be in effect before the readers start, because the
  // defaults, 30 and 1000, differ.
  first.system.timeoutSeconds = first.system.tabLimit = 30;
  settings.apply(first);
  std::atomic<bool> done{false};
  std::atomic<int> mixed{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!done) {
        // Both fields are read through one pointer. Two calls to preferences() could fall on
        // either side of an apply() and differ without any mix.
        const auto p = settings.preferences();
        if (p->system.timeoutSeconds != p->system.tabLimit) ++mixed;
      }
    });
  }
  Preferences last;
  // The values stay within the ranges of both fields. A value of 190 would be clamped to 180 as a
  // time-out but kept as a tab limit, and the readers would count a mix.
  for (int value = 30; value <= 180; value += 10) {
    Preferences p;
    p.system.timeoutSeconds = value;
    p.system.tabLimit = value;
    settings.apply(p);
    last = p;
  }
  // Must come before the joins, since the readers loop until they see it.
  done = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(mixed, 0);
  ConfigStore written;
  written.load();
  EXPECT_EQ(written.preferences(), last);
}

}  // namespace
