#pragma once
// Putting the reader's settings in effect: stored, the open windows brought
// up to date, and the reader told what the change means for them.

#include "config/Preferences.h"

class ksWindowOwner;

class ksSettingsChange {
 public:
  // A log folder that cannot be written is refused with a message: then
  // nothing changes and the result is false.
  static bool apply(const Config::Preferences& preferences, ksWindowOwner& windows);
};
