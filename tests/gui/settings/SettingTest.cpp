// The settings window as a real frame under Xvfb, inside the running event
// loop: its control tree is walked and held against the window's layout as
// written out below, independently of the tables the window is built from;
// then the reader's edits, the buttons that apply or close, and what is put
// in effect.
#include "gui/settings/Setting.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dirctrl.h>
#include <wx/fontpicker.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/EventPump.h"
#include "gui/support/SettingsProbe.h"
#include "support/RecordingUiRequests.h"
#include "support/TempDir.h"

namespace {

// Copies the text out at once: the buffer utf8_str() returns may live only until the end of the
// statement, so a bare pointer must not be kept. The copy ends at the first NUL, which no text in
// these tests contains.
std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// A control's kind, in the words of the layout table below.
std::string kindOf(wxWindow& window) {
  // None of the classes tried here derives from another, so the order of the casts decides
  // nothing. A class added later that derives from one already listed has to be asked for before
  // its base, or it is reported under the base's word.
  if (dynamic_cast<wxStaticBox*>(&window)) return "group box";
  if (dynamic_cast<wxStaticText*>(&window)) return "static text";
  if (dynamic_cast<wxSpinCtrl*>(&window)) return "spin control";
  if (dynamic_cast<wxCheckBox*>(&window)) return "check box";
  if (dynamic_cast<wxGenericDirCtrl*>(&window)) return "directory control";
  if (dynamic_cast<wxTextCtrl*>(&window)) return "entry field";
  if (dynamic_cast<wxButton*>(&window)) return "button";
  if (dynamic_cast<wxListBox*>(&window)) return "list box";
  if (dynamic_cast<wxNotebook*>(&window)) return "notebook";
  if (dynamic_cast<wxFontPickerCtrl*>(&window)) return "font picker";
  if (dynamic_cast<wxPanel*>(&window)) return "panel";
  // A control of a class not listed is reported by the toolkit's class name, so the failure
  // message in expectIntendedLayout names what was found instead of matching some row by accident.
  return utf8(window.GetClassInfo()->GetClassName());
}

// The separator goes in only once the text has something in it, which depends on the text built so
// far and not on the index. With ", " the parts {"a", "b"} give "a, b" and an empty list gives "",
// while an empty part at the front leaves no separator behind it.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// What the control shows as its text: a label, an entry field's or spin
// control's text, a list box's items, a page's title.
std::string textOf(wxWindow& window) {
  // The text in the field is read, not the number, so the layout rows can state "30" here and
  // settingsOf can hold the numeric value beside it.
  if (auto* spin = dynamic_cast<wxSpinCtrl*>(&window)) return utf8(spin->GetTextValue());
  if (auto* entry = dynamic_cast<wxTextCtrl*>(&window)) return utf8(entry->GetValue());
  // This is the folder the tree was told to open at. The folder chosen at the moment is a separate
  // matter, which snapshot adds through GetPath().
  if (auto* dir = dynamic_cast<wxGenericDirCtrl*>(&window)) return utf8(dir->GetDefaultPath());
  if (auto* list = dynamic_cast<wxListBox*>(&window)) {
    std::vector<std::string> items;
    for (const wxString& item : list->GetStrings()) items.push_back(utf8(item));
    // All items become one string, which is how a row states a filled list, as with "NGAddress,
    // NGBEID, NGID, NGName, NGWord, NGAA" for ID_LISTBOX6. An empty list gives "".
    return joined(items, ", ");
  }
  // A page's title is kept by its notebook, not by the page, so it is asked of the parent. This
  // has to come before the test for panels below: the pages are panels too, and would otherwise
  // all be reported with an empty text.
  if (auto* notebook = dynamic_cast<wxNotebook*>(window.GetParent())) {
    const int page = notebook->FindPage(&window);
    return page == wxNOT_FOUND ? "" : utf8(notebook->GetPageText(page));
  }
  if (dynamic_cast<wxPanel*>(&window) || dynamic_cast<wxNotebook*>(&window)) return "";
  // GetLabel() keeps the ampersand that marks the access key, so a button compares as "追加(&A)". A
  // lost or changed access key therefore fails the layout test as well.
  return utf8(window.GetLabel());
}

// The control's state and style in the words of the layout tables.
std::string settingsOf(wxWindow& window) {
  // The parts are gathered in a fixed order, and one branch at most adds to them. The wording has
  // to match the settings column of intendedLayout() letter for letter, so a change of words here
  // means a change in the rows.
  std::vector<std::string> parts;
  if (auto* spin = dynamic_cast<wxSpinCtrl*>(&window)) {
    // For ID_SPINCTRL2 with limits 30 and 180 and the value 30 this gives "range 30 to 180, value
    // 30", the text of its row.
    parts.push_back("range " + std::to_string(spin->GetMin()) + " to " +
                    std::to_string(spin->GetMax()) + ", value " + std::to_string(spin->GetValue()));
  } else if (auto* box = dynamic_cast<wxCheckBox*>(&window)) {
    parts.push_back(box->GetValue() ? "ticked" : "not ticked");
  } else if (auto* dir = dynamic_cast<wxGenericDirCtrl*>(&window)) {
    parts.push_back(dir->HasFlag(wxDIRCTRL_DIR_ONLY) ? "folders only" : "folders and files");
    parts.push_back("filter " + utf8(dir->GetFilter()));
    parts.push_back("index " + std::to_string(dir->GetFilterIndex()));
  } else if (auto* entry = dynamic_cast<wxTextCtrl*>(&window)) {
    if (entry->HasFlag(wxTE_PASSWORD)) parts.push_back("password");
    if (entry->IsMultiLine()) parts.push_back("multi-line");
  } else if (auto* list = dynamic_cast<wxListBox*>(&window)) {
    parts.push_back(list->HasMultipleSelection() ? "multiple selection" : "single selection");
    // Without a selection nothing is added, so a list in which an item was chosen at the start
    // would differ from its row, which says only "single selection".
    if (list->GetSelection() != wxNOT_FOUND) {
      parts.push_back("item " + std::to_string(list->GetSelection()) + " chosen");
    }
  } else if (auto* notebook = dynamic_cast<wxNotebook*>(&window)) {
    // The toolkit records the default tab placement as tabs on top.
    if ((notebook->GetWindowStyleFlag() & ~wxBK_TOP) == 0) parts.push_back("no style flags");
  } else if (dynamic_cast<wxPanel*>(&window)) {
    if (window.HasFlag(wxTAB_TRAVERSAL)) parts.push_back("tab traversal");
  }
  std::string settings = joined(parts, ", ");
  // IsThisEnabled() asks for the control's own flag and leaves its parents out, so a control is
  // not called disabled because its page is. The semicolon sets this off from the style: a
  // disabled password field gives "password; disabled", and a disabled label with no other
  // settings just "disabled".
  if (!window.IsThisEnabled()) settings += std::string(settings.empty() ? "" : "; ") + "disabled";
  return settings;
}

// The window's controls, parents before children, in the order they were
// made; the inner windows of composite controls are theirs, not the form's.
void collectControls(wxWindow& parent, std::vector<wxWindow*>& controls) {
  // Each child is entered before its own children, and siblings come in the order of the toolkit's
  // child list. The rows of intendedLayout() are written in this same depth-first order, which is
  // what lets expectIntendedLayout pair them by index.
  for (wxWindow* child : parent.GetChildren()) {
    controls.push_back(child);
    // The composite controls are listed themselves but not entered. Without this check their inner
    // text fields, trees and buttons would join the list and shift every row after them.
    if (dynamic_cast<wxGenericDirCtrl*>(child) == nullptr &&
        dynamic_cast<wxSpinCtrl*>(child) == nullptr &&
        dynamic_cast<wxPickerBase*>(child) == nullptr) {
      collectControls(*child, controls);
    }
  }
}

// The frame itself is not in the result, so the first entry is the panel that fills it.
std::vector<wxWindow*> controlsOf(wxWindow& frame) {
  std::vector<wxWindow*> controls;
  collectControls(frame, controls);
  return controls;
}

std::vector<std::string> namesOf(const std::vector<wxWindow*>& windows) {
  std::vector<std::string> names;
  for (wxWindow* window : windows) names.push_back(utf8(window->GetName()));
  return names;
}

using Snapshot = std::map<std::string, std::string>;

// Everything a user could see of each control, by name: with the text and
// settings, the folder a directory control shows and the page a notebook
// shows.
Snapshot snapshot(wxWindow& frame) {
  // The map is keyed by the control's name, so it can tell controls apart only while names are
  // unique; of two with one name, the later would replace the earlier.
  Snapshot seen;
  for (wxWindow* control : controlsOf(frame)) {
    std::string state = textOf(*control) + " | " + settingsOf(*control);
    // textOf gives only the folder the tree was opened at, so the present choice is added here. A
    // tree left on another folder then counts as a change.
    if (auto* dir = dynamic_cast<wxGenericDirCtrl*>(control)) state += " | " + utf8(dir->GetPath());
    if (auto* notebook = dynamic_cast<wxNotebook*>(control)) {
      // settingsOf says nothing of the page in front, which lets the layout be checked whichever
      // page is shown. Two snapshots, however, should differ when another page is in front.
      state += " | page " + std::to_string(notebook->GetSelection());
    }
    seen[utf8(control->GetName())] = state;
  }
  return seen;
}

// The controls whose state differs between two snapshots, with both states.
std::vector<std::string> changesBetween(const Snapshot& before, const Snapshot& after) {
  // Two passes are needed: the first goes through the later snapshot and finds what is new or
  // different, the second goes through the earlier one and finds what is gone. Both run in order
  // of name, as the maps are sorted, so the result does not depend on the order of creation.
  std::vector<std::string> changes;
  for (const auto& [name, state] : after) {
    const auto was = before.find(name);
    if (was == before.end()) {
      changes.push_back(name + " appeared: " + state);
    } else if (was->second != state) {
      changes.push_back(name + ": " + was->second + " -> " + state);
    }
  }
  for (const auto& [name, state] : before) {
    if (after.count(name) == 0) changes.push_back(name + " vanished: " + state);
  }
  return changes;
}

// EXPECT_EQ cannot deduce a type from an empty pair of braces, so the empty result has a name.
// Comparing with it, rather than asking empty(), makes a failure print the changes themselves.
const std::vector<std::string> noChanges;

// The layout the window is meant to have, written out here row by row. A
// position of wxDefaultPosition is the toolkit's to choose (pages, the panel
// that fills the frame); a size of wxDefaultSize is the control's default
// size. The last list box's selection is not stated: the toolkit's default,
// single selection, is what it has.
struct Row {
  // The name of the control's direct parent, or "" where that is the frame.
  const char* parent;
  const char* kind;
  const char* name;
  // Compared with GetId(). It comes from the enumeration in Setting, while the name beside it is
  // plain text, so the two are checked separately.
  long id;
  const char* text;
  // Counted from the parent's client area, not from the frame, so controls on different pages
  // share the same places, as the apply buttons at {440, 416} do.
  wxPoint position;
  wxSize size;
  // Exactly what settingsOf should return, with "" for an enabled control that has nothing to
  // report.
  const char* settings;
};

// Fills two fields of a Row from one word: NAMED(ID_PANEL1) becomes "ID_PANEL1",
// Setting::ID_PANEL1. The controls carry the spelling of their identifier as window name, so name
// and number in a row cannot drift apart.
#define NAMED(identifier) #identifier, Setting::identifier
// The folder tree opens at the log folder in effect (the working folder
// while none is set).
const char* const logFolderShown = "(the log folder in effect)";
// Like logFolderShown, this stands in the text column for a value known only while the test runs.
// expectIntendedLayout recognises the wording and compares with the settings in effect instead, so
// no control should really show this text.
const char* const boardListAddressShown = "(the board-list address in effect)";
const wxPoint placedByToolkit = wxDefaultPosition;
const wxSize defaultSize = wxDefaultSize;

// clang-format off
const std::vector<Row>& intendedLayout() {
  // Built at the first call, from within a running test, when the constants copied into it have
  // been set up. The order is the order of creation, not of place or number: ID_PANEL9 has its
  // button before its list box, and ID_PANEL11 has ID_BUTTON7 before ID_BUTTON6. A control added
  // to the window needs its row at the matching spot.
  static const std::vector<Row> rows = {
    {"",             "panel",             NAMED(ID_PANEL1),          "", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL1",    "notebook",          NAMED(ID_NOTEBOOK1),       "", {8, 8}, {664, 480}, "no style flags"},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL2),          "表示設定", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL2",    "static text",       NAMED(ID_STATICTEXT20),    "スレッドの文字", {8, 16}, defaultSize, ""},
    {"ID_PANEL2",    "font picker",       NAMED(ID_FONTPICKERCTRL1), "", {8, 40}, defaultSize, ""},
    {"ID_PANEL2",    "button",            NAMED(ID_BUTTON25),        "設定を反映(&S)", {440, 416}, defaultSize, ""},
    {"ID_PANEL2",    "button",            NAMED(ID_BUTTON26),        "キャンセル(&C)", {544, 416}, defaultSize, ""},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL3),          "システム設定", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL3",    "group box",         NAMED(ID_STATICBOX7),      "接続時間", {8, 8}, {232, 88}, ""},
    {"ID_PANEL3",    "static text",       NAMED(ID_STATICTEXT16),    "タイムアウト(秒)", {24, 24}, defaultSize, ""},
    {"ID_PANEL3",    "spin control",      NAMED(ID_SPINCTRL2),       "30", {24, 48}, {136, 22}, "range 30 to 180, value 30"},
    {"ID_PANEL3",    "static text",       NAMED(ID_STATICTEXT24),    "範囲: 30-180", {24, 74}, defaultSize, ""},
    {"ID_PANEL3",    "group box",         NAMED(ID_STATICBOX8),      "タブ記憶", {8, 104}, {232, 184}, ""},
    {"ID_PANEL3",    "check box",         NAMED(ID_CHECKBOX5),       "タブ記憶を有効にする", {24, 128}, defaultSize, "ticked"},
    {"ID_PANEL3",    "group box",         NAMED(ID_STATICBOX9),      "タブ数の制限", {16, 160}, {216, 120}, ""},
    {"ID_PANEL3",    "static text",       NAMED(ID_STATICTEXT18),    "設定するともっとも見られていない\nスレから削除されます。", {24, 176}, defaultSize, ""},
    {"ID_PANEL3",    "check box",         NAMED(ID_CHECKBOX6),       "記憶するタブ数を制限", {24, 216}, defaultSize, "ticked"},
    {"ID_PANEL3",    "static text",       NAMED(ID_STATICTEXT17),    "範囲:1-1000", {24, 240}, defaultSize, ""},
    {"ID_PANEL3",    "spin control",      NAMED(ID_SPINCTRL3),       "1000", {104, 240}, defaultSize, "range 1 to 1000, value 1000"},
    {"ID_PANEL3",    "group box",         NAMED(ID_STATICBOX10),     "新着ジャンプ", {248, 8}, {400, 88}, ""},
    {"ID_PANEL3",    "check box",         NAMED(ID_CHECKBOX7),       "新着ジャンプをしない", {272, 48}, defaultSize, "ticked"},
    {"ID_PANEL3",    "group box",         NAMED(ID_STATICBOX6),      "ログの保存先", {248, 104}, {400, 272}, ""},
    {"ID_PANEL3",    "directory control", NAMED(ID_GENERICDIRCTRL1), logFolderShown, {256, 128}, {384, 208}, "folders and files, filter (*.*), index 0"},
    {"ID_PANEL3",    "static text",       NAMED(ID_STATICTEXT19),    "ログの保存先", {256, 344}, defaultSize, ""},
    {"ID_PANEL3",    "entry field",       NAMED(ID_TEXTCTRL15),      "", {328, 344}, {312, 22}, ""},
    {"ID_PANEL3",    "button",            NAMED(ID_BUTTON21),        "設定を反映(&S)", {440, 416}, defaultSize, ""},
    {"ID_PANEL3",    "button",            NAMED(ID_BUTTON22),        "キャンセル(&C)", {544, 416}, defaultSize, ""},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL4),          "板の設定", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL4",    "static text",       NAMED(ID_STATICTEXT12),    "ユーザー定義に板を加えることができます。", {8, 16}, defaultSize, ""},
    {"ID_PANEL4",    "group box",         NAMED(ID_STATICBOX5),      "板を定義する", {8, 48}, {384, 168}, ""},
    {"ID_PANEL4",    "static text",       NAMED(ID_STATICTEXT13),    "板の名前", {24, 72}, defaultSize, ""},
    {"ID_PANEL4",    "entry field",       NAMED(ID_TEXTCTRL12),      "", {80, 72}, {296, 22}, ""},
    {"ID_PANEL4",    "static text",       NAMED(ID_STATICTEXT14),    "URL", {48, 112}, defaultSize, ""},
    {"ID_PANEL4",    "entry field",       NAMED(ID_TEXTCTRL13),      "http://", {80, 112}, {296, 22}, ""},
    {"ID_PANEL4",    "static text",       NAMED(ID_STATICTEXT15),    "カテゴリー", {24, 152}, defaultSize, ""},
    {"ID_PANEL4",    "entry field",       NAMED(ID_TEXTCTRL14),      "", {80, 152}, {296, 22}, ""},
    {"ID_PANEL4",    "button",            NAMED(ID_BUTTON18),        "追加(&A)", {216, 184}, defaultSize, ""},
    {"ID_PANEL4",    "button",            NAMED(ID_BUTTON19),        "削除(&D)", {304, 184}, defaultSize, ""},
    {"ID_PANEL4",    "group box",         NAMED(ID_STATICBOX11),     "板一覧の取得先", {400, 48}, {248, 168}, ""},
    {"ID_PANEL4",    "static text",       NAMED(ID_STATICTEXT22),    "板一覧のURL", {416, 72}, defaultSize, ""},
    {"ID_PANEL4",    "entry field",       NAMED(ID_TEXTCTRL16),      boardListAddressShown, {416, 96}, {224, 22}, ""},
    {"ID_PANEL4",    "static text",       NAMED(ID_STATICTEXT23),    "http:// か https:// で始まる\nアドレスを入力します。", {416, 128}, defaultSize, ""},
    {"ID_PANEL4",    "list box",          NAMED(ID_LISTBOX8),        "", {8, 232}, {640, 160}, "single selection"},
    {"ID_PANEL4",    "button",            NAMED(ID_BUTTON27),        "設定を反映(&S)", {440, 416}, defaultSize, ""},
    {"ID_PANEL4",    "button",            NAMED(ID_BUTTON28),        "キャンセル(&C)", {544, 416}, defaultSize, ""},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL5),          "Be ＆ ●", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL5",    "group box",         NAMED(ID_STATICBOX3),      "●ログイン", {8, 8}, {536, 128}, "disabled"},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT8),     "ユーザーID", {40, 32}, defaultSize, "disabled"},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL8),       "", {104, 32}, {416, 22}, "disabled"},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT9),     "パスワード", {40, 72}, defaultSize, "disabled"},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL9),       "", {104, 72}, {416, 22}, "password; disabled"},
    {"ID_PANEL5",    "check box",         NAMED(ID_CHECKBOX4),       "起動時にログインする", {40, 112}, defaultSize, "not ticked; disabled"},
    {"ID_PANEL5",    "group box",         NAMED(ID_STATICBOX4),      "Beログイン", {8, 144}, {536, 136}, "disabled"},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT10),    "メールアドレス", {32, 176}, defaultSize, "disabled"},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL10),      "", {104, 176}, {416, 22}, "disabled"},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT11),    "認証コード", {32, 216}, defaultSize, "disabled"},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL11),      "", {104, 216}, {416, 22}, "password; disabled"},
    {"ID_PANEL5",    "button",            NAMED(ID_BUTTON23),        "保存(&S)", {472, 416}, defaultSize, "disabled"},
    {"ID_PANEL5",    "button",            NAMED(ID_BUTTON24),        "取り消し(&R)", {560, 416}, defaultSize, "disabled"},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT21),    "このプログラムはどのサービスにもログインしません。", {8, 296}, defaultSize, ""},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL6),          "あぼーん", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL6",    "notebook",          NAMED(ID_NOTEBOOK3),       "", {8, 8}, {640, 440}, "no style flags"},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL10),         "NGAddress", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL10",   "list box",          NAMED(ID_LISTBOX1),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL10",   "static text",       NAMED(ID_STATICTEXT1),     "あぼーんするアドレス", {8, 384}, defaultSize, ""},
    {"ID_PANEL10",   "entry field",       NAMED(ID_TEXTCTRL2),       "", {112, 384}, {328, 22}, ""},
    {"ID_PANEL10",   "button",            NAMED(ID_BUTTON4),         "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL10",   "button",            NAMED(ID_BUTTON5),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL11),         "NGBEID", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL11",   "list box",          NAMED(ID_LISTBOX2),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL11",   "static text",       NAMED(ID_STATICTEXT2),     "あぼーんするBEID", {16, 384}, defaultSize, ""},
    {"ID_PANEL11",   "entry field",       NAMED(ID_TEXTCTRL3),       "", {112, 384}, {328, 22}, ""},
    {"ID_PANEL11",   "button",            NAMED(ID_BUTTON7),         "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL11",   "button",            NAMED(ID_BUTTON6),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL12),         "NGID", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL12",   "list box",          NAMED(ID_LISTBOX3),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL12",   "static text",       NAMED(ID_STATICTEXT3),     "あぼーんするID", {32, 384}, defaultSize, ""},
    {"ID_PANEL12",   "entry field",       NAMED(ID_TEXTCTRL4),       "", {112, 384}, {328, 22}, ""},
    {"ID_PANEL12",   "button",            NAMED(ID_BUTTON9),         "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL12",   "button",            NAMED(ID_BUTTON8),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL13),         "NGName", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL13",   "list box",          NAMED(ID_LISTBOX4),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL13",   "static text",       NAMED(ID_STATICTEXT4),     "あぼーんするコテハン＆キャップ＆酉", {16, 384}, defaultSize, ""},
    {"ID_PANEL13",   "entry field",       NAMED(ID_TEXTCTRL5),       "", {192, 384}, {248, 22}, ""},
    {"ID_PANEL13",   "button",            NAMED(ID_BUTTON11),        "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL13",   "button",            NAMED(ID_BUTTON10),        "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL14),         "NGWord", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL14",   "list box",          NAMED(ID_LISTBOX5),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL14",   "static text",       NAMED(ID_STATICTEXT5),     "あぼーんする文字列", {8, 384}, defaultSize, ""},
    {"ID_PANEL14",   "entry field",       NAMED(ID_TEXTCTRL6),       "", {112, 384}, {328, 22}, ""},
    {"ID_PANEL14",   "button",            NAMED(ID_BUTTON13),        "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL14",   "button",            NAMED(ID_BUTTON12),        "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL15),         "あぼーん設定", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL15",   "group box",         NAMED(ID_STATICBOX1),      "長文あぼーん", {8, 8}, {392, 80}, ""},
    {"ID_PANEL15",   "check box",         NAMED(ID_CHECKBOX2),       "とにかく長文をあぼーん", {32, 32}, defaultSize, "not ticked"},
    {"ID_PANEL15",   "static text",       NAMED(ID_STATICTEXT6),     "あぼーんする最低行数", {32, 56}, defaultSize, "disabled"},
    {"ID_PANEL15",   "spin control",      NAMED(ID_SPINCTRL1),       "1", {144, 56}, defaultSize, "range 1 to 100, value 1; disabled"},
    {"ID_PANEL15",   "group box",         NAMED(ID_STATICBOX2),      "スレごとにあぼーんを設定する", {8, 96}, {392, 272}, ""},
    {"ID_PANEL15",   "list box",          NAMED(ID_LISTBOX6),        "NGAddress, NGBEID, NGID, NGName, NGWord, NGAA", {32, 120}, {240, 160}, "single selection"},
    {"ID_PANEL15",   "button",            NAMED(ID_BUTTON14),        "次へ(&N)", {280, 192}, {104, 24}, ""},
    {"ID_PANEL15",   "button",            NAMED(ID_BUTTON15),        "戻る(&R)", {280, 224}, {104, 24}, "disabled"},
    {"ID_PANEL15",   "button",            NAMED(ID_BUTTON2),         "取り消し(&R)", {280, 256}, {104, 24}, "disabled"},
    {"ID_PANEL15",   "static text",       NAMED(ID_STATICTEXT7),     "あぼーんするスレのURL:", {32, 296}, defaultSize, "disabled"},
    {"ID_PANEL15",   "entry field",       NAMED(ID_TEXTCTRL7),       "http://www.", {152, 296}, {232, 22}, "disabled"},
    {"ID_PANEL15",   "check box",         NAMED(ID_CHECKBOX1),       "透明あぼーん", {32, 336}, defaultSize, "not ticked; disabled"},
    {"ID_PANEL15",   "check box",         NAMED(ID_CHECKBOX3),       "全てのあぼーんキーワードで透明あぼーんする", {32, 384}, defaultSize, "not ticked"},
    {"ID_PANEL15",   "button",            NAMED(ID_BUTTON17),        "設定を反映(&S)", {440, 376}, defaultSize, ""},
    {"ID_PANEL15",   "button",            NAMED(ID_BUTTON16),        "取り消し(&R)", {544, 376}, defaultSize, ""},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL7),          "AAあぼーん", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL7",    "notebook",          NAMED(ID_NOTEBOOK2),       "", {8, 8}, {640, 440}, "no style flags"},
    {"ID_NOTEBOOK2", "panel",             NAMED(ID_PANEL8),          "あぼーんするAA", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL8",    "entry field",       NAMED(ID_TEXTCTRL1),       "", {8, 8}, {616, 368}, "multi-line"},
    {"ID_PANEL8",    "button",            NAMED(ID_BUTTON1),         "追加(&A)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK2", "panel",             NAMED(ID_PANEL9),          "あぼーんされているAA", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL9",    "button",            NAMED(ID_BUTTON3),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_PANEL9",    "list box",          NAMED(ID_LISTBOX7),        "", {8, 8}, {616, 368}, "single selection"},
  };
  return rows;
}
// clang-format on

