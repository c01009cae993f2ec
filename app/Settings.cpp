/*
 * Reads the environment anew at each call and keeps no copy. An unset variable gives an empty text
 * or list, or the scheme's usual port.
 */
#include "app/Settings.h"

#include <cstdlib>

namespace Settings {

namespace {

wxString fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? wxString::FromUTF8(value) : wxString();
}

unsigned short portFromEnvironment(unsigned short otherwise) {
  const char* value = std::getenv("KESTRUNE_HTTP_PORT");
  if (value == nullptr || *value == '\0') return otherwise;
  char* end = nullptr;
  const long port = std::strtol(value, &end, 10);
  // The whole value must be a number in range: "8080x" stops at "x" and falls back, as does "0".
  // An overflowing number comes back as the limit of long, which the range rejects.
  if (*end != '\0' || port < 1 || port > 65535) return otherwise;
  return static_cast<unsigned short>(port);
}

}  // namespace

wxString menuHostOverride() { return fromEnvironment("KESTRUNE_MENU_HOST"); }

unsigned short httpPort() { return portFromEnvironment(80); }

unsigned short httpsPort() { return portFromEnvironment(443); }

std::vector<wxString> resolveList() {
  std::vector<wxString> entries;
  wxString entry;
  // The blank added at the end closes the last entry; the empty check drops runs of separators, so
  // "a, b" gives two entries.
  for (const wxUniChar c : fromEnvironment("KESTRUNE_RESOLVE") + " ") {
    if (c == ',' || c == ' ' || c == '\t' || c == '\n') {
      if (!entry.empty()) entries.push_back(entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
  return entries;
}

wxString extraTrustedCertificates() { return fromEnvironment("KESTRUNE_EXTRA_CA_FILE"); }

}  // namespace Settings
