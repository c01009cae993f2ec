// The settings window as a real frame under Xvfb, inside the running event
// loop: its control tree is walked and held against the window's layout as
// written out below, independently of the tables the window is built from.
#include "gui/settings/Setting.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dirctrl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// A control's kind, in the words of the layout table below.
std::string kindOf(wxWindow& window) {
  if (dynamic_cast<wxStaticBox*>(&window)) return "group box";
  if (dynamic_cast<wxStaticText*>(&window)) return "static text";
  if (dynamic_cast<wxSpinCtrl*>(&window)) return "spin control";
  if (dynamic_cast<wxCheckBox*>(&window)) return "check box";
  if (dynamic_cast<wxGenericDirCtrl*>(&window)) return "directory control";
  if (dynamic_cast<wxTextCtrl*>(&window)) return "entry field";
  if (dynamic_cast<wxButton*>(&window)) return "button";
  if (dynamic_cast<wxListBox*>(&window)) return "list box";
  if (dynamic_cast<wxNotebook*>(&window)) return "notebook";
  if (dynamic_cast<wxPanel*>(&window)) return "panel";
  return utf8(window.GetClassInfo()->GetClassName());
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// What the control shows as its text: a label, an entry field's or spin
// control's text, a list box's items, a page's title.
std::string textOf(wxWindow& window) {
  if (auto* spin = dynamic_cast<wxSpinCtrl*>(&window)) return utf8(spin->GetTextValue());
  if (auto* entry = dynamic_cast<wxTextCtrl*>(&window)) return utf8(entry->GetValue());
  if (auto* dir = dynamic_cast<wxGenericDirCtrl*>(&window)) return utf8(dir->GetDefaultPath());
  if (auto* list = dynamic_cast<wxListBox*>(&window)) {
    std::vector<std::string> items;
    for (const wxString& item : list->GetStrings()) items.push_back(utf8(item));
    return joined(items, ", ");
  }
  if (auto* notebook = dynamic_cast<wxNotebook*>(window.GetParent())) {
    const int page = notebook->FindPage(&window);
    return page == wxNOT_FOUND ? "" : utf8(notebook->GetPageText(page));
  }
  if (dynamic_cast<wxPanel*>(&window) || dynamic_cast<wxNotebook*>(&window)) return "";
  return utf8(window.GetLabel());
}

// The control's state and style in the words of the layout tables.
std::string settingsOf(wxWindow& window) {
  std::vector<std::string> parts;
  if (auto* spin = dynamic_cast<wxSpinCtrl*>(&window)) {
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
  if (!window.IsThisEnabled()) settings += std::string(settings.empty() ? "" : "; ") + "disabled";
  return settings;
}

// The window's controls, parents before children, in the order they were
// made; the inner windows of composite controls are theirs, not the form's.
void collectControls(wxWindow& parent, std::vector<wxWindow*>& controls) {
  for (wxWindow* child : parent.GetChildren()) {
    controls.push_back(child);
    if (dynamic_cast<wxGenericDirCtrl*>(child) == nullptr &&
        dynamic_cast<wxSpinCtrl*>(child) == nullptr) {
      collectControls(*child, controls);
    }
  }
}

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
  Snapshot seen;
  for (wxWindow* control : controlsOf(frame)) {
    std::string state = textOf(*control) + " | " + settingsOf(*control);
    if (auto* dir = dynamic_cast<wxGenericDirCtrl*>(control)) state += " | " + utf8(dir->GetPath());
    if (auto* notebook = dynamic_cast<wxNotebook*>(control)) {
      state += " | page " + std::to_string(notebook->GetSelection());
    }
    seen[utf8(control->GetName())] = state;
  }
  return seen;
}

// The controls whose state differs between two snapshots, with both states.
std::vector<std::string> changesBetween(const Snapshot& before, const Snapshot& after) {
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

const std::vector<std::string> noChanges;

// The layout the window is meant to have, written out here row by row. A
// position of wxDefaultPosition is the toolkit's to choose (pages, the panel
// that fills the frame); a size of wxDefaultSize is the control's default
// size. The last list box's selection is not stated: the toolkit's default,
// single selection, is what it has.
struct Row {
  const char* parent;
  const char* kind;
  const char* name;
  long id;
  const char* text;
  wxPoint position;
  wxSize size;
  const char* settings;
};

#define NAMED(identifier) #identifier, Setting::identifier
const wxPoint placedByToolkit = wxDefaultPosition;
const wxSize defaultSize = wxDefaultSize;

// clang-format off
const std::vector<Row>& intendedLayout() {
  static const std::vector<Row> rows = {
    {"",             "panel",             NAMED(ID_PANEL1),          "", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL1",    "notebook",          NAMED(ID_NOTEBOOK1),       "", {8, 8}, {664, 480}, "no style flags"},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL2),          "表示設定", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL3),          "システム設定", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL3",    "group box",         NAMED(ID_STATICBOX7),      "接続時間", {8, 8}, {232, 88}, ""},
    {"ID_PANEL3",    "static text",       NAMED(ID_STATICTEXT16),    "タイムアウト(秒)", {24, 24}, defaultSize, ""},
    {"ID_PANEL3",    "spin control",      NAMED(ID_SPINCTRL2),       "60", {24, 48}, {136, 22}, "range 30 to 180, value 60"},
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
    {"ID_PANEL3",    "directory control", NAMED(ID_GENERICDIRCTRL1), "", {256, 128}, {384, 208}, "folders and files, filter (*.*), index 0"},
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
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL5),          "Be ＆ ●", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL5",    "group box",         NAMED(ID_STATICBOX3),      "●ログイン", {8, 8}, {536, 128}, ""},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT8),     "ユーザーID", {40, 32}, defaultSize, ""},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL8),       "", {104, 32}, {416, 22}, ""},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT9),     "パスワード", {40, 72}, defaultSize, ""},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL9),       "", {104, 72}, {416, 22}, "password"},
    {"ID_PANEL5",    "check box",         NAMED(ID_CHECKBOX4),       "起動時にログインする", {40, 112}, defaultSize, "not ticked"},
    {"ID_PANEL5",    "group box",         NAMED(ID_STATICBOX4),      "Beログイン", {8, 144}, {536, 136}, ""},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT10),    "メールアドレス", {32, 176}, defaultSize, ""},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL10),      "", {104, 176}, {416, 22}, ""},
    {"ID_PANEL5",    "static text",       NAMED(ID_STATICTEXT11),    "認証コード", {32, 216}, defaultSize, ""},
    {"ID_PANEL5",    "entry field",       NAMED(ID_TEXTCTRL11),      "", {104, 216}, {416, 22}, "password"},
    {"ID_PANEL5",    "button",            NAMED(ID_BUTTON23),        "保存(&S)", {472, 416}, defaultSize, ""},
    {"ID_PANEL5",    "button",            NAMED(ID_BUTTON24),        "取り消し(&R)", {560, 416}, defaultSize, ""},
    {"ID_NOTEBOOK1", "panel",             NAMED(ID_PANEL6),          "あぼーん", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL6",    "notebook",          NAMED(ID_NOTEBOOK3),       "", {8, 8}, {640, 440}, "no style flags"},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL10),         "NGAddress", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL10",   "list box",          NAMED(ID_LISTBOX1),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL10",   "static text",       NAMED(ID_STATICTEXT1),     "あぼーんするアドレス", {8, 384}, defaultSize, ""},
    {"ID_PANEL10",   "entry field",       NAMED(ID_TEXTCTRL2),       "テキスト", {112, 384}, {328, 22}, ""},
    {"ID_PANEL10",   "button",            NAMED(ID_BUTTON4),         "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL10",   "button",            NAMED(ID_BUTTON5),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL11),         "NGBEID", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL11",   "list box",          NAMED(ID_LISTBOX2),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL11",   "static text",       NAMED(ID_STATICTEXT2),     "あぼーんするBEID", {16, 384}, defaultSize, ""},
    {"ID_PANEL11",   "entry field",       NAMED(ID_TEXTCTRL3),       "テキスト", {112, 384}, {328, 22}, ""},
    {"ID_PANEL11",   "button",            NAMED(ID_BUTTON7),         "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL11",   "button",            NAMED(ID_BUTTON6),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL12),         "NGID", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL12",   "list box",          NAMED(ID_LISTBOX3),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL12",   "static text",       NAMED(ID_STATICTEXT3),     "あぼーんするID", {32, 384}, defaultSize, ""},
    {"ID_PANEL12",   "entry field",       NAMED(ID_TEXTCTRL4),       "テキスト", {112, 384}, {328, 22}, ""},
    {"ID_PANEL12",   "button",            NAMED(ID_BUTTON9),         "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL12",   "button",            NAMED(ID_BUTTON8),         "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL13),         "NGName", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL13",   "list box",          NAMED(ID_LISTBOX4),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL13",   "static text",       NAMED(ID_STATICTEXT4),     "あぼーんするコテハン＆キャップ＆酉", {16, 384}, defaultSize, ""},
    {"ID_PANEL13",   "entry field",       NAMED(ID_TEXTCTRL5),       "テキスト", {192, 384}, {248, 22}, ""},
    {"ID_PANEL13",   "button",            NAMED(ID_BUTTON11),        "追加(&A)", {456, 384}, defaultSize, ""},
    {"ID_PANEL13",   "button",            NAMED(ID_BUTTON10),        "削除(&D)", {544, 384}, defaultSize, ""},
    {"ID_NOTEBOOK3", "panel",             NAMED(ID_PANEL14),         "NGWord", placedByToolkit, defaultSize, "tab traversal"},
    {"ID_PANEL14",   "list box",          NAMED(ID_LISTBOX5),        "", {8, 8}, {616, 368}, "single selection"},
    {"ID_PANEL14",   "static text",       NAMED(ID_STATICTEXT5),     "あぼーんする文字列", {8, 384}, defaultSize, ""},
    {"ID_PANEL14",   "entry field",       NAMED(ID_TEXTCTRL6),       "テキスト", {112, 384}, {328, 22}, ""},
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
  ASSERT_EQ(namesOf(controls), intendedNames);
  std::set<long> ids;
  for (size_t at = 0; at < rows.size(); ++at) {
    const Row& row = rows[at];
    wxWindow& control = *controls[at];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kindOf(control), row.kind);
    EXPECT_EQ(control.GetId(), row.id);
    EXPECT_TRUE(ids.insert(control.GetId()).second) << "identifier used twice";
    wxWindow* parent = control.GetParent();
    EXPECT_EQ(parent == &frame ? "" : utf8(parent->GetName()), row.parent);
    EXPECT_EQ(textOf(control), row.text);
    if (row.position != placedByToolkit) {
      EXPECT_EQ(text(control.GetPosition()), text(row.position));
    }
    if (row.size != defaultSize) {
      EXPECT_EQ(text(control.GetSize()), text(row.size));
    }
    EXPECT_EQ(settingsOf(control), row.settings);
  }
}

