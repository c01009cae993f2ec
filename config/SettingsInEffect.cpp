/*
 * Publishes the settings and session as shared pointers to constant objects and passes them to the
 * store for writing. A change builds a new object and swaps the pointer under valuesLock;
 * storeLock covers the store and the note about an unusable log folder. open() has to come before
 * any save can succeed. apply() swaps first and saves after, while rememberSession() only swaps.
 */
#include "config/SettingsInEffect.h"

#include "config/ConfigStore.h"

#include "app/Translate.h"

#include "bbs/LogFolder.h"

namespace Config {

// Both pointers start at default objects and are never null, which save() relies on when it
// dereferences them.
SettingsInEffect::SettingsInEffect()
    : currentPreferences(std::make_shared<const Preferences>()),
      currentSession(std::make_shared<const Session>()) {}

// Defined here because destroying the unique_ptr needs the complete ConfigStore, which the header
// only declares.
SettingsInEffect::~SettingsInEffect() = default;

SettingsInEffect& SettingsInEffect::program() {
  static SettingsInEffect owner;
  return owner;
}

LoadResult SettingsInEffect::open(const wxString& path) {
  std::lock_guard<std::mutex> writing(storeLock);
  store = std::make_unique<ConfigStore>(path);
  const LoadResult result = store->load();
  Preferences loaded = store->preferences();
  // Cleared so that a second open() does not report the folder of the first.
  unusableLogFolder.clear();
  if (!loaded.system.logFolder.empty() && !BBS::LogFolder::canWriteIn(loaded.system.logFolder)) {
    unusableLogFolder = loaded.system.logFolder;
    loaded.system.logFolder.clear();
  }
  auto preferences = std::make_shared<const Preferences>(std::move(loaded));
  auto session = std::make_shared<const Session>(store->session());
  // The new objects are ready by now, so readers wait only for two pointer moves.
  std::lock_guard<std::mutex> guard(valuesLock);
  currentPreferences = std::move(preferences);
  currentSession = std::move(session);
  return result;
}

wxString SettingsInEffect::message(const LoadResult& result) const {
  std::lock_guard<std::mutex> writing(storeLock);
  wxString text = store ? store->file().message(result) : wxString();
  if (!unusableLogFolder.empty()) {
    if (!text.empty()) text += "\n\n";
    text += wxString::Format(
        tr("ログの保存先「%s」に書き込めないため、作業フォルダにログを保存します。"),
        unusableLogFolder);
  }
  return text;
}

bool SettingsInEffect::isOpen() const {
  std::lock_guard<std::mutex> writing(storeLock);
  return store != nullptr;
}

std::shared_ptr<const Preferences> SettingsInEffect::preferences() const {
  // The lock covers copying the pointer; the caller's copy then keeps those values alive after a
  // later change.
  std::lock_guard<std::mutex> guard(valuesLock);
  return currentPreferences;
}

std::shared_ptr<const Session> SettingsInEffect::session() const {
  std::lock_guard<std::mutex> guard(valuesLock);
  return currentSession;
}

bool SettingsInEffect::apply(Preferences preferences) {
  auto applied = std::make_shared<const Preferences>(clamped(std::move(preferences)));
  {
    // The inner block releases valuesLock before save(), which takes it again through
    // preferences() and session(). std::mutex is not recursive, so holding it on would block this
    // thread on itself.
    std::lock_guard<std::mutex> guard(valuesLock);
    currentPreferences = std::move(applied);
  }
  return save();
}

void SettingsInEffect::rememberSession(Session session) {
  auto remembered = std::make_shared<const Session>(clamped(std::move(session)));
  std::lock_guard<std::mutex> guard(valuesLock);
  currentSession = std::move(remembered);
}

bool SettingsInEffect::save() {
  // The values are taken once the store is ours, so that of two saves the
  // later one writes the later values.
  std::lock_guard<std::mutex> writing(storeLock);
  if (!store) return false;
  // The temporary shared pointers last until the call returns, so the references stay valid even
  // if apply() swaps the values meanwhile.
  return store->save(*preferences(), *session());
}

std::shared_ptr<const Preferences> current() { return SettingsInEffect::program().preferences(); }

bool apply(Preferences preferences) {
  return SettingsInEffect::program().apply(std::move(preferences));
}

}  // namespace Config