// Where the table's places do not fit the theme's sizes, these give way: the
// rows at the foot of the pages move up, the lists and boxes above them
// shrink, and the entry fields beside a label wider than its room move
// right of it.
bool mayGiveWay(const std::string& name) {
  // Being named here lifts only the comparison of place and size. Kind, identifier, parent, text
  // and state are still held against the row, and the test for visible, non-overlapping controls
  // still covers where these end up. Each further name loosens the layout test, so a control that
  // can keep its place should stay out.
  static const std::set<std::string> giving = {
      "ID_BUTTON21", "ID_BUTTON22", "ID_BUTTON23", "ID_BUTTON24", "ID_TEXTCTRL15",
      "ID_BUTTON25", "ID_BUTTON26", "ID_BUTTON27", "ID_BUTTON28",
      "ID_TEXTCTRL12", "ID_TEXTCTRL13", "ID_TEXTCTRL14", "ID_LISTBOX8", "ID_TEXTCTRL16",
      "ID_TEXTCTRL8", "ID_TEXTCTRL9", "ID_TEXTCTRL10", "ID_TEXTCTRL11",
      "ID_NOTEBOOK2", "ID_NOTEBOOK3",
      "ID_LISTBOX1", "ID_LISTBOX2", "ID_LISTBOX3", "ID_LISTBOX4", "ID_LISTBOX5", "ID_LISTBOX7",
      "ID_STATICTEXT1", "ID_STATICTEXT2", "ID_STATICTEXT3", "ID_STATICTEXT4", "ID_STATICTEXT5",
      "ID_TEXTCTRL1", "ID_TEXTCTRL2", "ID_TEXTCTRL3", "ID_TEXTCTRL4", "ID_TEXTCTRL5", "ID_TEXTCTRL6",
      "ID_BUTTON1", "ID_BUTTON3", "ID_BUTTON4", "ID_BUTTON5", "ID_BUTTON6", "ID_BUTTON7",
      "ID_BUTTON8", "ID_BUTTON9", "ID_BUTTON10", "ID_BUTTON11", "ID_BUTTON12", "ID_BUTTON13",
      "ID_CHECKBOX3", "ID_BUTTON16", "ID_BUTTON17", "ID_STATICBOX2", "ID_CHECKBOX1",
      "ID_SPINCTRL1", "ID_SPINCTRL3", "ID_TEXTCTRL7",
  };
  return giving.count(name) > 0;
}

