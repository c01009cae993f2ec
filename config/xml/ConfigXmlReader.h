#pragma once
// Reads the settings and the session from the store's document. A value
// that is not a number or a truth value where one belongs keeps its
// default; elements this program does not know are kept aside with their
// place. The values are not clamped here.

#include "config/xml/KeptElements.h"
#include "config/PreferenceFields.h"
#include "config/Preferences.h"
#include "config/Session.h"

class wxXmlNode;

namespace Config {

class ConfigXmlReader {
 public:
  explicit ConfigXmlReader(KeptElements& keptElements) : kept(keptElements) {}

  void read(const wxXmlNode& root, Preferences& preferences, Session& session);

 private:
  void readSection(const wxXmlNode& section, const wxString& path,
                   const PreferenceFields::Section& layout, Preferences& preferences);
  std::vector<wxString> readList(const wxXmlNode& list, const wxString& path, const char* item);
  void readUserBoards(const wxXmlNode& list, const wxString& path, Preferences& preferences);
  void readSession(const wxXmlNode& element, const wxString& path, Session& session);
  void readBoardTabs(const wxXmlNode& list, const wxString& path, Session& session);
  void readThreadViewBoards(const wxXmlNode& list, const wxString& path, Session& session);
  void keep(const wxXmlNode& element, const wxString& path);

  KeptElements& kept;
};

}  // namespace Config
