#include "app/Settings.h"

#include <gtest/gtest.h>

#include "config/SettingsInEffect.h"

namespace {

using namespace std::chrono_literals;

// The downloads' time-out is the reader's setting; the deadline stays.
TEST(Settings, DownloadTimesFollowTheTimeOutSetting) {
  const Config::Preferences before = *Config::current();
  Config::Preferences changed = before;
  changed.system.timeoutSeconds = 75;
  Config::apply(changed);
  EXPECT_EQ(Settings::downloadTimes().timeout, 75s);
  EXPECT_EQ(Settings::downloadTimes().deadline, 120s);
  // A test's override still wins over the setting.
  Settings::overrideDownloadTimesForTests(Settings::DownloadTimes{200ms, 900ms});
  EXPECT_EQ(Settings::downloadTimes().timeout, 200ms);
  EXPECT_EQ(Settings::downloadTimes().deadline, 900ms);
  Settings::overrideDownloadTimesForTests(std::nullopt);
  // A test may shorten the setting's seconds and still follow the setting.
  Settings::scaleTimeoutSecondForTests(10ms);
  EXPECT_EQ(Settings::downloadTimes().timeout, 750ms);
  EXPECT_EQ(Settings::downloadTimes().deadline, 120s);
  Settings::scaleTimeoutSecondForTests(std::nullopt);
  Config::apply(before);
  EXPECT_EQ(Settings::downloadTimes().timeout, 30s);
}

}  // namespace