// Points and sizes are compared as text so that a failure reads "8,16" against "8,24" rather than
// a dump of the object's bytes.
std::string text(const wxPoint& point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}
std::string text(const wxSize& size) {
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// Walks the window's controls and holds each against its row: kind,
// identifier and name, parent, text, place, size, state and style.
void expectIntendedLayout(wxWindow& frame) {
  const std::vector<Row>& rows = intendedLayout();
  const std::vector<wxWindow*> controls = controlsOf(frame);
  std::vector<std::string> intendedNames;
  for (const Row& row : rows) intendedNames.push_back(row.name);
  // The names are compared as whole lists first, so a missing, extra or reordered control shows up
  // once and plainly. It has to be an assertion that leaves the function: the loop below uses one
  // index for both lists and would otherwise run past the shorter one.
  ASSERT_EQ(namesOf(controls), intendedNames);
  std::set<long> ids;
  for (size_t at = 0; at < rows.size(); ++at) {
    const Row& row = rows[at];
    wxWindow& control = *controls[at];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kindOf(control), row.kind);
    EXPECT_EQ(control.GetId(), row.id);
    // insert() reports false in second when the number was already in the set. A repeated number
    // would make events and lookups by identifier ambiguous.
    EXPECT_TRUE(ids.insert(control.GetId()).second) << "identifier used twice";
    wxWindow* parent = control.GetParent();
    // A control directly on the frame is given the empty parent name that its row has. The frame's
    // own name is thus never compared.
    EXPECT_EQ(parent == &frame ? "" : utf8(parent->GetName()), row.parent);
    // The row's text is compared by content with the marker, not by pointer. Where it matches, the
    // expected text is worked out from the settings in effect, so the test does not depend on the
    // folder it is run from.
    if (row.text == std::string(logFolderShown)) {
      const wxString folder = Config::current()->system.logFolder;
      // An unset log folder means that the tree opens at the working folder, so that is what is
      // expected while the setting is empty.
      EXPECT_EQ(textOf(control), utf8(folder.empty() ? wxGetCwd() : folder));
    } else if (row.text == std::string(boardListAddressShown)) {
      EXPECT_EQ(textOf(control), utf8(Config::current()->system.boardListAddress));
    } else {
      EXPECT_EQ(textOf(control), row.text);
    }
    // A place is compared only where the row states one and the control is not among those that
    // may move. For ID_STATICTEXT20 that means "8,16" exactly, for ID_PANEL2 nothing, and for
    // ID_BUTTON21 nothing although its row has a place.
    if (row.position != placedByToolkit && !mayGiveWay(row.name)) {
      EXPECT_EQ(text(control.GetPosition()), text(row.position));
    }
    if (row.size != defaultSize && !mayGiveWay(row.name)) {
      EXPECT_EQ(text(control.GetSize()), text(row.size));
    }
    // This also covers whether the control is enabled, since settingsOf adds "disabled" at the
    // end. The unoffered logins and settings for single threads are held to that here.
    EXPECT_EQ(settingsOf(control), row.settings);
  }
}