// Top-level windows belong to the toolkit: they are destroyed, not deleted.
struct DestroyWindow {
  void operator()(wxWindow* window) const { window->Destroy(); }
};
using SettingWindow = std::unique_ptr<Setting, DestroyWindow>;

SettingWindow openSettings() {
  SettingWindow window(new Setting(nullptr));
  window->Show();
  return window;
}

template <typename Control>
Control& named(wxWindow& frame, const char* name) {
  auto* found = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &frame));
  if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *found;
}

void send(wxWindow& control, wxEventType type, int value = 0) {
  wxCommandEvent event(type, control.GetId());
  event.SetEventObject(&control);
  event.SetInt(value);
  control.GetEventHandler()->ProcessEvent(event);
}

void press(wxButton& button) { send(button, wxEVT_BUTTON); }

void toggle(wxCheckBox& box) {
  box.SetValue(!box.GetValue());
  send(box, wxEVT_CHECKBOX, box.GetValue());
}

void choose(wxListBox& list, int item) {
  list.SetSelection(item);
  send(list, wxEVT_LISTBOX, item);
}

// What a user could do to a control, with the events it sends; false when
// the control takes no input (or is disabled, so a user cannot reach it).
bool useAsAUserWould(wxWindow& control) {
  if (!control.IsEnabled()) return false;
  if (auto* button = dynamic_cast<wxButton*>(&control)) {
    press(*button);
  } else if (auto* box = dynamic_cast<wxCheckBox*>(&control)) {
    toggle(*box);
  } else if (auto* list = dynamic_cast<wxListBox*>(&control)) {
    if (list->IsEmpty()) return false;
    choose(*list, list->GetCount() - 1);
  } else if (auto* spin = dynamic_cast<wxSpinCtrl*>(&control)) {
    spin->SetValue(spin->GetMin() == spin->GetValue() ? spin->GetMax() : spin->GetMin());
    send(*spin, wxEVT_SPINCTRL, spin->GetValue());
  } else if (auto* entry = dynamic_cast<wxTextCtrl*>(&control)) {
    entry->SetValue(wxString::FromUTF8("書き換えた"));  // sends the text event itself
  } else if (auto* dir = dynamic_cast<wxGenericDirCtrl*>(&control)) {
    dir->SetPath("/tmp");
  } else if (auto* notebook = dynamic_cast<wxNotebook*>(&control)) {
    notebook->SetSelection(notebook->GetPageCount() - 1);
  } else {
    return false;
  }
  return true;
}

