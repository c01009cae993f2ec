#pragma once
// The one owner of the settings in effect and of the remembered session:
// the windows read it, the GUI manager hands each job's board manager what
// it needs of it (filters, log folder, time-out, proxy), the settings window
// applies changes to it, and nothing keeps a copy of its own. Reading
// is cheap and safe from any thread: a reader takes a shared pointer to the
// current values, which a later change replaces and never alters. The store
// is written when settings are applied and when save() is called (at quit);
// writes are serialised, so the file always ends with the latest values.

#include <wx/string.h>

#include <memory>
#include <mutex>

#include "app/Settings.h"
#include "config/Preferences.h"
#include "config/Session.h"
#include "config/xml/XmlFile.h"

namespace Config {

class ConfigStore;

class SettingsInEffect {
 public:
  SettingsInEffect();
  ~SettingsInEffect();
  SettingsInEffect(const SettingsInEffect&) = delete;
  SettingsInEffect& operator=(const SettingsInEffect&) = delete;

  // The program's one owner. Until the program opens its store it holds the
  // defaults and writes nothing.
  static SettingsInEffect& program();

  // Reads the store at path and puts what it holds in effect; apply() and
  // save() write there from now on. The result says whether the file was
  // set aside, for the one message to the reader (see message()). A log
  // folder the store names is checked as one chosen in the settings window
  // is: one that takes no files is not put in effect (the working folder
  // holds the logs) and the message says so.
  LoadResult open(const wxString& path = Settings::configFileName);
  // What the reader is to be told once about what open() found, or empty.
  wxString message(const LoadResult& result) const;

  std::shared_ptr<const Preferences> preferences() const;
  std::shared_ptr<const Session> session() const;

  // Puts preferences in effect, clamped, and writes the store. False when
  // the store could not be written (or none is open): the preferences are
  // in effect all the same.
  bool apply(Preferences preferences);
  // Keeps the session for the next save().
  void rememberSession(Session session);
  // Writes the store with the values in effect; false as for apply().
  bool save();
  // Whether a store was opened: only then is a failed save worth telling.
  bool isOpen() const;

 private:
  mutable std::mutex valuesLock;
  std::shared_ptr<const Preferences> currentPreferences;
  std::shared_ptr<const Session> currentSession;
  // Held for opening and writing the store; valuesLock may be taken inside
  // it, never the other way round.
  mutable std::mutex storeLock;
  std::unique_ptr<ConfigStore> store;
  wxString unusableLogFolder;  // the store's log folder, when it took no files
};

// The program's settings in effect: SettingsInEffect::program().preferences().
std::shared_ptr<const Preferences> current();
// SettingsInEffect::program().apply(preferences).
bool apply(Preferences preferences);

}  // namespace Config