// Top-level windows belong to the toolkit: they are destroyed, not deleted.
struct DestroyWindow {
  // Destroy() on a top-level window only marks it: the object is deleted later, in the toolkit's
  // idle processing. A weak reference to it therefore turns null only after events have been
  // pumped.
  void operator()(wxWindow* window) const { window->Destroy(); }
};
using SettingWindow = std::unique_ptr<Setting, DestroyWindow>;

// The GUI manager the windows of these tests apply through.
ksGuiMgr& testManager() {
  // Made at the first call, so inside a running test, and shared by every window that follows. It
  // outlives them all, as the windows are handed a reference to it.
  static ksGuiMgr manager;
  return manager;
}

// The returned owner destroys the window at the end of its scope. A test that lets the window
// close itself has to call release() first, or the window would be destroyed a second time through
// a pointer that may be stale.
SettingWindow openSettings() {
  SettingWindow window(new Setting(testManager(), nullptr));
  window->Show();
  return window;
}

// Lets the toolkit lay out, paint and delete what it put off.
void settle() {
  // One pass is not enough, since handling an event can queue another and idle work can cause
  // repaints. Each of the five rounds handles the queued events, then those of the display, then
  // idle work, where closed windows are really deleted, and the short sleep gives the X server
  // time to answer.
  for (int round = 0; round < 5; ++round) {
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
    wxMilliSleep(5);
  }
  wxTheApp->Yield();
}

// Delivers the event at once, so its handlers have run when this returns. The control itself is
// not changed. Command events travel up through the parents, so a handler bound on the page or the
// frame is reached as well as one on the control.
void send(wxWindow& control, wxEventType type, int value = 0) {
  wxCommandEvent event(type, control.GetId());
  event.SetEventObject(&control);
  event.SetInt(value);
  control.GetEventHandler()->ProcessEvent(event);
}

// No mouse is involved, so the button need not be visible. The tests use this to press buttons on
// pages that are not in front.
void press(wxButton& button) { send(button, wxEVT_BUTTON); }

// SetValue() sends no event of its own, so a handler that enables other controls would not run
// without the second line. The state is changed first, so that a handler sees the new one whether
// it asks the box or the event.
void toggle(wxCheckBox& box) {
  box.SetValue(!box.GetValue());
  send(box, wxEVT_CHECKBOX, box.GetValue());
}

// As with the check box, selecting an item from code is silent, and the event is sent by hand
// after the selection is in place.
void choose(wxListBox& list, int item) {
  list.SetSelection(item);
  send(list, wxEVT_LISTBOX, item);
}

