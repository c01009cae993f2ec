#pragma once
// Every name of the service sent to the sample service on loopback by the
// resolve list the environment gives (as the demo does), its authority
// trusted besides the system's, and no menu server of the old form: the
// program, and any program started meanwhile, reads today's form.

#include <string>

#include "support/ScopedEnvironmentVariable.h"
#include "support/TrustedTestAuthority.h"

class TodaysServiceOnLoopback {
 public:
  explicit TodaysServiceOnLoopback(unsigned short port)
      : resolve("KESTRUNE_RESOLVE", "*:" + std::to_string(port) + ":127.0.0.1"),
        authority("KESTRUNE_EXTRA_CA_FILE", trusted.file().utf8_string()) {}

 private:
  const TrustedTestAuthority trusted;
  const ScopedEnvironmentVariable noOldForm{"KESTRUNE_MENU_HOST", ""};
  const ScopedEnvironmentVariable resolve;
  const ScopedEnvironmentVariable authority;
};
