/*
 * Carries settings between a Config::Preferences value and the window's controls. The constructor
 * finds the controls by name, fills them and binds the list buttons; from then on the handlers
 * edit the rule lists and the reader's boards in memory. Those vectors hold the real data and the
 * list boxes just show them, row for row, so both must change together. Finally edited() puts the
 * control values and the vectors over a copy of the original settings.
 */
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
  // "a\r\nb" becomes "a b". The result is for display; the full rule stays in RuleList::rules.
  wxString line = rule;
  line.Replace("\r", "");
  line.Replace("\n", " ");
  return line;
}

// For display only: the row is not read back, as userBoards holds the fields.
wxString boardLine(const Config::UserBoard& board) {
  return board.category + " / " + board.name + "  " + board.url;
}

// The control of window that bears name, as the settings window names it.
template <typename Control>
Control& control(wxWindow& window, const char* name) {
  // Searches window and its descendants. A control of another type than asked for fails the cast
  // and ends in the same exception as a missing one, so a renamed table row shows up as soon as
  // the form is made.
  auto* found = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &window));
  if (found == nullptr) throw std::logic_error(std::string("no settings control ") + name);
  return *found;
}

}  // namespace

// The references are bound before the body runs, so the pages must already exist in formWindow.
// The handlers capture this, which is why the form cannot be copied and must live as long as its
// controls can send events.
SettingForm::SettingForm(wxWindow& formWindow, const Config::Preferences& shown,
                         std::function<bool(const wxString&)> boardUrlRule)
    : window(formWindow),
      threadFont(control<wxFontPickerCtrl>(formWindow, "ID_FONTPICKERCTRL1")),
      timeoutSeconds(control<wxSpinCtrl>(formWindow, "ID_SPINCTRL2")),
      rememberTabs(control<wxCheckBox>(formWindow, "ID_CHECKBOX5")),
      limitRememberedTabs(control<wxCheckBox>(formWindow, "ID_CHECKBOX6")),
      tabLimit(control<wxSpinCtrl>(formWindow, "ID_SPINCTRL3")),
      noNewMessageJump(control<wxCheckBox>(formWindow, "ID_CHECKBOX7")),
      boardListAddressEntry(control<wxTextCtrl>(formWindow, "ID_TEXTCTRL16")),
      logFolderEntry(control<wxTextCtrl>(formWindow, "ID_TEXTCTRL15")),
      logFolderTree(control<wxGenericDirCtrl>(formWindow, "ID_GENERICDIRCTRL1")),
      hideLongMessages(control<wxCheckBox>(formWindow, "ID_CHECKBOX2")),
      longMessageLinesLabel(control<wxStaticText>(formWindow, "ID_STATICTEXT6")),
      longMessageMinimumLines(control<wxSpinCtrl>(formWindow, "ID_SPINCTRL1")),
      transparentForAll(control<wxCheckBox>(formWindow, "ID_CHECKBOX3")),
      userBoardList(control<wxListBox>(formWindow, "ID_LISTBOX8")),
      userBoardNameEntry(control<wxTextCtrl>(formWindow, "ID_TEXTCTRL12")),
      userBoardUrlEntry(control<wxTextCtrl>(formWindow, "ID_TEXTCTRL13")),
      userBoardCategoryEntry(control<wxTextCtrl>(formWindow, "ID_TEXTCTRL14")),
      addUserBoardButton(control<wxButton>(formWindow, "ID_BUTTON18")),
      removeUserBoardButton(control<wxButton>(formWindow, "ID_BUTTON19")),
      original(shown),
      isBoardUrl(std::move(boardUrlRule)) {
  const Config::DisplayPreferences& display = shown.display;
  // An empty face or a size of 0 means no choice and leaves the desktop's value: face "" with size
  // 12 shows the standard face at 12 points. edited() turns this back.
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!display.threadFontFace.empty()) font.SetFaceName(display.threadFontFace);
  if (display.threadFontSize > 0) font.SetPointSize(display.threadFontSize);
  threadFont.SetSelectedFont(font);

  showSystem(shown.system);
  showFilters(shown.filters);
  userBoards = shown.userBoards;
  showUserBoards();
  addUserBoardButton.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { addUserBoard(); });
  removeUserBoardButton.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { removeUserBoard(); });
}

