// The GUI manager's part in the reader's settings: putting them in effect for
// the settings window, bringing the open windows up to date and handing them
// to the board manager of each job.

#include <algorithm>
#include <chrono>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/LogFolder.h"
#include "bbs/address/BoardAddress.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowOwner.h"

namespace {

const char* const settingsCaption = "設定";

}  // namespace

std::vector<std::vector<ksGuiMgr::BoardEntry>> ksGuiMgr::userBoardList() {
  const std::shared_ptr<const Config::Preferences> settings = Config::current();
  std::vector<std::vector<BoardEntry>> categories;
  for (const Config::UserBoard& board : settings->userBoards) {
    const auto address = BBS::BoardAddress::fromUrl(board.url);
    if (!address) continue;
    auto category = std::find_if(categories.begin(), categories.end(), [&](const auto& entries) {
      return entries.front().name == board.category;
    });
    if (category == categories.end()) {
      categories.push_back({BoardEntry{board.category, BBS::BoardAddress()}});
      category = categories.end() - 1;
    }
    names.met(*address, board.name);
    category->push_back({board.name, *address});
  }
  return categories;
}

bool ksGuiMgr::isUserBoardUrl(const wxString& url) {
  return BBS::BoardAddress::fromUrl(url).has_value();
}

Config::Preferences ksGuiMgr::settingsInEffect() { return *Config::current(); }

BBS::BbsMgrSettings ksGuiMgr::boardManagerSettings() {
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
  if (!proxy.host.empty()) {
    given.transfer.proxy =
        proxy.port > 0 ? wxString::Format("%s:%d", proxy.host, proxy.port) : proxy.host;
  }
  return given;
}

BBS::LogFolder ksGuiMgr::logFolder() { return BBS::LogFolder(Config::current()->system.logFolder); }

bool ksGuiMgr::applySettings(const Config::Preferences& preferences) {
  const std::shared_ptr<const Config::Preferences> before = Config::current();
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
  owner->settingsApplied();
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
