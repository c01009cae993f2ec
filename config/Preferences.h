#pragma once
// The reader's settings, with their defaults: what the settings window edits,
// the windows read and the GUI manager hands down to the board managers.
// Plain values; the one copy in effect is held by SettingsInEffect.

#include <wx/string.h>

#include <vector>

#include "app/Settings.h"

namespace Config {

struct DisplayPreferences {
  wxString threadFontFace;  // empty: the toolkit's face
  int threadFontSize = 0;   // 0: the toolkit's size
};

struct SystemPreferences {
  int timeoutSeconds = Settings::httpTimeoutSeconds;
  bool rememberTabs = true;
  bool limitRememberedTabs = true;
  int tabLimit = Settings::tabLimitRange.max;
  bool noNewMessageJump = true;  // "新着ジャンプをしない"
  wxString logFolder;            // empty: the working folder
  // The page the board list is fetched from: a full http:// or https://
  // address.
  wxString boardListAddress = Settings::defaultBoardListAddress;
};

struct ProxyPreferences {
  wxString host;  // empty: no proxy of the reader's own
  int port = 0;
};

struct UserBoard {
  wxString name;
  wxString url;
  wxString category;
};

// The rules that hide messages ("あぼーん"). An empty rule is never kept.
struct FilterPreferences {
  std::vector<wxString> addresses;
  std::vector<wxString> beIds;
  std::vector<wxString> ids;
  std::vector<wxString> names;
  std::vector<wxString> words;
  bool longMessages = false;
  int longMessageMinimumLines = Settings::longMessageLinesRange.min;
  bool transparentForAll = false;  // "全てのあぼーんキーワードで透明あぼーんする"
  std::vector<wxString> asciiArts;
};

// Remembered for the next writing window.
struct WritingPreferences {
  wxString name;
  wxString mail;
  bool sage = false;
};

struct Preferences {
  DisplayPreferences display;
  SystemPreferences system;
  ProxyPreferences proxy;
  std::vector<UserBoard> userBoards;
  FilterPreferences filters;
  WritingPreferences writing;
};

// Values clamped into their ranges, empty filter rules left out, and a
// board-list address that names no page replaced by the default.
Preferences clamped(Preferences preferences);

bool operator==(const UserBoard& a, const UserBoard& b);
bool operator==(const Preferences& a, const Preferences& b);
inline bool operator!=(const Preferences& a, const Preferences& b) { return !(a == b); }

}  // namespace Config
