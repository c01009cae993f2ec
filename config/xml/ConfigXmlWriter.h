#pragma once
// Makes the store's document from the settings and the session, with the
// elements kept from the loaded file put back where they stood. Characters
// that XML 1.0 cannot hold (control characters, lone surrogates) are left
// out of the values, since a file holding them could not be read again.

#include <memory>

#include "config/xml/KeptElements.h"
#include "config/Preferences.h"
#include "config/Session.h"

class wxXmlDocument;

namespace Config {

std::unique_ptr<wxXmlDocument> writeConfigXml(const Preferences& preferences,
                                              const Session& session, const KeptElements& kept);

}  // namespace Config
