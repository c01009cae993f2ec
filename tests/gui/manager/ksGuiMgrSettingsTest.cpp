// What the GUI manager hands each job's board manager: the settings in
// effect, read afresh for every job.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SettingsProbe.h"

namespace {

using namespace std::chrono_literals;

// Applies preferences through Config::apply and compares what ksGuiMgr::boardManagerSettings()
// returns with them. Both are called without a manager object and no job runs, so the preferences
// in effect are the only state involved. Each test therefore declares a SettingsKeptAside before
// it applies anything.
TEST(ksGuiMgrSettings, TheBoardManagersAreGivenTheSettingsInEffect) {
  const SettingsKeptAside kept;
  Config::Preferences changed = kept.before;
  changed.system.timeoutSeconds = 75;
  // The trailing slash matters: both log folder checks below expect "/data/logs", without it.
  changed.system.logFolder = "/data/logs/";
  changed.proxy.host = "proxy.example";
  changed.proxy.port = 8080;
  // Each filter list gets a value of its own, so a list handed over in another's place fails its
  // comparison.
  changed.filters.names = {"name"};
  changed.filters.addresses = {"sage"};
  changed.filters.ids = {"ID1"};
  changed.filters.beIds = {"123"};
  changed.filters.words = {"word"};
  changed.filters.asciiArts = {"art"};
  changed.filters.longMessages = true;
  changed.filters.longMessageMinimumLines = 12;
  changed.filters.transparentForAll = true;
  Config::apply(changed);

  const BBS::BbsMgrSettings given = ksGuiMgr::boardManagerSettings();

  EXPECT_EQ(given.transfer.timeout, 75s);
  // The whole download's deadline is no setting of the reader's.
  EXPECT_EQ(given.transfer.deadline, BBS::TCP_IP::TransferPolicy().deadline);
  EXPECT_EQ(given.transfer.proxy, "proxy.example:8080");
  EXPECT_TRUE(given.transfer.extraTrustedCertificates.empty());
  EXPECT_EQ(given.logFolder.logRoot(), "/data/logs");
  EXPECT_EQ(ksGuiMgr::logFolder().logRoot(), "/data/logs");
  EXPECT_EQ(given.filters.names, std::vector<wxString>{"name"});
  EXPECT_EQ(given.filters.addresses, std::vector<wxString>{"sage"});
  EXPECT_EQ(given.filters.ids, std::vector<wxString>{"ID1"});
  EXPECT_EQ(given.filters.beIds, std::vector<wxString>{"123"});
  EXPECT_EQ(given.filters.words, std::vector<wxString>{"word"});
  EXPECT_EQ(given.filters.asciiArt, std::vector<wxString>{"art"});
  EXPECT_TRUE(given.filters.longMessages);
  EXPECT_EQ(given.filters.minLines, 12u);
  EXPECT_TRUE(given.filters.transparent);
  // None of the preferences set above concerns the index, so the connection's default must arrive
  // unchanged.
  EXPECT_EQ(given.indexBusyTimeout, SQLite::SQLiteConnection::defaultBusyTimeout);
}

TEST(ksGuiMgrSettings, AProxyHostWithoutAPortIsGivenAlone) {
  const SettingsKeptAside kept;
  Config::Preferences changed = kept.before;
  changed.proxy.host = "proxy.example";
  // Port 0 stands for no port: the host must come back alone, not as "proxy.example:0".
  changed.proxy.port = 0;
  Config::apply(changed);
  EXPECT_EQ(ksGuiMgr::boardManagerSettings().transfer.proxy, "proxy.example");

  // The reverse case: a port without a host must give an empty proxy, not ":8080".
  changed.proxy.host.clear();
  changed.proxy.port = 8080;
  Config::apply(changed);
  // No host of the reader's own: the environment's proxy, if any.
  EXPECT_TRUE(ksGuiMgr::boardManagerSettings().transfer.proxy.empty());
}

TEST(ksGuiMgrSettings, TheDefaultsGiveTheProgramsOwnBounds) {
  const SettingsKeptAside kept;
  // Default preferences, not kept.before, so the expected numbers do not depend on what was in
  // effect earlier.
  Config::apply(Config::Preferences());

  const BBS::BbsMgrSettings given = ksGuiMgr::boardManagerSettings();

  EXPECT_EQ(given.transfer.timeout, 30s);
  EXPECT_EQ(given.transfer.deadline, 120s);
  EXPECT_TRUE(given.transfer.proxy.empty());
  EXPECT_TRUE(given.logFolder.logRoot().empty());
}

}  // namespace