void SettingForm::showSystem(const Config::SystemPreferences& system) {
  timeoutSeconds.SetValue(system.timeoutSeconds);
  rememberTabs.SetValue(system.rememberTabs);
  limitRememberedTabs.SetValue(system.limitRememberedTabs);
  tabLimit.SetValue(system.tabLimit);
  noNewMessageJump.SetValue(system.noNewMessageJump);
  // ChangeValue sets the text without sending a text event, unlike SetValue.
  boardListAddressEntry.ChangeValue(system.boardListAddress);
  logFolderEntry.ChangeValue(system.logFolder);
  // With no log folder the tree opens at the working directory while the entry stays empty. This
  // comes before the Bind below, so that showing a starting folder does not write it into the
  // entry as if the reader had chosen it.
  logFolderTree.SetPath(system.logFolder.empty() ? wxGetCwd() : system.logFolder);
  // Choosing a folder in the tree names it as the log folder; a file
  // chosen names the folder it is in.
  logFolderTree.Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) {
    const wxString path = logFolderTree.GetPath();
    if (path.empty()) return;
    // For a chosen file /logs/a.txt the entry gets /logs.
    logFolderEntry.ChangeValue(wxFileName::DirExists(path) ? path : wxFileName(path).GetPath());
  });
}

void SettingForm::showFilters(const Config::FilterPreferences& filters) {
  using F = Config::FilterPreferences;
  ruleLists.reserve(6);
  // The add button's name comes before the remove button's, and the numbers follow no fixed order:
  // the first list adds with 4 and removes with 5, the second adds with 7 and removes with 6.
  bindRuleList("ID_LISTBOX1", "ID_TEXTCTRL2", "ID_BUTTON4", "ID_BUTTON5", &F::addresses);
  bindRuleList("ID_LISTBOX2", "ID_TEXTCTRL3", "ID_BUTTON7", "ID_BUTTON6", &F::beIds);
  bindRuleList("ID_LISTBOX3", "ID_TEXTCTRL4", "ID_BUTTON9", "ID_BUTTON8", &F::ids);
  bindRuleList("ID_LISTBOX4", "ID_TEXTCTRL5", "ID_BUTTON11", "ID_BUTTON10", &F::names);
  bindRuleList("ID_LISTBOX5", "ID_TEXTCTRL6", "ID_BUTTON13", "ID_BUTTON12", &F::words);
  bindRuleList("ID_LISTBOX7", "ID_TEXTCTRL1", "ID_BUTTON1", "ID_BUTTON3", &F::asciiArts);
  for (RuleList& rules : ruleLists) {
    rules.rules = filters.*rules.member;
    // Appended in the order of the vector, because addRule and removeRule use one index for both.
    // A sorted list box would break this.
    for (const wxString& rule : rules.rules) rules.list->Append(oneLine(rule));
  }
  hideLongMessages.SetValue(filters.longMessages);
  hideLongMessages.Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { showLongMessageLines(); });
  longMessageMinimumLines.SetValue(filters.longMessageMinimumLines);
  // Setting the tick from code sends no event, so the first state is set by hand.
  showLongMessageLines();
  transparentForAll.SetValue(filters.transparentForAll);
}

void SettingForm::showLongMessageLines() {
  // The least number of lines means something only while long messages
  // are hidden.
  const bool hiding = hideLongMessages.GetValue();
  longMessageLinesLabel.Enable(hiding);
  longMessageMinimumLines.Enable(hiding);
}

void SettingForm::bindRuleList(const char* list, const char* entry, const char* add,
                               const char* remove,
                               std::vector<wxString> Config::FilterPreferences::*member) {
  ruleLists.push_back(
      {&control<wxListBox>(window, list), &control<wxTextCtrl>(window, entry), member, {}});
  const size_t index = ruleLists.size() - 1;
  // The handlers capture the index and not a reference, since a later push_back may move the
  // elements of ruleLists.
  control<wxButton>(window, add).Bind(
      wxEVT_BUTTON, [this, index](wxCommandEvent&) { addRule(ruleLists[index]); });
  control<wxButton>(window, remove).Bind(
      wxEVT_BUTTON, [this, index](wxCommandEvent&) { removeRule(ruleLists[index]); });
}