TEST(SettingLayout, EveryControlHasItsKindTextPlaceStateAndStyle) {
  SettingWindow window = openSettings();
  EXPECT_EQ(utf8(window->GetTitle()), "設定");
  // The whole mask has to come back. A frame that lacks even one of the default style's flags,
  // such as the one for a close box, fails here.
  EXPECT_EQ(window->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
  // The client area is measured rather than the frame, because the window manager's borders
  // differ. The outer notebook ends at 8+664=672 and 8+480=488, so it fits within 681x495.
  EXPECT_EQ(text(window->GetClientSize()), "681x495");
  expectIntendedLayout(*window);
}

TEST(SettingLayout, OuterPanelFillsTheClientArea) {
  SettingWindow window = openSettings();
  // The frame stretches its only child when it handles its size event, so the events have to run
  // before the panel is measured.
  wxTheApp->Yield();
  wxWindow& panel = named<wxPanel>(*window, "ID_PANEL1");
  EXPECT_EQ(text(panel.GetPosition()), "0,0");
  EXPECT_EQ(text(panel.GetSize()), text(window->GetClientSize()));
}

TEST(SettingLayout, PagesAddedWithoutSelectingLeaveTheFirstInFront) {
  SettingWindow window = openSettings();
  // The two inner notebooks are included although their pages are hidden at first, because they
  // keep a selection of their own.
  for (const char* name : {"ID_NOTEBOOK1", "ID_NOTEBOOK2", "ID_NOTEBOOK3"}) {
    EXPECT_EQ(named<wxNotebook>(*window, name).GetSelection(), 0) << name;
  }
}

TEST(SettingLayout, CallersIdentifierPlaceAndSizeAreNotUsed) {
  // The three arguments are chosen to differ clearly from what the window picks, so taking over
  // any of them would be noticed: the number 4321, the place 300,200 and a size far below 681x495.
  SettingWindow window(
      new Setting(testManager(), nullptr, 4321, wxPoint(300, 200), wxSize(200, 100)));
  window->Show();
  EXPECT_NE(window->GetId(), 4321);
  EXPECT_NE(text(window->GetPosition()), "300,200");
  EXPECT_EQ(text(window->GetClientSize()), "681x495");
}

// Replaces the whole content of the field and, unlike ChangeValue(), sends the text event, so
// handlers that follow the field run as they do for a reader's typing. Within the function the
// parameter utf8 hides the function of that name.
void type(wxWindow& frame, const char* entry, const char* utf8) {
  named<wxTextCtrl>(frame, entry).SetValue(wxString::FromUTF8(utf8));
}

void press(wxWindow& frame, const char* button) { press(named<wxButton>(frame, button)); }

// The value is set first and the spin event sent after it by hand, as setting it from code does
// not announce itself as a reader's click would. Handlers that listen for the event find the new
// number already in the control.
void setSpin(wxWindow& frame, const char* name, int value) {
  auto& spin = named<wxSpinCtrl>(frame, name);
  spin.SetValue(value);
  send(spin, wxEVT_SPINCTRL, value);
}

std::vector<std::string> itemsOf(wxWindow& frame, const char* list) {
  std::vector<std::string> items;
  for (const wxString& item : named<wxListBox>(frame, list).GetStrings()) items.push_back(utf8(item));
  return items;
}

std::vector<std::string> utf8s(const std::vector<wxString>& texts) {
  std::vector<std::string> out;
  for (const wxString& t : texts) out.push_back(utf8(t));
  return out;
}

TEST(SettingWindows, ShowTheSettingsInEffect) {
  SettingsKeptAside kept;
  // Starting from a copy of the present settings leaves every field not named below at its usual
  // value, so the comparison at the end covers the whole structure and not just the changed
  // fields.
  Config::Preferences shown = kept.before;
  shown.system.timeoutSeconds = 95;
  shown.system.rememberTabs = false;
  shown.system.tabLimit = 40;
  shown.system.noNewMessageJump = false;
  shown.system.logFolder = "/tmp";
  shown.filters.words = {wxString::FromUTF8("ことば")};
  shown.filters.ids = {"ABCD1234"};
  // Has to be on for the least number of lines to be offered: the window enables ID_SPINCTRL1 only
  // then, which is checked below together with the value 12.
  shown.filters.longMessages = true;
  shown.filters.longMessageMinimumLines = 12;
  shown.filters.asciiArts = {wxString::FromUTF8("(´・ω・`)\n( つ )")};
  shown.userBoards = {{wxString::FromUTF8("板A"), "http://example.net/a/",
                       wxString::FromUTF8("カテ")}};
  shown.display.threadFontSize = 17;
  // Has to come before the window is opened, since the checks that follow read the controls
  // without any refresh in between.
  Config::apply(shown);

  SettingWindow window = openSettings();
  EXPECT_EQ(named<wxSpinCtrl>(*window, "ID_SPINCTRL2").GetValue(), 95);
  EXPECT_FALSE(named<wxCheckBox>(*window, "ID_CHECKBOX5").GetValue());
  EXPECT_EQ(named<wxSpinCtrl>(*window, "ID_SPINCTRL3").GetValue(), 40);
  EXPECT_FALSE(named<wxCheckBox>(*window, "ID_CHECKBOX7").GetValue());
  EXPECT_EQ(utf8(named<wxTextCtrl>(*window, "ID_TEXTCTRL15").GetValue()), "/tmp");
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX5"), std::vector<std::string>{"ことば"});
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX3"), std::vector<std::string>{"ABCD1234"});
  // Only the number of items is checked, not the wording, as the art spans two lines while a list
  // shows an item on one.
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX7").size(), 1u);
  EXPECT_TRUE(named<wxSpinCtrl>(*window, "ID_SPINCTRL1").IsEnabled());
  EXPECT_EQ(named<wxSpinCtrl>(*window, "ID_SPINCTRL1").GetValue(), 12);
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX8").size(), 1u);
  EXPECT_EQ(named<wxFontPickerCtrl>(*window, "ID_FONTPICKERCTRL1").GetSelectedFont().GetPointSize(),
            17);
  // What is shown, applied unchanged, changes nothing.
  RecordingUiRequests ui;
  // The apply button closes the window, which then destroys itself, so the owner has to let go
  // before the button is pressed.
  Setting* unchanged = window.release();
  press(*unchanged, "ID_BUTTON21");
  settle();
  // Every page is covered in one comparison, so a value that is lost or altered between the
  // settings, the controls and back shows up here. The expected side goes through clamped() so
  // that a value brought into its range does not count as a difference.
  EXPECT_TRUE(*Config::current() == Config::clamped(shown));
}

TEST(SettingWindows, EitherApplyButtonStoresWhatIsShownAndCloses) {
  // The buttons sit on four different pages, and the edits below are spread over the system and
  // filter pages. Each button therefore has to gather the values of the whole window, not only of
  // its own page.
  for (const char* apply : {"ID_BUTTON21", "ID_BUTTON17", "ID_BUTTON25", "ID_BUTTON27"}) {
    SCOPED_TRACE(apply);
    SettingsKeptAside kept;
    RecordingUiRequests ui;
    Setting* window = openSettings().release();
    // Turns null when the window is deleted, which makes it possible to ask whether the window is
    // gone. The plain pointer gives no such sign and must not be used after the apply button has
    // been pressed.
    const wxWeakRef<Setting> open(window);
    setSpin(*window, "ID_SPINCTRL2", 120);
    toggle(named<wxCheckBox>(*window, "ID_CHECKBOX7"));
    toggle(named<wxCheckBox>(*window, "ID_CHECKBOX5"));
    setSpin(*window, "ID_SPINCTRL3", 25);
    // Typing alone adds no rule. The add button next to the field has to be pressed before the
    // apply button, and it is the list that is expected to be stored.
    type(*window, "ID_TEXTCTRL6", "禁句");
    press(*window, "ID_BUTTON13");
    press(*window, apply);
    settle();
    EXPECT_FALSE(open);
    const auto now = Config::current();
    EXPECT_EQ(now->system.timeoutSeconds, 120);
    // The boxes were toggled and not set, so the result is compared with the settings from before
    // and holds whichever way they started.
    EXPECT_NE(now->system.noNewMessageJump, kept.before.system.noNewMessageJump);
    EXPECT_NE(now->system.rememberTabs, kept.before.system.rememberTabs);
    EXPECT_EQ(now->system.tabLimit, 25);
    // An exact comparison, so it relies on there being no word rules at the start of each round.
    EXPECT_EQ(utf8s(now->filters.words), std::vector<std::string>{"禁句"});
  }
}

TEST(SettingWindows, CancelEscapeAndTheCloseBoxCloseWithoutStoring) {
  struct Way {
    const char* how;
    // Does whatever closes the window and may return before the window is gone. The loop below
    // therefore waits for the weak reference and not for this call.
    std::function<void(Setting&)> close;
    // Escape and the close box ask whether to apply what was changed (the
    // reader says no here); a cancel button was the reader's answer.
    bool asks;
  };
  const Way ways[] = {
      {"キャンセル(&C)", [](Setting& w) { press(w, "ID_BUTTON22"); }, false},
      {"取り消し(&R) of the filter page", [](Setting& w) { press(w, "ID_BUTTON16"); }, false},
      {"キャンセル(&C) of the display page", [](Setting& w) { press(w, "ID_BUTTON26"); }, false},
      {"キャンセル(&C) of the board page", [](Setting& w) { press(w, "ID_BUTTON28"); }, false},
      {"Escape",
       [](Setting& w) {
         // A simulated key goes to whichever window has the keyboard, so the frame is raised and
         // given the focus first. The spin control can take it only because the loop has already
         // brought its page to the front.
         w.Raise();
         named<wxSpinCtrl>(w, "ID_SPINCTRL2").SetFocus();
         // Raising and focusing are requests to the X server. The key must not be sent before they
         // have taken effect, or it would reach no window or the wrong one.
         settle();
         wxUIActionSimulator keys;
         keys.Char(WXK_ESCAPE);
       },
       true},
      {"close box", [](Setting& w) { w.Close(); }, true},
  };
  Snapshot initially;
  {
    // Taken before any round has entered something, in a scope of its own, so that this window is
    // on its way out before the others open.
    const SettingWindow first = openSettings();
    initially = snapshot(*first);
  }
  for (const Way& way : ways) {
    SCOPED_TRACE(way.how);
    SettingsKeptAside kept;
    RecordingUiRequests ui;
    Setting* window = openSettings().release();
    const wxWeakRef<Setting> open(window);
    // The system page goes to the front because the Escape case puts the focus on its spin
    // control, which cannot take it on a hidden page.
    named<wxNotebook>(*window, "ID_NOTEBOOK1").SetSelection(1);
    // Two edits of different kinds, a number on one page and a rule on another, so that a way of
    // closing that stores just one of them is caught too.
    setSpin(*window, "ID_SPINCTRL2", 150);
    type(*window, "ID_TEXTCTRL4", "ID:xyz");
    press(*window, "ID_BUTTON9");
    way.close(*window);
    // Waits for the condition instead of a fixed time, as a simulated key takes its way through
    // the X server. Whether the window really went is checked separately below.
    pumpUntil([&] { return !open; });
    EXPECT_FALSE(open);
    // Only reached when the check above has failed. The window is then removed by hand so that it
    // does not take the focus from the next round.
    if (open) open->Destroy();
    EXPECT_TRUE(*Config::current() == kept.before);
    EXPECT_TRUE(ui.messages.empty());
    // One question at most, also for the ways that ask: closing must not ask a second time while
    // the window is being taken down.
    EXPECT_EQ(ui.questions.size(), way.asks ? 1u : 0u);
    // The next window shows the settings in effect, not what was entered.
    const SettingWindow next = openSettings();
    // An entry left over from the previous round, such as the 150 seconds or the rule "ID:xyz",
    // would be listed here with the name of its control and both states.
    EXPECT_EQ(changesBetween(initially, snapshot(*next)), noChanges);
  }
}

TEST(SettingWindows, ClosingAfterAChangeAsksAndAppliesWhenTheReaderSaysSo) {
  SettingsKeptAside kept;
  RecordingUiRequests ui;
  // From here on every question counts as answered with yes, so an unwanted question in the first
  // part would not stop the window from closing. That is why the record of questions is checked
  // there too.
  ui.answerYes = true;
  {
    // Nothing changed: nothing to ask.
    Setting* window = openSettings().release();
    const wxWeakRef<Setting> open(window);
    window->Close();
    pumpUntil([&] { return !open; });
    EXPECT_FALSE(open);
    EXPECT_TRUE(ui.questions.empty());
  }
  // A rule added on a filter page, which has no apply button of its own.
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    Setting* window = openSettings().release();
    const wxWeakRef<Setting> open(window);
    // Each round has its own rule, so that the second cannot pass on what the first has stored.
    const std::string id = escape ? "ID:escape" : "ID:closed";
    type(*window, "ID_TEXTCTRL4", id.c_str());
    press(*window, "ID_BUTTON9");
    if (escape) {
      window->Raise();
      // The rule was entered without turning to its page. Now the system page has to come forward,
      // since its spin control is to receive the focus for the key.
      named<wxNotebook>(*window, "ID_NOTEBOOK1").SetSelection(1);
      named<wxSpinCtrl>(*window, "ID_SPINCTRL2").SetFocus();
      settle();
      wxUIActionSimulator keys;
      keys.Char(WXK_ESCAPE);
    } else {
      window->Close();
    }
    pumpUntil([&] { return !open; });
    EXPECT_FALSE(open);
    if (open) open->Destroy();
    // Stops the test when nothing was asked, because back() on an empty list is undefined.
    ASSERT_FALSE(ui.questions.empty());
    EXPECT_EQ(ui.questions.back().text, "変更した設定を反映しますか？");
    const std::vector<std::string> ids = utf8s(Config::current()->filters.ids);
    // Looks the rule up instead of comparing the whole list: in the second round the settings also
    // hold "ID:closed" from the first.
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
  }
}

