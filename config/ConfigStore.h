#pragma once
// The settings store: the reader's settings and the remembered session in
// one XML file, ".config.xml" in the working folder unless told otherwise.
// load() reads it once, with the values clamped into their ranges; save()
// writes both through a new file renamed over the old one, keeping the
// elements of the loaded file that this program does not know. A file that
// cannot be read is set aside (see XmlFile). Not for use by two threads at
// once; SettingsInEffect serialises its use.

#include <wx/string.h>

#include "app/Settings.h"
#include "config/xml/KeptElements.h"
#include "config/Preferences.h"
#include "config/Session.h"
#include "config/xml/XmlFile.h"

namespace Config {

class ConfigStore {
 public:
  explicit ConfigStore(const wxString& path = Settings::configFileName);

  // Reads the file; preferences() and session() then hold what it held, or
  // the defaults when it was missing or could not be read.
  LoadResult load();
  const Preferences& preferences() const { return loadedPreferences; }
  const Session& session() const { return loadedSession; }

  // False when the file could not be written; the old one is then intact.
  bool save(const Preferences& preferences, const Session& session);

  const XmlFile& file() const { return xml; }

 private:
  XmlFile xml;
  Preferences loadedPreferences;
  Session loadedSession;
  KeptElements kept;
};

}  // namespace Config
