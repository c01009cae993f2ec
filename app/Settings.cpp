#include "app/Settings.h"

#include <atomic>
#include <cstdlib>

#include "config/SettingsInEffect.h"

namespace Settings {

namespace {

// Milliseconds, or 0 when no test shortened the bound; atomic because the
// downloads read them on worker threads.
std::atomic<long long> testTimeout{0};
std::atomic<long long> testDeadline{0};

}  // namespace

DownloadTimes downloadTimes() {
  const long long timeout = testTimeout.load();
  const long long deadline = testDeadline.load();
  return {timeout > 0 ? std::chrono::milliseconds(timeout)
                      : std::chrono::seconds(Config::current()->system.timeoutSeconds),
          deadline > 0 ? std::chrono::milliseconds(deadline)
                       : std::chrono::seconds(downloadDeadlineSeconds)};
}

void overrideDownloadTimesForTests(std::optional<DownloadTimes> times) {
  testTimeout = times ? times->timeout.count() : 0;
  testDeadline = times ? times->deadline.count() : 0;
}

wxString menuServerHost() {
  const char* value = std::getenv("KESTRUNE_MENU_HOST");
  if (value != nullptr && *value != '\0') return wxString::FromUTF8(value);
  return "menu.2ch.net";
}

unsigned short httpPort() {
  const char* value = std::getenv("KESTRUNE_HTTP_PORT");
  if (value == nullptr || *value == '\0') return 80;
  char* end = nullptr;
  const long port = std::strtol(value, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) return 80;
  return static_cast<unsigned short>(port);
}

}  // namespace Settings