TEST(SettingFilterPages, RulesAreAddedAndRemovedAndStoredAndAnEmptyOneIsRefused) {
  using F = Config::FilterPreferences;
  // One filter list with all that belongs to it, so that the same steps run for the six of them.
  struct ListCase {
    const char* list;
    const char* entry;
    const char* add;
    const char* remove;
    // A pointer to a member: it names which list of the filter settings the rules end up in,
    // without being tied to one settings object. It is applied to the stored settings at the end
    // of the test.
    std::vector<wxString> F::*rules;
  };
  // The numbers do not run in step. On the NGBEID page the add button is ID_BUTTON7 and the remove
  // button ID_BUTTON6, and for the AA lists the entry field and the list box lie on two different
  // pages.
  const ListCase lists[] = {
      {"ID_LISTBOX1", "ID_TEXTCTRL2", "ID_BUTTON4", "ID_BUTTON5", &F::addresses},
      {"ID_LISTBOX2", "ID_TEXTCTRL3", "ID_BUTTON7", "ID_BUTTON6", &F::beIds},
      {"ID_LISTBOX3", "ID_TEXTCTRL4", "ID_BUTTON9", "ID_BUTTON8", &F::ids},
      {"ID_LISTBOX4", "ID_TEXTCTRL5", "ID_BUTTON11", "ID_BUTTON10", &F::names},
      {"ID_LISTBOX5", "ID_TEXTCTRL6", "ID_BUTTON13", "ID_BUTTON12", &F::words},
      {"ID_LISTBOX7", "ID_TEXTCTRL1", "ID_BUTTON1", "ID_BUTTON3", &F::asciiArts},
  };
  SettingsKeptAside kept;
  RecordingUiRequests ui;
  Setting* window = openSettings().release();
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.list);
    // The blanks around it have to go while the one inside and the brackets stay: the list is
    // expected to hold "first (rule)".
    type(*window, c.entry, "  first (rule)  ");
    press(*window, c.add);
    // The field is emptied after a rule was taken, ready for the next one.
    EXPECT_EQ(utf8(named<wxTextCtrl>(*window, c.entry).GetValue()), "");
    const size_t messages = ui.messages.size();
    // Nothing is left of this entry once its blanks are cut off, so it counts as empty. The reader
    // is told with exactly one message, and the list stays as it is.
    type(*window, c.entry, " \t ");
    press(*window, c.add);
    EXPECT_EQ(ui.messages.size(), messages + 1);
    type(*window, c.entry, "二つ目");
    press(*window, c.add);
    // The same rule as the first, now without the blanks, so it is a duplicate only after
    // trimming. It must neither be added again nor change the order.
    type(*window, c.entry, "first (rule)");
    press(*window, c.add);
    EXPECT_EQ(itemsOf(*window, c.list), (std::vector<std::string>{"first (rule)", "二つ目"}));
    // Clears the selection without an event, so that the remove button has nothing to work on. The
    // list is not checked at once, but a rule wrongly removed here would leave the final
    // comparison short.
    named<wxListBox>(*window, c.list).SetSelection(wxNOT_FOUND);
    press(*window, c.remove);  // nothing chosen: nothing goes
    choose(named<wxListBox>(*window, c.list), 0);
    press(*window, c.remove);
    EXPECT_EQ(itemsOf(*window, c.list), std::vector<std::string>{"二つ目"});
  }
  // Long messages: the least number of lines is there to set only while
  // they are hidden.
  EXPECT_FALSE(named<wxSpinCtrl>(*window, "ID_SPINCTRL1").IsEnabled());
  // Goes through the event as well as the state, since it is the handler of the box that enables
  // the number and its label.
  toggle(named<wxCheckBox>(*window, "ID_CHECKBOX2"));
  EXPECT_TRUE(named<wxSpinCtrl>(*window, "ID_SPINCTRL1").IsEnabled());
  EXPECT_TRUE(named<wxStaticText>(*window, "ID_STATICTEXT6").IsEnabled());
  setSpin(*window, "ID_SPINCTRL1", 7);
  // The settings for single threads are not offered.
  for (const char* name : {"ID_BUTTON15", "ID_BUTTON2", "ID_STATICTEXT7", "ID_TEXTCTRL7",
                           "ID_CHECKBOX1"}) {
    // Asks for the control's own flag, so the result does not depend on the page or the frame
    // being enabled. This is checked after the toggle above, which must not have switched these on
    // as well.
    EXPECT_FALSE(named<wxWindow>(*window, name).IsThisEnabled()) << name;
  }
  press(*window, "ID_BUTTON17");
  settle();
  const auto now = Config::current();
  for (const ListCase& c : lists) {
    // The member pointer picks the list of this case out of the stored filters; the dot and arrow
    // bind tighter than the .* operator, so no brackets are needed. Being able to find "二つ目" alone
    // in each list also shows that no two pages share a list.
    EXPECT_EQ(utf8s(now->filters.*c.rules), std::vector<std::string>{"二つ目"}) << c.list;
  }
  EXPECT_TRUE(now->filters.longMessages);
  EXPECT_EQ(now->filters.longMessageMinimumLines, 7);
}

