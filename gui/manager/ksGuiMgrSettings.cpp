// The GUI manager's part in the reader's settings: putting them in effect for
// the settings window and bringing the open windows up to date.

#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksSettingsChange.h"

std::vector<std::vector<ksGuiMgr::BoardEntry>> ksGuiMgr::userBoardList() {
  return ksBoardEntries::fromUserBoards(Config::current()->userBoards, names);
}

Config::Preferences ksGuiMgr::settingsInEffect() { return *Config::current(); }

bool ksGuiMgr::applySettings(const Config::Preferences& preferences) {
  return ksSettingsChange::apply(preferences, *owner);
}
