#pragma once
// What the settings window's controls say, as the reader's settings: shows a
// set of settings in the controls, edits the lists ("追加(&A)", "削除(&D)")
// and reads the whole back when the reader applies it. Nothing is put in
// effect here.

#include <wx/string.h>

#include <functional>
#include <vector>

#include "config/Preferences.h"

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxFontPickerCtrl;
class wxGenericDirCtrl;
class wxListBox;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class SettingForm {
 public:
  // The controls are found once by their window names in window. isBoardUrl tells whether an
  // address may name a board of the reader's.
  SettingForm(wxWindow& window, const Config::Preferences& shown,
              std::function<bool(const wxString&)> isBoardUrl);
  SettingForm(const SettingForm&) = delete;
  SettingForm& operator=(const SettingForm&) = delete;

  // The settings shown now; those the window has no control for are kept
  // from the ones it was given.
  Config::Preferences edited() const;

 private:
  // A list of rules with the entry field and buttons that add and remove.
  struct RuleList {
    wxListBox* list;
    wxTextCtrl* entry;
    std::vector<wxString> Config::FilterPreferences::*member;
    std::vector<wxString> rules;  // as the list shows them, in full
  };

  void showSystem(const Config::SystemPreferences& system);
  void showFilters(const Config::FilterPreferences& filters);
  void showUserBoards();
  void bindRuleList(const char* list, const char* entry, const char* add, const char* remove,
                    std::vector<wxString> Config::FilterPreferences::*rules);
  void addRule(RuleList& rules);
  void removeRule(RuleList& rules);
  void addUserBoard();
  void removeUserBoard();
  void showLongMessageLines();

  wxWindow& window;
  // The controls, by what they hold.
  wxFontPickerCtrl& threadFont;
  wxSpinCtrl& timeoutSeconds;
  wxCheckBox& rememberTabs;
  wxCheckBox& limitRememberedTabs;
  wxSpinCtrl& tabLimit;
  wxCheckBox& noNewMessageJump;
  wxTextCtrl& boardListAddressEntry;
  wxTextCtrl& logFolderEntry;
  wxGenericDirCtrl& logFolderTree;
  wxCheckBox& hideLongMessages;
  wxStaticText& longMessageLinesLabel;
  wxSpinCtrl& longMessageMinimumLines;
  wxCheckBox& transparentForAll;
  wxListBox& userBoardList;
  wxTextCtrl& userBoardNameEntry;
  wxTextCtrl& userBoardUrlEntry;
  wxTextCtrl& userBoardCategoryEntry;
  wxButton& addUserBoardButton;
  wxButton& removeUserBoardButton;

  const Config::Preferences original;
  std::function<bool(const wxString&)> isBoardUrl;
  std::vector<RuleList> ruleLists;
  std::vector<Config::UserBoard> userBoards;
};