// Adds the trimmed entry, or selects the row that already holds the same rule; the entry is
// cleared in both cases, but kept when the rule is refused as empty.
void SettingForm::addRule(RuleList& rules) {
  wxString rule = rules.entry->GetValue();
  rule.Trim(true).Trim(false);
  // A rule of nothing would hide every message.
  if (rule.empty()) {
    uiRequests().showMessage(tr("空の条件は加えられません。"), tr(settingsCaption));
    return;
  }
  // Compares the full text, not the displayed line: "a\nb" and "a b" look alike in the list yet
  // are two rules.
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
  // Without a selection nothing happens. The test must precede the erase, as wxNOT_FOUND is -1 and
  // would point before the first rule.
  if (chosen == wxNOT_FOUND) return;
  rules.rules.erase(rules.rules.begin() + chosen);
  rules.list->Delete(chosen);
}

// Rebuilds the whole list, which also drops the selection; a caller that wants a row selected must
// select it afterwards.
void SettingForm::showUserBoards() {
  userBoardList.Clear();
  for (const Config::UserBoard& board : userBoards) userBoardList.Append(boardLine(board));
}

// Checks run in turn: name and category filled in, address accepted by isBoardUrl, address not yet
// listed. The first failure shows its message and leaves the entries as typed.
void SettingForm::addUserBoard() {
  Config::UserBoard board{userBoardNameEntry.GetValue(), userBoardUrlEntry.GetValue(),
                          userBoardCategoryEntry.GetValue()};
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
  // The address alone decides whether a board is known, by exact comparison. The same name may
  // occur under two addresses.
  const auto known = std::find_if(userBoards.begin(), userBoards.end(),
                                  [&](const Config::UserBoard& b) { return b.url == board.url; });
  if (known != userBoards.end()) {
    uiRequests().showMessage(tr("このURLの板はもう加えてあります。"), tr(settingsCaption));
    userBoardList.SetSelection(static_cast<int>(known - userBoards.begin()));
    return;
  }
  userBoards.push_back(board);
  showUserBoards();
  userBoardList.SetSelection(static_cast<int>(userBoards.size()) - 1);
  userBoardNameEntry.Clear();
  // The address returns to its usual beginning, and the category stays as it was for a further
  // board.
  userBoardUrlEntry.ChangeValue("http://");
}

void SettingForm::removeUserBoard() {
  const int chosen = userBoardList.GetSelection();
  if (chosen == wxNOT_FOUND) {
    uiRequests().showMessage(tr("削除する板を一覧から選んでください。"), tr(settingsCaption));
    return;
  }
  userBoards.erase(userBoards.begin() + chosen);
  // After this no row is selected, so removing another board needs a new choice.
  showUserBoards();
}

// Starts from the original so that settings without a control survive. Values are not validated
// here; Setting::putInEffect checks the board list address.
Config::Preferences SettingForm::edited() const {
  Config::Preferences p = original;
  const wxFont font = threadFont.GetSelectedFont();
  const wxFont standard = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // The toolkit's own face and size are stored as no choice, so that they
  // follow the desktop's.
  if (font.IsOk()) {
    // Stored as no choice only if there was none before and the picker still shows the standard.
    // With a standard size of 10, an original 0 stays 0, but an original 10 stays 10, since the
    // reader had fixed it. If the picker has no valid font, the original face and size remain.
    p.display.threadFontFace = font.GetFaceName() == standard.GetFaceName() &&
                                       original.display.threadFontFace.empty()
                                   ? wxString()
                                   : font.GetFaceName();
    p.display.threadFontSize = font.GetPointSize() == standard.GetPointSize() &&
                                       original.display.threadFontSize == 0
                                   ? 0
                                   : font.GetPointSize();
  }
  p.system.timeoutSeconds = timeoutSeconds.GetValue();
  p.system.rememberTabs = rememberTabs.GetValue();
  p.system.limitRememberedTabs = limitRememberedTabs.GetValue();
  p.system.tabLimit = tabLimit.GetValue();
  p.system.noNewMessageJump = noNewMessageJump.GetValue();
  p.system.logFolder = logFolderEntry.GetValue().Strip(wxString::both);
  p.system.boardListAddress =
      boardListAddressEntry.GetValue().Strip(wxString::both);
  p.userBoards = userBoards;
  // Each list replaces its whole vector through the same member pointer that filled it in
  // showFilters, so a list emptied by the reader is stored empty.
  for (const RuleList& rules : ruleLists) p.filters.*rules.member = rules.rules;
  p.filters.longMessages = hideLongMessages.GetValue();
  // Read even while the control is disabled, so the number is kept when hiding is switched off.
  p.filters.longMessageMinimumLines = longMessageMinimumLines.GetValue();
  p.filters.transparentForAll = transparentForAll.GetValue();
  return p;
}
