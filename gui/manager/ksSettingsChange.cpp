/*
 * Applies new preferences in a fixed order: test a changed log folder, put the settings in effect,
 * update the windows, then inform the reader. Only the folder test can refuse; a failed save still
 * returns true.
 */
#include "gui/manager/ksSettingsChange.h"

#include <memory>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/LogFolder.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksWindowOwner.h"

namespace {

const char* const settingsCaption = "設定";

}  // namespace

bool ksSettingsChange::apply(const Config::Preferences& preferences, ksWindowOwner& windows) {
  const std::shared_ptr<const Config::Preferences> before = Config::current();
  // An unchanged folder is not tested again, so other settings can be changed even while it cannot
  // be written.
  const bool logFolderMoved = preferences.system.logFolder != before->system.logFolder;
  if (logFolderMoved && !preferences.system.logFolder.empty() &&
      !BBS::LogFolder::canWriteIn(preferences.system.logFolder)) {
    uiRequests().showMessage(
        wxString::Format(tr("ログの保存先「%s」に書き込めません。\n"
                            "書き込めるフォルダを選んでください。設定は変更していません。"),
                         preferences.system.logFolder),
        tr(settingsCaption));
    return false;
  }
  const bool stored = Config::apply(preferences);
  // Follows Config::apply, so that a window reading the current settings finds the new ones.
  windows.settingsApplied();
  if (logFolderMoved) {
    uiRequests().showMessage(tr("ログの保存先を変更しました。\n"
                                "これまでに保存したスレッドは元の場所に残ります。"),
                             tr(settingsCaption));
  }
  if (!stored) {
    uiRequests().showMessage(tr("設定を保存できませんでした。\n"
                                "変更はこのまま有効ですが、次に起動したときには元に戻ります。"),
                             tr(settingsCaption));
  }
  return true;
}
