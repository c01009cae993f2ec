#include "app/Settings.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "config/SettingsInEffect.h"

namespace Settings {

namespace {

// Milliseconds, or 0 when no test shortened the bound; atomic because the
// downloads read them on worker threads.
std::atomic<long long> testTimeout{0};
std::atomic<long long> testDeadline{0};
std::atomic<long long> testSecond{0};

// Read on worker threads, set on the GUI thread.
std::mutex stringsLock;
wxString trustedForTests;  // guarded by stringsLock

// A fresh copy: the toolkit's strings share nothing across threads only
// when copied by their characters.
wxString copyOf(const wxString& text) {
  std::lock_guard<std::mutex> guard(stringsLock);
  return wxString(text.wc_str());
}

void assign(wxString& to, const wxString& from) {
  std::lock_guard<std::mutex> guard(stringsLock);
  to = wxString(from.wc_str());
}

unsigned short portFromEnvironment(unsigned short otherwise) {
  const char* value = std::getenv("KESTRUNE_HTTP_PORT");
  if (value == nullptr || *value == '\0') return otherwise;
  char* end = nullptr;
  const long port = std::strtol(value, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) return otherwise;
  return static_cast<unsigned short>(port);
}

}  // namespace

DownloadTimes downloadTimes() {
  const long long timeout = testTimeout.load();
  const long long deadline = testDeadline.load();
  const long long second = testSecond.load();
  const int readersTimeout = Config::current()->system.timeoutSeconds;
  return {timeout > 0  ? std::chrono::milliseconds(timeout)
          : second > 0 ? std::chrono::milliseconds(second * readersTimeout)
                       : std::chrono::milliseconds(std::chrono::seconds(readersTimeout)),
          deadline > 0 ? std::chrono::milliseconds(deadline)
                       : std::chrono::seconds(downloadDeadlineSeconds)};
}

void overrideDownloadTimesForTests(std::optional<DownloadTimes> times) {
  testTimeout = times ? times->timeout.count() : 0;
  testDeadline = times ? times->deadline.count() : 0;
}

void scaleTimeoutSecondForTests(std::optional<std::chrono::milliseconds> second) {
  testSecond = second ? second->count() : 0;
}

wxString menuServerHost() {
  const char* value = std::getenv("KESTRUNE_MENU_HOST");
  if (value != nullptr && *value != '\0') return wxString::FromUTF8(value);
  return "menu.2ch.net";
}

unsigned short httpPort() { return portFromEnvironment(80); }

unsigned short httpsPort() { return portFromEnvironment(443); }

wxString proxyAddress() {
  const std::shared_ptr<const Config::Preferences> settings = Config::current();
  const Config::ProxyPreferences& proxy = settings->proxy;
  if (proxy.host.empty()) return {};
  return proxy.port > 0 ? wxString::Format("%s:%d", proxy.host, proxy.port) : proxy.host;
}

wxString trustedCertificateFileForTests() { return copyOf(trustedForTests); }

void trustCertificateFileForTests(const wxString& path) { assign(trustedForTests, path); }

}  // namespace Settings