TEST(SettingBoardPage, AddsBoardsWithACheckedAddressAndRemovesTheChosenOne) {
  SettingsKeptAside kept;
  RecordingUiRequests ui;
  Setting* window = openSettings().release();
  // Each entry breaks one rule and is otherwise acceptable: no host, a scheme other than http or
  // https, no slash at the end, two folders in the path, a port, a query, a blank in the host, an
  // empty name, and a category made of blanks.
  const struct {
    const char* name;
    const char* url;
    const char* category;
  } refused[] = {
      {"板", "http://", "カテ"},
      {"板", "ftp://example.net/news/", "カテ"},
      {"板", "http://example.net/news", "カテ"},
      {"板", "http://example.net/a/b/", "カテ"},
      {"板", "http://example.net:8080/news/", "カテ"},
      {"板", "http://example.net/news/?q=1", "カテ"},
      {"板", "http://exa mple.net/news/", "カテ"},
      {"", "http://example.net/news/", "カテ"},
      {"板", "http://example.net/news/", " "},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.url);
    // Counted anew for every entry, so that each refusal has to bring its own message and no entry
    // can pass on the message of another.
    const size_t messages = ui.messages.size();
    type(*window, "ID_TEXTCTRL12", r.name);
    type(*window, "ID_TEXTCTRL13", r.url);
    type(*window, "ID_TEXTCTRL14", r.category);
    press(*window, "ID_BUTTON18");
    EXPECT_EQ(ui.messages.size(), messages + 1);
    EXPECT_TRUE(itemsOf(*window, "ID_LISTBOX8").empty());
  }
  // One address with each accepted scheme, both with a host and a single folder closed by a slash,
  // the form that the entries above fall short of.
  const struct {
    const char* name;
    const char* url;
  } boards[] = {{"ニュース", "http://example.net/news/"}, {"安全", "https://secure.example.net/safe/"}};
  for (const auto& b : boards) {
    type(*window, "ID_TEXTCTRL12", b.name);
    type(*window, "ID_TEXTCTRL13", b.url);
    type(*window, "ID_TEXTCTRL14", "自分の板");
    press(*window, "ID_BUTTON18");
  }
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX8").size(), 2u);
  // The same address twice is one board.
  type(*window, "ID_TEXTCTRL12", "別名");
  // The address decides whether a board is already there, so another name for it must not make a
  // third entry.
  type(*window, "ID_TEXTCTRL13", "http://example.net/news/");
  press(*window, "ID_BUTTON18");
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX8").size(), 2u);
  // The first item is the board "ニュース". That the right one goes is seen at the end, where the
  // stored board is "安全".
  choose(named<wxListBox>(*window, "ID_LISTBOX8"), 0);
  press(*window, "ID_BUTTON19");
  EXPECT_EQ(itemsOf(*window, "ID_LISTBOX8").size(), 1u);
  // The apply button of the system page is used, although the boards were entered on another page.
  // It has to store them all the same.
  press(*window, "ID_BUTTON21");
  settle();
  const auto now = Config::current();
  // Stops here if the number is wrong, as the lines below read the first element.
  ASSERT_EQ(now->userBoards.size(), 1u);
  EXPECT_EQ(utf8(now->userBoards[0].name), "安全");
  EXPECT_EQ(utf8(now->userBoards[0].url), "https://secure.example.net/safe/");
  EXPECT_EQ(utf8(now->userBoards[0].category), "自分の板");
}

TEST(SettingBoardPage, TheBoardListAddressMustBeAFullAddressAndIsStored) {
  SettingsKeptAside kept;
  RecordingUiRequests ui;
  Setting* window = openSettings().release();
  const wxWeakRef<Setting> open(window);
  EXPECT_EQ(utf8(named<wxTextCtrl>(*window, "ID_TEXTCTRL16").GetValue()),
            utf8(kept.before.system.boardListAddress));
  // In turn: nothing at all, an address without a scheme, a scheme other than http and https, a
  // port, and a blank in the host. Each is tried in the same window, which has to stay usable
  // after a refusal.
  for (const char* refused : {"", "menu.5ch.io/bbsmenu.html", "ftp://menu.example/bbsmenu.html",
                              "https://menu.example:8443/bbsmenu.html", "https://menu example/"}) {
    SCOPED_TRACE(refused);
    const size_t messages = ui.messages.size();
    type(*window, "ID_TEXTCTRL16", refused);
    press(*window, "ID_BUTTON27");
    settle();
    // The loop goes on using the plain pointer, so the test must stop if a refusal has closed the
    // window after all.
    ASSERT_TRUE(open);
    ASSERT_EQ(ui.messages.size(), messages + 1);
    // The message has to name the field at fault by its label, as the apply buttons deal with
    // several pages at once.
    EXPECT_NE(ui.messages.back().text.find("板一覧のURL"), std::string::npos);
    EXPECT_TRUE(*Config::current() == kept.before);
  }
  // The blanks at both ends are cut off and the rest is stored unchanged. A numeric host and a
  // path to a file are accepted here, unlike in the address of a board.
  type(*window, "ID_TEXTCTRL16", "  http://127.0.0.1/bbstable.html ");
  press(*window, "ID_BUTTON27");
  settle();
  EXPECT_FALSE(open);
  EXPECT_EQ(utf8(Config::current()->system.boardListAddress), "http://127.0.0.1/bbstable.html");
}

TEST(SettingSystemPage, ALogFolderThatCannotBeWrittenIsRefusedAndNothingChanges) {
  SettingsKeptAside kept;
  RecordingUiRequests ui;
  const TempDir root;
  const std::vector<std::string> unwritable = makeUnwritableFolders(root);
  Setting* window = openSettings().release();
  const wxWeakRef<Setting> open(window);
  // A valid edit made before the refusals. It must not slip into the settings while the folder is
  // refused, yet it has to be kept in the window, since 100 is expected once a usable folder is
  // applied.
  setSpin(*window, "ID_SPINCTRL2", 100);
  for (const std::string& folder : unwritable) {
    SCOPED_TRACE(folder);
    const size_t messages = ui.messages.size();
    type(*window, "ID_TEXTCTRL15", folder.c_str());
    press(*window, "ID_BUTTON21");
    settle();
    // The window must survive each refusal, as the next folder is typed into it through the plain
    // pointer.
    ASSERT_TRUE(open);
    ASSERT_EQ(ui.messages.size(), messages + 1);
    // The message is expected to contain the folder as typed, so that the reader can see which one
    // was meant.
    EXPECT_NE(ui.messages.back().text.find(folder), std::string::npos) << ui.messages.back().text;
    EXPECT_TRUE(*Config::current() == kept.before);
  }
  // A folder chosen in the tree is named in the field; one that takes files
  // is put in effect, and the reader learns where the stored threads are.
  named<wxGenericDirCtrl>(*window, "ID_GENERICDIRCTRL1").SetPath(wxString::FromUTF8(root.path()));
  // The field follows the choice in the tree, and it is the field's text that replaces the last
  // refused folder before applying.
  EXPECT_EQ(utf8(named<wxTextCtrl>(*window, "ID_TEXTCTRL15").GetValue()), root.path());
  // Drops the messages of the refusals, so that front() below is the first message of the
  // successful apply.
  ui.messages.clear();
  press(*window, "ID_BUTTON21");
  settle();
  EXPECT_FALSE(open);
  EXPECT_EQ(utf8(Config::current()->system.logFolder), root.path());
  EXPECT_EQ(Config::current()->system.timeoutSeconds, 100);
  // A successful change of folder brings a message too. The test stops if there is none, as
  // front() needs an element.
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.front().text.find("元の場所に残ります"), std::string::npos);
}

// Every control of every page lies wholly inside its page, clear of its
// neighbours, at the theme's sizes.
TEST(SettingLayout, EveryControlIsWhollyVisibleAndClearOfTheOthers) {
  SettingWindow window = openSettings();
  EXPECT_EQ(text(window->GetClientSize()), "681x495");
  for (const char* book : {"ID_NOTEBOOK1", "ID_NOTEBOOK3", "ID_NOTEBOOK2"}) {
    auto& notebook = named<wxNotebook>(*window, book);
    // The inner notebooks each lie on a page of the outer one. That page is brought to the front
    // first, so that the inner pages are really laid out before they are measured; the notebook's
    // parent is the page to look for.
    if (std::string(book) != "ID_NOTEBOOK1") {
      auto& outer = named<wxNotebook>(*window, "ID_NOTEBOOK1");
      outer.SetSelection(outer.FindPage(notebook.GetParent()));
    }
    for (size_t at = 0; at < notebook.GetPageCount(); ++at) {
      notebook.SetSelection(at);
      // A page takes its final size only when it is shown and its size events have been handled,
      // so measuring straight after the change of page could see old values.
      settle();
      wxWindow& page = *notebook.GetPage(at);
      SCOPED_TRACE(utf8(page.GetName()));
      // Starts at 0,0, which matches the controls' places, as those are counted from the page's
      // client area.
      const wxRect area(page.GetClientSize());
      std::vector<wxWindow*> children(page.GetChildren().begin(), page.GetChildren().end());
      for (wxWindow* control : children) {
        // The whole rectangle has to be inside, not just its corner, so a control cut off at the
        // right or the foot is reported with its place and size.
        EXPECT_TRUE(area.Contains(control->GetRect()))
            << utf8(control->GetName()) << " at " << text(control->GetPosition()) << " size "
            << text(control->GetSize()) << " in " << text(area.GetSize());
      }
      for (size_t a = 0; a < children.size(); ++a) {
        // Starting behind a looks at each pair once and never holds a control against itself. The
        // five controls of ID_PANEL10 make ten pairs.
        for (size_t b = a + 1; b < children.size(); ++b) {
          const bool aBox = dynamic_cast<wxStaticBox*>(children[a]) != nullptr;
          const bool bBox = dynamic_cast<wxStaticBox*>(children[b]) != nullptr;
          const wxRect ra = children[a]->GetRect();
          const wxRect rb = children[b]->GetRect();
          // A group box only frames what lies on it.
          if (aBox || bBox) continue;
          // Sharing an edge is not an overlap. By the table, a list at y 8 with height 368 covers
          // the rows up to 375, so the line of controls at 384 is clear of it.
          EXPECT_FALSE(ra.Intersects(rb))
              << utf8(children[a]->GetName()) << " " << text(ra.GetPosition()) << "+"
              << text(ra.GetSize()) << " overlaps " << utf8(children[b]->GetName()) << " "
              << text(rb.GetPosition()) << "+" << text(rb.GetSize());
        }
      }
    }
  }
  // The layout is checked again after every page has been shown, so turning the pages must not
  // have moved or changed a control. The selected pages themselves do not matter here, as
  // settingsOf leaves them out.
  expectIntendedLayout(*window);
}