TEST(SettingLayout, EveryControlHasItsKindTextPlaceStateAndStyle) {
  SettingWindow window = openSettings();
  EXPECT_EQ(utf8(window->GetTitle()), "設定");
  EXPECT_EQ(window->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
  EXPECT_EQ(text(window->GetClientSize()), "681x495");
  expectIntendedLayout(*window);
}

TEST(SettingLayout, OuterPanelFillsTheClientArea) {
  SettingWindow window = openSettings();
  wxTheApp->Yield();
  wxWindow& panel = named<wxPanel>(*window, "ID_PANEL1");
  EXPECT_EQ(text(panel.GetPosition()), "0,0");
  EXPECT_EQ(text(panel.GetSize()), text(window->GetClientSize()));
}

TEST(SettingLayout, PagesAddedWithoutSelectingLeaveTheFirstInFront) {
  SettingWindow window = openSettings();
  for (const char* name : {"ID_NOTEBOOK1", "ID_NOTEBOOK2", "ID_NOTEBOOK3"}) {
    EXPECT_EQ(named<wxNotebook>(*window, name).GetSelection(), 0) << name;
  }
}

TEST(SettingLayout, CallersIdentifierPlaceAndSizeAreNotUsed) {
  SettingWindow window(new Setting(nullptr, 4321, wxPoint(300, 200), wxSize(200, 100)));
  window->Show();
  EXPECT_NE(window->GetId(), 4321);
  EXPECT_NE(text(window->GetPosition()), "300,200");
  EXPECT_EQ(text(window->GetClientSize()), "681x495");
}

TEST(SettingWindows, SecondWindowShowsTheInitialValuesWhateverWasEnteredInTheFirst) {
  SettingWindow first = openSettings();
  const Snapshot initially = snapshot(*first);
  for (wxWindow* control : controlsOf(*first)) useAsAUserWould(*control);
  const Snapshot edited = snapshot(*first);
  ASSERT_NE(edited, initially);

  SettingWindow second = openSettings();
  expectIntendedLayout(*second);
  EXPECT_EQ(changesBetween(initially, snapshot(*second)), noChanges);
  EXPECT_EQ(changesBetween(edited, snapshot(*first)), noChanges);
}

TEST(SettingWindows, EachButtonCheckBoxAndListChoiceChangesNothingButItself) {
  SettingWindow window = openSettings();
  const Snapshot initially = snapshot(*window);
  // Each control is put back afterwards, so that every action is held
  // against the initial window and a change it makes elsewhere shows.
  auto expectOnlyItselfChanged = [&](wxWindow& control, const std::string& action) {
    Snapshot now = snapshot(*window);
    now[utf8(control.GetName())] = initially.at(utf8(control.GetName()));
    EXPECT_EQ(changesBetween(initially, now), noChanges)
        << action << " " << utf8(control.GetName());
  };
  for (wxWindow* control : controlsOf(*window)) {
    if (auto* button = dynamic_cast<wxButton*>(control)) {
      press(*button);
      expectOnlyItselfChanged(*button, "pressing");
    } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
      toggle(*box);
      expectOnlyItselfChanged(*box, "ticking");
      box->SetValue(!box->GetValue());
    } else if (auto* list = dynamic_cast<wxListBox*>(control)) {
      for (int item = 0; item < static_cast<int>(list->GetCount()); ++item) {
        choose(*list, item);
        expectOnlyItselfChanged(*list, "choosing item " + std::to_string(item) + " of");
      }
      list->SetSelection(wxNOT_FOUND);
    }
  }
  EXPECT_EQ(changesBetween(initially, snapshot(*window)), noChanges);
}

