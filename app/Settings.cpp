#include "app/Settings.h"

#include <cstdlib>

namespace Settings {

namespace {

unsigned short portFromEnvironment(unsigned short otherwise) {
  const char* value = std::getenv("KESTRUNE_HTTP_PORT");
  if (value == nullptr || *value == '\0') return otherwise;
  char* end = nullptr;
  const long port = std::strtol(value, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) return otherwise;
  return static_cast<unsigned short>(port);
}

}  // namespace

wxString menuServerHost() {
  const char* value = std::getenv("KESTRUNE_MENU_HOST");
  if (value != nullptr && *value != '\0') return wxString::FromUTF8(value);
  return "menu.2ch.net";
}

unsigned short httpPort() { return portFromEnvironment(80); }

unsigned short httpsPort() { return portFromEnvironment(443); }

}  // namespace Settings