// A message catalogue in the .mo format, built in memory: a header of 7
// words, the tables of original and translated strings (length, offset) and
// the strings themselves, each followed by a NUL.
std::string messageCatalogue(const std::map<std::string, std::string>& messages) {
  const auto count = static_cast<std::uint32_t>(messages.size());
  // The header's 7 words of 4 bytes each, after which the first table starts.
  const std::uint32_t originalsAt = 28;
  // Each entry of a table takes 8 bytes, a length and an offset. For the 8 messages of the test
  // below the second table starts at 28+64=92 and the strings at 92+64=156.
  const std::uint32_t translationsAt = originalsAt + 8 * count;
  std::uint32_t stringAt = translationsAt + 8 * count;
  // The format's magic number, revision 0, the number of messages, the two table offsets, and an
  // empty hash table, which the format allows. The words are in the machine's own byte order,
  // which a reader recognises by the magic number.
  std::vector<std::uint32_t> words = {0x950412de, 0, count, originalsAt, translationsAt, 0, 0};
  std::vector<std::uint32_t> originals, translations;
  std::string strings;
  // Notes length and offset before the string is appended, so the offset is where the string will
  // begin. The length leaves out the closing NUL, which is still written and moves the next string
  // on by one byte.
  auto place = [&](const std::string& s, std::vector<std::uint32_t>& table) {
    table.push_back(static_cast<std::uint32_t>(s.size()));
    table.push_back(stringAt + static_cast<std::uint32_t>(strings.size()));
    strings += s;
    strings += '\0';
  };
  // The format wants the originals sorted, and a std::map gives them in that order, with the empty
  // key of the header entry first. The second loop goes through the same map, so that entry i of
  // both tables belongs to the same message.
  for (const auto& [original, translation] : messages) place(original, originals);
  for (const auto& [original, translation] : messages) place(translation, translations);
  words.insert(words.end(), originals.begin(), originals.end());
  words.insert(words.end(), translations.begin(), translations.end());
  // The words are taken over byte for byte. Header and tables have to be complete by now, since
  // all offsets count from the start of this string and assume that nothing comes between them and
  // the strings.
  std::string catalogue(reinterpret_cast<const char*>(words.data()), words.size() * 4);
  return catalogue + strings;
}

// Gives the toolkit its catalogue from memory, so the test needs no translation files on disk and
// does not depend on which ones are installed.
class MemoryCatalogueLoader : public wxTranslationsLoader {
 public:
  explicit MemoryCatalogueLoader(std::string messages) : catalogue(std::move(messages)) {}
  wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
    // The buffer only points into the member string and copies nothing, so the loader has to live
    // as long as the data is in use. The language asked for is ignored, as there is only one
    // catalogue.
    return wxMsgCatalog::CreateFromData(
        wxScopedCharBuffer::CreateNonOwned(catalogue.data(), catalogue.size()), domain);
  }
  wxArrayString GetAvailableTranslations(const wxString&) const override {
    wxArrayString languages;
    // Has to agree with the language set in EnglishTranslations, since the toolkit picks a
    // catalogue from the languages offered here.
    languages.Add("en");
    return languages;
  }

 private:
  std::string catalogue;
};

// Installs an English catalogue keyed by the Japanese texts while it lives.
class EnglishTranslations {
 public:
  explicit EnglishTranslations(const std::map<std::string, std::string>& messages) {
    auto translations = std::make_unique<wxTranslations>();
    // SetLoader() takes over the loader, hence the release().
    translations->SetLoader(
        std::make_unique<MemoryCatalogueLoader>(messageCatalogue(messages)).release());
    // The language is fixed before the catalogue is added, because that is when the toolkit
    // decides which language to load. Otherwise the result would depend on the locale of the
    // machine.
    translations->SetLanguage("en");
    // The toolkit assumes by default that the texts in the program are English. An English
    // catalogue would then look needless and might not be loaded, so the language of the keys is
    // stated.
    translations->AddCatalog("kestrune", wxLANGUAGE_JAPANESE);
    wxTranslations::Set(translations.release());  // the toolkit owns it now
  }
  // Setting none deletes the installed object along with its loader. Later lookups then give back
  // the Japanese text itself, on which the other tests rely.
  ~EnglishTranslations() { wxTranslations::Set(nullptr); }
};

TEST(SettingTexts, AreLookedUpWithTheJapaneseTextAsKey) {
  // Has to be in place before the window is opened, since the window looks its texts up while it
  // builds its controls. Declared first, it is also removed after the window.
  EnglishTranslations english({
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {"設定", "Settings"},
      {"システム設定", "System"},
      {"接続時間", "Connection time"},
      {"設定するともっとも見られていない\nスレから削除されます。", "Least seen\nthreads go first."},
      {"設定を反映(&S)", "Apply(&S)"},
      {"http://", "https://"},
      {"範囲: 30-180", "Range: 30-180"},
  });
  SettingWindow window = openSettings();
  EXPECT_EQ(utf8(window->GetTitle()), "Settings");
  EXPECT_EQ(utf8(named<wxNotebook>(*window, "ID_NOTEBOOK1").GetPageText(1)), "System");
  const struct {
    const char* name;
    const char* text;
  } shown[] = {
      {"ID_STATICBOX7", "Connection time"},
      {"ID_STATICTEXT18", "Least seen\nthreads go first."},
      {"ID_BUTTON21", "Apply(&S)"},
      {"ID_BUTTON17", "Apply(&S)"},
      {"ID_TEXTCTRL13", "https://"},
      {"ID_STATICTEXT24", "Range: 30-180"},
      {"ID_TEXTCTRL2", ""},  // the filters' entries start empty
      {"ID_TEXTCTRL15", ""},  // an empty text stays empty, whatever the catalogue's header says
      {"ID_STATICTEXT16", "タイムアウト(秒)"},  // not in the catalogue
  };
  for (const auto& s : shown) {
    // Goes through textOf, so labels, buttons and entry fields can stand in one table. A label
    // missing from the catalogue has to appear as its key, in Japanese.
    EXPECT_EQ(textOf(named<wxWindow>(*window, s.name)), s.text) << s.name;
  }
}

// Saves the window's client area as it is on screen to docs/name.
void saveScreenshot(Setting& window, const char* name) {
  // The picture is read from the screen and not from the window, so anything lying on top would be
  // in it.
  window.Raise();
  // The X server draws as the events come; nothing tells when it is done.
  pumpFor(std::chrono::milliseconds(400));
  // The client area in screen coordinates, without title bar and border, which depend on the
  // window manager.
  const wxRect area(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
  wxBitmap shot(area.GetSize());
  {
    // The inner scope ends the drawing before the picture is saved: the bitmap has to be released
    // by the memory DC first, or its content may be incomplete.
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(wxPoint(0, 0), area.GetSize(), &screen, area.GetPosition());
  }
  const std::filesystem::path docs = std::filesystem::path(KESTRUNE_SOURCE_DIR) / "docs";
  // Does nothing when the folder is already there.
  std::filesystem::create_directories(docs);
  EXPECT_TRUE(shot.SaveFile((docs / name).string(), wxBITMAP_TYPE_PNG));
}

// Draw the pictures of docs/ as a user sees the pages. Run on purpose only,
// as they rewrite files of the source tree:
//   kestrune_gui_tests --gtest_also_run_disabled_tests --gtest_filter='SettingScreenshot.*'
TEST(SettingScreenshot, DISABLED_SystemPage) {
  SettingWindow window = openSettings();
  named<wxNotebook>(*window, "ID_NOTEBOOK1").SetSelection(1);
  // Folded, the folder tree shows the same on every machine.
  named<wxGenericDirCtrl>(*window, "ID_GENERICDIRCTRL1").CollapseTree();
  // Folding chose the root; no log folder is set in the picture.
  settle();
  // Comes after settle(), because the tree's selection event writes the root into the field and
  // would otherwise undo this. ChangeValue() sends no text event, so nothing reacts to the emptied
  // field.
  named<wxTextCtrl>(*window, "ID_TEXTCTRL15").ChangeValue("");
  saveScreenshot(*window, "settings-system.png");
}

TEST(SettingScreenshot, DISABLED_FilterPage) {
  SettingsKeptAside kept;
  Config::Preferences withRules = kept.before;
  for (const char* word : {"宣伝", "http://spam.example/", "ＮＧワード", "荒らし"}) {
    withRules.filters.words.push_back(wxString::FromUTF8(word));
  }
  // The rules go in through the settings instead of the page's add button, so they must be applied
  // before the window opens and fills its lists.
  Config::apply(withRules);
  SettingWindow window = openSettings();
  // Pages count from 0: the outer notebook's number 4 is "あぼーん", and number 4 of the notebook on
  // it is "NGWord".
  named<wxNotebook>(*window, "ID_NOTEBOOK1").SetSelection(4);
  named<wxNotebook>(*window, "ID_NOTEBOOK3").SetSelection(4);
  named<wxListBox>(*window, "ID_LISTBOX5").SetSelection(1);
  // Left in the field without pressing the add button, so the picture shows an entry being typed
  // beside the rules already listed.
  type(*window, "ID_TEXTCTRL6", "まとめサイト");
  saveScreenshot(*window, "filter-page.png");
}

}  // namespace