TEST(SettingWindows, DisabledFilterControlsStayDisabledAfterEveryButtonIsPressed) {
  SettingWindow window = openSettings();
  for (wxWindow* control : controlsOf(*window)) {
    if (auto* button = dynamic_cast<wxButton*>(control)) press(*button);
  }
  for (const char* name : {"ID_STATICTEXT6", "ID_SPINCTRL1", "ID_BUTTON15", "ID_BUTTON2",
                           "ID_STATICTEXT7", "ID_TEXTCTRL7", "ID_CHECKBOX1"}) {
    EXPECT_FALSE(named<wxWindow>(*window, name).IsThisEnabled()) << name;
  }
  expectIntendedLayout(*window);
}

// A message catalogue in the .mo format, built in memory: a header of 7
// words, the tables of original and translated strings (length, offset) and
// the strings themselves, each followed by a NUL.
std::string messageCatalogue(const std::map<std::string, std::string>& messages) {
  const auto count = static_cast<std::uint32_t>(messages.size());
  const std::uint32_t originalsAt = 28;
  const std::uint32_t translationsAt = originalsAt + 8 * count;
  std::uint32_t stringAt = translationsAt + 8 * count;
  std::vector<std::uint32_t> words = {0x950412de, 0, count, originalsAt, translationsAt, 0, 0};
  std::vector<std::uint32_t> originals, translations;
  std::string strings;
  auto place = [&](const std::string& s, std::vector<std::uint32_t>& table) {
    table.push_back(static_cast<std::uint32_t>(s.size()));
    table.push_back(stringAt + static_cast<std::uint32_t>(strings.size()));
    strings += s;
    strings += '\0';
  };
  for (const auto& [original, translation] : messages) place(original, originals);
  for (const auto& [original, translation] : messages) place(translation, translations);
  words.insert(words.end(), originals.begin(), originals.end());
  words.insert(words.end(), translations.begin(), translations.end());
  std::string catalogue(reinterpret_cast<const char*>(words.data()), words.size() * 4);
  return catalogue + strings;
}

