#include "gui/settings/SettingForm.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/fontpicker.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <stdexcept>

#include "app/Translate.h"
#include "app/UiRequests.h"

namespace {

const char* const settingsCaption = "設定";

// One line of a list box: ASCII art keeps its line breaks in the store only.
wxString oneLine(const wxString& rule) {
  wxString line = rule;
  line.Replace("\r", "");
  line.Replace("\n", " ");
  return line;
}

wxString boardLine(const Config::UserBoard& board) {
  return board.category + " / " + board.name + "  " + board.url;
}

}  // namespace

template <typename Control>
Control& SettingForm::control(const char* name) const {
  auto* found = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &window));
  if (found == nullptr) throw std::logic_error(std::string("no settings control ") + name);
  return *found;
}

SettingForm::SettingForm(wxWindow& formWindow, const Config::Preferences& shown,
                         std::function<bool(const wxString&)> boardUrlRule)
    : window(formWindow), original(shown), isBoardUrl(std::move(boardUrlRule)) {
  const Config::DisplayPreferences& display = shown.display;
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!display.threadFontFace.empty()) font.SetFaceName(display.threadFontFace);
  if (display.threadFontSize > 0) font.SetPointSize(display.threadFontSize);
  control<wxFontPickerCtrl>("ID_FONTPICKERCTRL1").SetSelectedFont(font);

  showSystem(shown.system);
  showFilters(shown.filters);
  userBoards = shown.userBoards;
  showUserBoards();
  control<wxButton>("ID_BUTTON18").Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { addUserBoard(); });
  control<wxButton>("ID_BUTTON19").Bind(wxEVT_BUTTON,
                                        [this](wxCommandEvent&) { removeUserBoard(); });
}

void SettingForm::showSystem(const Config::SystemPreferences& system) {
  control<wxSpinCtrl>("ID_SPINCTRL2").SetValue(system.timeoutSeconds);
  control<wxCheckBox>("ID_CHECKBOX5").SetValue(system.rememberTabs);
  control<wxCheckBox>("ID_CHECKBOX6").SetValue(system.limitRememberedTabs);
  control<wxSpinCtrl>("ID_SPINCTRL3").SetValue(system.tabLimit);
  control<wxCheckBox>("ID_CHECKBOX7").SetValue(system.noNewMessageJump);
  control<wxTextCtrl>("ID_TEXTCTRL16").ChangeValue(system.boardListAddress);
  auto& folder = control<wxTextCtrl>("ID_TEXTCTRL15");
  folder.ChangeValue(system.logFolder);
  auto& folders = control<wxGenericDirCtrl>("ID_GENERICDIRCTRL1");
  folders.SetPath(system.logFolder.empty() ? wxGetCwd() : system.logFolder);
  // Choosing a folder in the tree names it as the log folder; a file
  // chosen names the folder it is in.
  folders.Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [&folders, &folder](wxTreeEvent&) {
    const wxString path = folders.GetPath();
    if (path.empty()) return;
    folder.ChangeValue(wxFileName::DirExists(path) ? path : wxFileName(path).GetPath());
  });
}

void SettingForm::showFilters(const Config::FilterPreferences& filters) {
  using F = Config::FilterPreferences;
  ruleLists.reserve(6);
  bindRuleList("ID_LISTBOX1", "ID_TEXTCTRL2", "ID_BUTTON4", "ID_BUTTON5", &F::addresses);
  bindRuleList("ID_LISTBOX2", "ID_TEXTCTRL3", "ID_BUTTON7", "ID_BUTTON6", &F::beIds);
  bindRuleList("ID_LISTBOX3", "ID_TEXTCTRL4", "ID_BUTTON9", "ID_BUTTON8", &F::ids);
  bindRuleList("ID_LISTBOX4", "ID_TEXTCTRL5", "ID_BUTTON11", "ID_BUTTON10", &F::names);
  bindRuleList("ID_LISTBOX5", "ID_TEXTCTRL6", "ID_BUTTON13", "ID_BUTTON12", &F::words);
  bindRuleList("ID_LISTBOX7", "ID_TEXTCTRL1", "ID_BUTTON1", "ID_BUTTON3", &F::asciiArts);
  for (RuleList& rules : ruleLists) {
    rules.rules = filters.*rules.member;
    for (const wxString& rule : rules.rules) rules.list->Append(oneLine(rule));
  }
  auto& longMessages = control<wxCheckBox>("ID_CHECKBOX2");
  longMessages.SetValue(filters.longMessages);
  longMessages.Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { showLongMessageLines(); });
  control<wxSpinCtrl>("ID_SPINCTRL1").SetValue(filters.longMessageMinimumLines);
  showLongMessageLines();
  control<wxCheckBox>("ID_CHECKBOX3").SetValue(filters.transparentForAll);
}

void SettingForm::showLongMessageLines() {
  // The least number of lines means something only while long messages
  // are hidden.
  const bool hiding = control<wxCheckBox>("ID_CHECKBOX2").GetValue();
  control<wxStaticText>("ID_STATICTEXT6").Enable(hiding);
  control<wxSpinCtrl>("ID_SPINCTRL1").Enable(hiding);
}

void SettingForm::bindRuleList(const char* list, const char* entry, const char* add,
                               const char* remove,
                               std::vector<wxString> Config::FilterPreferences::*member) {
  ruleLists.push_back({&control<wxListBox>(list), &control<wxTextCtrl>(entry), member, {}});
  const size_t index = ruleLists.size() - 1;
  control<wxButton>(add).Bind(wxEVT_BUTTON,
                              [this, index](wxCommandEvent&) { addRule(ruleLists[index]); });
  control<wxButton>(remove).Bind(wxEVT_BUTTON,
                                 [this, index](wxCommandEvent&) { removeRule(ruleLists[index]); });
}

