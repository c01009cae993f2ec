#include "config/ConfigStore.h"

#include <wx/xml/xml.h>

#include "config/xml/ConfigXmlNames.h"
#include "config/xml/ConfigXmlReader.h"
#include "config/xml/ConfigXmlWriter.h"

namespace Config {

// The user's alone: the remembered name may hold a trip's key ("name#key"),
// which is as secret as a password.
ConfigStore::ConfigStore(const wxString& path) : xml(path, XmlNames::root, wxS_IRUSR | wxS_IWUSR) {}

LoadResult ConfigStore::load() {
  loadedPreferences = Preferences();
  loadedSession = Session();
  kept.clear();
  wxXmlDocument document;
  const LoadResult result = xml.load(document);
  if (result.outcome == LoadResult::Outcome::loaded) {
    Preferences preferences;
    Session session;
    ConfigXmlReader(kept).read(*document.GetRoot(), preferences, session);
    loadedPreferences = clamped(std::move(preferences));
    loadedSession = clamped(std::move(session));
  }
  return result;
}

bool ConfigStore::save(const Preferences& preferences, const Session& session) {
  const auto document = writeConfigXml(clamped(preferences), clamped(session), kept);
  return xml.save(*document);
}

}  // namespace Config