class MemoryCatalogueLoader : public wxTranslationsLoader {
 public:
  explicit MemoryCatalogueLoader(std::string catalogue) : catalogue(std::move(catalogue)) {}
  wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
    return wxMsgCatalog::CreateFromData(
        wxScopedCharBuffer::CreateNonOwned(catalogue.data(), catalogue.size()), domain);
  }
  wxArrayString GetAvailableTranslations(const wxString&) const override {
    wxArrayString languages;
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
    translations->SetLoader(
        std::make_unique<MemoryCatalogueLoader>(messageCatalogue(messages)).release());
    translations->SetLanguage("en");
    translations->AddCatalog("kestrune", wxLANGUAGE_JAPANESE);
    wxTranslations::Set(translations.release());  // the toolkit owns it now
  }
  ~EnglishTranslations() { wxTranslations::Set(nullptr); }
};

TEST(SettingTexts, AreLookedUpWithTheJapaneseTextAsKey) {
  EnglishTranslations english({
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {"設定", "Settings"},
      {"システム設定", "System"},
      {"接続時間", "Connection time"},
      {"設定するともっとも見られていない\nスレから削除されます。", "Least seen\nthreads go first."},
      {"設定を反映(&S)", "Apply(&S)"},
      {"http://", "https://"},
      {"テキスト", "Text"},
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
      {"ID_TEXTCTRL2", "Text"},
      {"ID_TEXTCTRL15", ""},  // an empty text stays empty, whatever the catalogue's header says
      {"ID_STATICTEXT16", "タイムアウト(秒)"},  // not in the catalogue
  };
  for (const auto& s : shown) {
    EXPECT_EQ(textOf(named<wxWindow>(*window, s.name)), s.text) << s.name;
  }
}

// Draws docs/settings-system.png, the system page as a user sees it. Run on
// purpose only, as it rewrites a file of the source tree:
//   kestrune_gui_tests --gtest_also_run_disabled_tests --gtest_filter='SettingScreenshot.*'
TEST(SettingScreenshot, DISABLED_SystemPage) {
  SettingWindow window = openSettings();
  named<wxNotebook>(*window, "ID_NOTEBOOK1").SetSelection(1);
  // Folded, the folder tree shows the same on every machine.
  named<wxGenericDirCtrl>(*window, "ID_GENERICDIRCTRL1").CollapseTree();
  window->Raise();
  // The X server draws as the events come; a few rounds let it finish.
  for (int round = 0; round < 20; ++round) {
    wxTheApp->Yield();
    wxMilliSleep(20);
  }
  const wxRect area(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
  wxBitmap shot(area.GetSize());
  {
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(wxPoint(0, 0), area.GetSize(), &screen, area.GetPosition());
  }
  const std::filesystem::path docs = std::filesystem::path(KESTRUNE_SOURCE_DIR) / "docs";
  std::filesystem::create_directories(docs);
  EXPECT_TRUE(shot.SaveFile((docs / "settings-system.png").string(), wxBITMAP_TYPE_PNG));
}

}  // namespace