void SettingForm::addRule(RuleList& rules) {
  wxString rule = rules.entry->GetValue();
  rule.Trim(true).Trim(false);
  // A rule of nothing would hide every message.
  if (rule.empty()) {
    uiRequests().showMessage(tr("空の条件は加えられません。"), tr(settingsCaption));
    return;
  }
  const auto known = std::find(rules.rules.begin(), rules.rules.end(), rule);
  if (known == rules.rules.end()) {
    rules.rules.push_back(rule);
    rules.list->Append(oneLine(rule));
    rules.list->SetSelection(static_cast<int>(rules.rules.size()) - 1);
  } else {
    rules.list->SetSelection(static_cast<int>(known - rules.rules.begin()));
  }
  rules.entry->Clear();
}

void SettingForm::removeRule(RuleList& rules) {
  const int chosen = rules.list->GetSelection();
  if (chosen == wxNOT_FOUND) return;
  rules.rules.erase(rules.rules.begin() + chosen);
  rules.list->Delete(chosen);
}

void SettingForm::showUserBoards() {
  auto& list = control<wxListBox>("ID_LISTBOX8");
  list.Clear();
  for (const Config::UserBoard& board : userBoards) list.Append(boardLine(board));
}

void SettingForm::addUserBoard() {
  Config::UserBoard board{control<wxTextCtrl>("ID_TEXTCTRL12").GetValue(),
                          control<wxTextCtrl>("ID_TEXTCTRL13").GetValue(),
                          control<wxTextCtrl>("ID_TEXTCTRL14").GetValue()};
  board.name.Trim(true).Trim(false);
  board.url.Trim(true).Trim(false);
  board.category.Trim(true).Trim(false);
  if (board.name.empty() || board.category.empty()) {
    uiRequests().showMessage(tr("板の名前とカテゴリーを入力してください。"), tr(settingsCaption));
    return;
  }
  if (!isBoardUrl(board.url)) {
    uiRequests().showMessage(
        tr("URLは http://ホスト名/板/ か https://ホスト名/板/ の形で入力してください。"),
        tr(settingsCaption));
    return;
  }
  const auto known = std::find_if(userBoards.begin(), userBoards.end(),
                                  [&](const Config::UserBoard& b) { return b.url == board.url; });
  if (known != userBoards.end()) {
    uiRequests().showMessage(tr("このURLの板はもう加えてあります。"), tr(settingsCaption));
    control<wxListBox>("ID_LISTBOX8").SetSelection(static_cast<int>(known - userBoards.begin()));
    return;
  }
  userBoards.push_back(board);
  showUserBoards();
  control<wxListBox>("ID_LISTBOX8").SetSelection(static_cast<int>(userBoards.size()) - 1);
  control<wxTextCtrl>("ID_TEXTCTRL12").Clear();
  control<wxTextCtrl>("ID_TEXTCTRL13").ChangeValue("http://");
}

void SettingForm::removeUserBoard() {
  auto& list = control<wxListBox>("ID_LISTBOX8");
  const int chosen = list.GetSelection();
  if (chosen == wxNOT_FOUND) {
    uiRequests().showMessage(tr("削除する板を一覧から選んでください。"), tr(settingsCaption));
    return;
  }
  userBoards.erase(userBoards.begin() + chosen);
  showUserBoards();
}

Config::Preferences SettingForm::edited() const {
  Config::Preferences p = original;
  const wxFont font = control<wxFontPickerCtrl>("ID_FONTPICKERCTRL1").GetSelectedFont();
  const wxFont standard = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // The toolkit's own face and size are stored as no choice, so that they
  // follow the desktop's.
  if (font.IsOk()) {
    p.display.threadFontFace = font.GetFaceName() == standard.GetFaceName() &&
                                       original.display.threadFontFace.empty()
                                   ? wxString()
                                   : font.GetFaceName();
    p.display.threadFontSize = font.GetPointSize() == standard.GetPointSize() &&
                                       original.display.threadFontSize == 0
                                   ? 0
                                   : font.GetPointSize();
  }
  p.system.timeoutSeconds = control<wxSpinCtrl>("ID_SPINCTRL2").GetValue();
  p.system.rememberTabs = control<wxCheckBox>("ID_CHECKBOX5").GetValue();
  p.system.limitRememberedTabs = control<wxCheckBox>("ID_CHECKBOX6").GetValue();
  p.system.tabLimit = control<wxSpinCtrl>("ID_SPINCTRL3").GetValue();
  p.system.noNewMessageJump = control<wxCheckBox>("ID_CHECKBOX7").GetValue();
  p.system.logFolder = control<wxTextCtrl>("ID_TEXTCTRL15").GetValue().Strip(wxString::both);
  p.system.boardListAddress =
      control<wxTextCtrl>("ID_TEXTCTRL16").GetValue().Strip(wxString::both);
  p.userBoards = userBoards;
  for (const RuleList& rules : ruleLists) p.filters.*rules.member = rules.rules;
  p.filters.longMessages = control<wxCheckBox>("ID_CHECKBOX2").GetValue();
  p.filters.longMessageMinimumLines = control<wxSpinCtrl>("ID_SPINCTRL1").GetValue();
  p.filters.transparentForAll = control<wxCheckBox>("ID_CHECKBOX3").GetValue();
  return p;
}
