/*
 * Translates the preferences in effect into the settings a board manager takes, and looks in the
 * log folder for stored copies. No state is kept here: the folder is looked up again for each
 * question, so an answer holds only for the moment it was asked.
 */
#include "gui/manager/ksJobSettings.h"

#include <wx/filename.h>

#include <chrono>
#include <memory>

#include "app/Settings.h"
#include "config/SettingsInEffect.h"

BBS::BbsMgrSettings ksJobSettings::boardManagerSettings() {
  // Held to the end of the function, so that every field comes from one set of preferences and the
  // references into it stay valid.
  const std::shared_ptr<const Config::Preferences> settings = Config::current();
  BBS::BbsMgrSettings given;
  const Config::FilterPreferences& filters = settings->filters;
  given.filters.names = filters.names;
  given.filters.addresses = filters.addresses;
  given.filters.ids = filters.ids;
  given.filters.beIds = filters.beIds;
  given.filters.words = filters.words;
  given.filters.asciiArt = filters.asciiArts;
  given.filters.longMessages = filters.longMessages;
  given.filters.minLines = static_cast<std::size_t>(filters.longMessageMinimumLines);
  given.filters.transparent = filters.transparentForAll;
  given.logFolder = BBS::LogFolder(settings->system.logFolder);
  given.transfer.timeout = std::chrono::seconds(settings->system.timeoutSeconds);
  // Set by tests and the demo alone, to reach the sample service.
  given.transfer.resolveList = Settings::resolveList();
  given.transfer.extraTrustedCertificates = Settings::extraTrustedCertificates();
  const Config::ProxyPreferences& proxy = settings->proxy;
  // Without a host no proxy is set, whatever the port. Host "cache" with port 8080 gives
  // "cache:8080"; with port 0 it gives "cache".
  if (!proxy.host.empty()) {
    given.transfer.proxy =
        proxy.port > 0 ? wxString::Format("%s:%d", proxy.host, proxy.port) : proxy.host;
  }
  return given;
}

BBS::LogFolder ksJobSettings::logFolder() {
  return BBS::LogFolder(Config::current()->system.logFolder);
}

bool ksJobSettings::hasStoredThreadList(const BBS::BoardAddress& board) {
  return BBS::LogFolder::isSafeBoardKey(board.boardKey()) &&
         wxFileName::FileExists(logFolder().subjectPath(board.boardKey()));
}

// Both keys are checked before datPath is called, so a refused key never becomes part of a path.
bool ksJobSettings::hasStoredThread(const BBS::ThreadAddress& thread) {
  const wxString& boardKey = thread.board().boardKey();
  return BBS::LogFolder::isSafeBoardKey(boardKey) &&
         BBS::LogFolder::isSafeThreadKey(thread.threadKey()) &&
         wxFileName::FileExists(logFolder().datPath(boardKey, thread.threadKey()));
}
