/*
 * Builds the settings window's tables as nested values: a page holds rows of controls, and a
 * notebook row holds further pages in its options. The small helpers at the top fill the few
 * options a row needs and leave the rest at their defaults; the page functions below them list the
 * rows. settingPages joins the results into one static table, built at its first call and handed
 * out by reference after that. The rows keep plain pointers to their texts, so each text has to
 * outlive the table, as string literals do.
 */
#include "gui/settings/SettingPages.h"

#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "gui/settings/Setting.h"

// A control's identifier and its name, which is the identifier's own name.
#define NAMED(identifier) Setting::identifier, #identifier

namespace {

// Short names for the kinds, so that a row of a table fits on one line and its columns line up.
constexpr SettingControlKind groupBox = SettingControlKind::GroupBox;
constexpr SettingControlKind staticText = SettingControlKind::StaticText;
constexpr SettingControlKind spinControl = SettingControlKind::SpinControl;
constexpr SettingControlKind checkBox = SettingControlKind::CheckBox;
constexpr SettingControlKind dirControl = SettingControlKind::DirControl;
constexpr SettingControlKind entryField = SettingControlKind::EntryField;
constexpr SettingControlKind button = SettingControlKind::Button;
constexpr SettingControlKind listBox = SettingControlKind::ListBox;
constexpr SettingControlKind notebook = SettingControlKind::Notebook;
constexpr SettingControlKind fontPicker = SettingControlKind::FontPicker;
// A row with this size gives no width or height of its own, so whether it clears its neighbours
// depends on its text and the theme's font, not on the table.
const wxSize defaultSize = wxDefaultSize;

SettingOptions ticked() {
  SettingOptions options;
  options.ticked = true;
  return options;
}

// The member disabled() returns a reference to the temporary, so this returns by value: the copy
// is made before the temporary goes. The member can also follow another helper, as in
// password().disabled(), where it clears enabled and keeps the style.
SettingOptions disabled() { return SettingOptions().disabled(); }

// A spin control's row gives its start value twice, as text and as a number here, and the two have
// to agree: "60" stands with range(30, 180, 60).
SettingOptions range(int minimum, int maximum, int value) {
  SettingOptions options;
  // A fresh SettingOptions has style 0, so the flag has to be set here even though it is the
  // default.
  options.style = wxSP_ARROW_KEYS;  // the toolkit's default for spin controls
  options.minimum = minimum;
  options.maximum = maximum;
  options.value = value;
  return options;
}

SettingOptions password() {
  SettingOptions options;
  options.style = wxTE_PASSWORD;
  return options;
}

SettingOptions multiLine() {
  SettingOptions options;
  options.style = wxTE_MULTILINE;
  return options;
}

// Takes the items by value and moves them in: a caller can pass {} for a list that starts empty,
// or a named vector such as threadFilterKinds, which is copied and stays whole.
SettingOptions singleSelection(std::vector<const char*> items) {
  SettingOptions options;
  options.style = wxLB_SINGLE;
  options.items = std::move(items);
  return options;
}

SettingOptions fileFilter(const char* filter, int filterIndex) {
  SettingOptions options;
  options.filter = filter;
  options.filterIndex = filterIndex;
  return options;
}

// This is where the tables nest: a page's row carries pages, whose rows could carry pages again.
// The tables here go one level down, from the window's notebook to the two notebooks inside it.
SettingOptions notebookPages(std::vector<SettingPage> pages) {
  SettingOptions options;
  options.pages = std::move(pages);
  return options;
}

// The label has the default size, so nothing but the line break in the text wraps it. Its row
// starts at y 176 and the check box below at 216, which leaves 40 pixels for the two lines.
const char* const tabLimitNote = "設定するともっとも見られていない\nスレから削除されます。";

// clang-format off
std::vector<SettingControl> systemPage() {
  // Places are counted from the page's corner, not from the group box around a control. The box at
  // {8, 104} with size {232, 184} reaches to {240, 288}; the inner one at {16, 160} with size
  // {216, 120} reaches to {232, 280} and so lies inside it. Moving a box therefore means moving
  // each row within it too. The range labels repeat the numbers given to range() and have to
  // change with them.
  return {
      {groupBox,    NAMED(ID_STATICBOX7),      "接続時間", {8, 8}, {232, 88}, {}},
      {staticText,  NAMED(ID_STATICTEXT16),    "タイムアウト(秒)", {24, 24}, defaultSize, {}},
      {spinControl, NAMED(ID_SPINCTRL2),       "60", {24, 48}, {136, 22}, range(30, 180, 60)},
      // A value outside the range is taken as its nearest end: the range is shown.
      {staticText,  NAMED(ID_STATICTEXT24),    "範囲: 30-180", {24, 74}, defaultSize, {}},
      {groupBox,    NAMED(ID_STATICBOX8),      "タブ記憶", {8, 104}, {232, 184}, {}},
      {checkBox,    NAMED(ID_CHECKBOX5),       "タブ記憶を有効にする", {24, 128}, defaultSize, ticked()},
      {groupBox,    NAMED(ID_STATICBOX9),      "タブ数の制限", {16, 160}, {216, 120}, {}},
      {staticText,  NAMED(ID_STATICTEXT18),    tabLimitNote, {24, 176}, defaultSize, {}},
      {checkBox,    NAMED(ID_CHECKBOX6),       "記憶するタブ数を制限", {24, 216}, defaultSize, ticked()},
      {staticText,  NAMED(ID_STATICTEXT17),    "範囲:1-1000", {24, 240}, defaultSize, {}},
      {spinControl, NAMED(ID_SPINCTRL3),       "1000", {104, 240}, defaultSize, range(1, 1000, 1000)},
      {groupBox,    NAMED(ID_STATICBOX10),     "新着ジャンプ", {248, 8}, {400, 88}, {}},
      {checkBox,    NAMED(ID_CHECKBOX7),       "新着ジャンプをしない", {272, 48}, defaultSize, ticked()},
      {groupBox,    NAMED(ID_STATICBOX6),      "ログの保存先", {248, 104}, {400, 272}, {}},
      {dirControl,  NAMED(ID_GENERICDIRCTRL1), "", {256, 128}, {384, 208}, fileFilter("(*.*)", 0)},
      {staticText,  NAMED(ID_STATICTEXT19),    "ログの保存先", {256, 344}, defaultSize, {}},
      {entryField,  NAMED(ID_TEXTCTRL15),      "", {328, 344}, {312, 22}, {}},
      {button,      NAMED(ID_BUTTON21),        "設定を反映(&S)", {440, 416}, defaultSize, {}},
      {button,      NAMED(ID_BUTTON22),        "キャンセル(&C)", {544, 416}, defaultSize, {}},
  };
}

std::vector<SettingControl> boardPage() {
  // The apply and cancel buttons stand at the same places as on the system and display pages,
  // {440, 416} and {544, 416}, but have identifiers of their own, so a handler for one page's pair
  // does not hear the others.
  return {
      {staticText, NAMED(ID_STATICTEXT12), "ユーザー定義に板を加えることができます。", {8, 16}, defaultSize, {}},
      {groupBox,   NAMED(ID_STATICBOX5),   "板を定義する", {8, 48}, {384, 168}, {}},
      {staticText, NAMED(ID_STATICTEXT13), "板の名前", {24, 72}, defaultSize, {}},
      {entryField, NAMED(ID_TEXTCTRL12),   "", {80, 72}, {296, 22}, {}},
      {staticText, NAMED(ID_STATICTEXT14), "URL", {48, 112}, defaultSize, {}},
      {entryField, NAMED(ID_TEXTCTRL13),   "http://", {80, 112}, {296, 22}, {}},
      {staticText, NAMED(ID_STATICTEXT15), "カテゴリー", {24, 152}, defaultSize, {}},
      {entryField, NAMED(ID_TEXTCTRL14),   "", {80, 152}, {296, 22}, {}},
      {button,     NAMED(ID_BUTTON18),     "追加(&A)", {216, 184}, defaultSize, {}},
      {button,     NAMED(ID_BUTTON19),     "削除(&D)", {304, 184}, defaultSize, {}},
      // Where the board list comes from: the service's menu unless the
      // reader names another page.
      {groupBox,   NAMED(ID_STATICBOX11),  "板一覧の取得先", {400, 48}, {248, 168}, {}},
      {staticText, NAMED(ID_STATICTEXT22), "板一覧のURL", {416, 72}, defaultSize, {}},
      {entryField, NAMED(ID_TEXTCTRL16),   "", {416, 96}, {224, 22}, {}},
      {staticText, NAMED(ID_STATICTEXT23), "http:// か https:// で始まる\nアドレスを入力します。", {416, 128}, defaultSize, {}},
      // The boards defined so far; "削除(&D)" removes the one chosen here.
      {listBox,    NAMED(ID_LISTBOX8),     "", {8, 232}, {640, 160}, singleSelection({})},
      // A board added here is applied here, not only from the system page.
      {button,     NAMED(ID_BUTTON27),     "設定を反映(&S)", {440, 416}, defaultSize, {}},
      {button,     NAMED(ID_BUTTON28),     "キャンセル(&C)", {544, 416}, defaultSize, {}},
  };
}

// The "●" login takes a user ID and a password, the BE login a mail address
// and an authentication code.
std::vector<SettingControl> loginPage() {
  // A row added for a login control needs disabled() too, since a row with {} comes out enabled.
  return {
      {groupBox,   NAMED(ID_STATICBOX3),   "●ログイン", {8, 8}, {536, 128}, disabled()},
      {staticText, NAMED(ID_STATICTEXT8),  "ユーザーID", {40, 32}, defaultSize, disabled()},
      {entryField, NAMED(ID_TEXTCTRL8),    "", {104, 32}, {416, 22}, disabled()},
      {staticText, NAMED(ID_STATICTEXT9),  "パスワード", {40, 72}, defaultSize, disabled()},
      {entryField, NAMED(ID_TEXTCTRL9),    "", {104, 72}, {416, 22}, password().disabled()},
      {checkBox,   NAMED(ID_CHECKBOX4),    "起動時にログインする", {40, 112}, defaultSize, disabled()},
      {groupBox,   NAMED(ID_STATICBOX4),   "Beログイン", {8, 144}, {536, 136}, disabled()},
      {staticText, NAMED(ID_STATICTEXT10), "メールアドレス", {32, 176}, defaultSize, disabled()},
      {entryField, NAMED(ID_TEXTCTRL10),   "", {104, 176}, {416, 22}, disabled()},
      {staticText, NAMED(ID_STATICTEXT11), "認証コード", {32, 216}, defaultSize, disabled()},
      {entryField, NAMED(ID_TEXTCTRL11),   "", {104, 216}, {416, 22}, password().disabled()},
      {button,     NAMED(ID_BUTTON23),     "保存(&S)", {472, 416}, defaultSize, disabled()},
      {button,     NAMED(ID_BUTTON24),     "取り消し(&R)", {560, 416}, defaultSize, disabled()},
      // No login is made: the controls are disabled and this line says why.
      {staticText, NAMED(ID_STATICTEXT21), "このプログラムはどのサービスにもログインしません。", {8, 296}, defaultSize, {}},
  };
}

std::vector<SettingControl> displayPage() {
  // The font picker has no initial text or font in its row; the table gives only its place.
  return {
      {staticText, NAMED(ID_STATICTEXT20),     "スレッドの文字", {8, 16}, defaultSize, {}},
      {fontPicker, NAMED(ID_FONTPICKERCTRL1),  "", {8, 40}, defaultSize, {}},
      {button,     NAMED(ID_BUTTON25),         "設定を反映(&S)", {440, 416}, defaultSize, {}},
      {button,     NAMED(ID_BUTTON26),         "キャンセル(&C)", {544, 416}, defaultSize, {}},
  };
}
// clang-format on

// The five list pages of the filters share one layout; they differ in what
// this row holds.
struct FilterListPage {
  // The rows are filled by position. NAMED yields an identifier and its name together, so each Id
  // field has to be followed directly by its Name field. The pairs for adding and deleting have
  // the same types: swapped, they would still compile, and each button would carry the other's
  // identifier.
  const char* title;
  long panelId;
  const char* panelName;
  long listBoxId;
  const char* listBoxName;
  const char* label;
  long labelId;
  const char* labelName;
  wxPoint labelPosition;
  long entryId;
  const char* entryName;
  wxPoint entryPosition;
  wxSize entrySize;
  long addId;
  const char* addName;
  long deleteId;
  const char* deleteName;
};

// The list ends at y 8 + 368 = 376 and the buttons stand at 384. The label and the entry get their
// places from the caller, who has to give 384 as well to keep them in line with the buttons.
SettingPage filterListPage(const FilterListPage& page) {
  // clang-format off
  return {page.title, page.panelId, page.panelName, {
      {listBox,    page.listBoxId, page.listBoxName, "", {8, 8}, {616, 368}, singleSelection({})},
      {staticText, page.labelId,   page.labelName,   page.label, page.labelPosition, defaultSize, {}},
      {entryField, page.entryId,   page.entryName,   "", page.entryPosition, page.entrySize, {}},
      {button,     page.addId,     page.addName,     "追加(&A)", {456, 384}, defaultSize, {}},
      {button,     page.deleteId,  page.deleteName,  "削除(&D)", {544, 384}, defaultSize, {}},
  }};
  // clang-format on
}

// The first five are also the titles of the list pages in filterPages, in the same order; NGAA has
// no list page there.
const std::vector<const char*> threadFilterKinds = {"NGAddress", "NGBEID", "NGID",
                                                    "NGName",    "NGWord", "NGAA"};

// clang-format off
std::vector<SettingControl> filterSettingsPage() {
  // The disabled rows match the start of the page: the check box for long posts is clear, so its
  // line count is disabled, and of the per-thread box only the list and its "次へ(&N)" button can be
  // used. That box ends at y 96 + 272 = 368, so the check box at 384 stands outside it and is
  // enabled from the start.
  return {
      {groupBox,    NAMED(ID_STATICBOX1),  "長文あぼーん", {8, 8}, {392, 80}, {}},
      {checkBox,    NAMED(ID_CHECKBOX2),   "とにかく長文をあぼーん", {32, 32}, defaultSize, {}},
      {staticText,  NAMED(ID_STATICTEXT6), "あぼーんする最低行数", {32, 56}, defaultSize, disabled()},
      {spinControl, NAMED(ID_SPINCTRL1),   "1", {144, 56}, defaultSize, range(1, 100, 1).disabled()},
      {groupBox,    NAMED(ID_STATICBOX2),  "スレごとにあぼーんを設定する", {8, 96}, {392, 272}, {}},
      {listBox,     NAMED(ID_LISTBOX6),    "", {32, 120}, {240, 160}, singleSelection(threadFilterKinds)},
      {button,      NAMED(ID_BUTTON14),    "次へ(&N)", {280, 192}, {104, 24}, {}},
      {button,      NAMED(ID_BUTTON15),    "戻る(&R)", {280, 224}, {104, 24}, disabled()},
      {button,      NAMED(ID_BUTTON2),     "取り消し(&R)", {280, 256}, {104, 24}, disabled()},
      {staticText,  NAMED(ID_STATICTEXT7), "あぼーんするスレのURL:", {32, 296}, defaultSize, disabled()},
      {entryField,  NAMED(ID_TEXTCTRL7),   "http://www.", {152, 296}, {232, 22}, disabled()},
      {checkBox,    NAMED(ID_CHECKBOX1),   "透明あぼーん", {32, 336}, defaultSize, disabled()},
      {checkBox,    NAMED(ID_CHECKBOX3),   "全てのあぼーんキーワードで透明あぼーんする", {32, 384}, defaultSize, {}},
      {button,      NAMED(ID_BUTTON17),    "設定を反映(&S)", {440, 376}, defaultSize, {}},
      {button,      NAMED(ID_BUTTON16),    "取り消し(&R)", {544, 376}, defaultSize, {}},
  };
}

std::vector<SettingPage> filterPages() {
  // Button numbers follow no single pattern: on the first page the lower one adds (4 adds, 5
  // deletes), on the other four the higher one does (7 adds, 6 deletes). The NGName label is
  // longer, so its entry starts at x 192 instead of 112 and is 248 wide instead of 328. Both end
  // at 440, 16 pixels before the add button at 456.
  return {
      filterListPage({"NGAddress", NAMED(ID_PANEL10), NAMED(ID_LISTBOX1),
                      "あぼーんするアドレス", NAMED(ID_STATICTEXT1), {8, 384},
                      NAMED(ID_TEXTCTRL2), {112, 384}, {328, 22}, NAMED(ID_BUTTON4), NAMED(ID_BUTTON5)}),
      filterListPage({"NGBEID", NAMED(ID_PANEL11), NAMED(ID_LISTBOX2),
                      "あぼーんするBEID", NAMED(ID_STATICTEXT2), {16, 384},
                      NAMED(ID_TEXTCTRL3), {112, 384}, {328, 22}, NAMED(ID_BUTTON7), NAMED(ID_BUTTON6)}),
      filterListPage({"NGID", NAMED(ID_PANEL12), NAMED(ID_LISTBOX3),
                      "あぼーんするID", NAMED(ID_STATICTEXT3), {32, 384},
                      NAMED(ID_TEXTCTRL4), {112, 384}, {328, 22}, NAMED(ID_BUTTON9), NAMED(ID_BUTTON8)}),
      filterListPage({"NGName", NAMED(ID_PANEL13), NAMED(ID_LISTBOX4),
                      "あぼーんするコテハン＆キャップ＆酉", NAMED(ID_STATICTEXT4), {16, 384},
                      NAMED(ID_TEXTCTRL5), {192, 384}, {248, 22}, NAMED(ID_BUTTON11), NAMED(ID_BUTTON10)}),
      filterListPage({"NGWord", NAMED(ID_PANEL14), NAMED(ID_LISTBOX5),
                      "あぼーんする文字列", NAMED(ID_STATICTEXT5), {8, 384},
                      NAMED(ID_TEXTCTRL6), {112, 384}, {328, 22}, NAMED(ID_BUTTON13), NAMED(ID_BUTTON12)}),
      {"あぼーん設定", NAMED(ID_PANEL15), filterSettingsPage()},
  };
}

std::vector<SettingPage> asciiArtPages() {
  // Both pages give their large box the same place and size and their button the same place, so
  // the two tabs look alike although their rows come in a different order.
  return {
      {"あぼーんするAA", NAMED(ID_PANEL8), {
          {entryField, NAMED(ID_TEXTCTRL1), "",         {8, 8},     {616, 368},  multiLine()},
          {button,     NAMED(ID_BUTTON1),   "追加(&A)", {544, 384}, defaultSize, {}},
      }},
      {"あぼーんされているAA", NAMED(ID_PANEL9), {
          {button,     NAMED(ID_BUTTON3),   "削除(&D)", {544, 384}, defaultSize, {}},
          {listBox,    NAMED(ID_LISTBOX7),  "",         {8, 8},     {616, 368},  {}},
      }},
  };
}
// clang-format on

}  // namespace

// The identifiers are copied into the table at the first call and not read again, so a call made
// before they are drawn would keep wrong ones for the rest of the run. The returned reference
// stays valid until the program ends.
const std::vector<SettingPage>& settingPages() {
  // clang-format off
  static const std::vector<SettingPage> windowPages = {
      {"表示設定",     NAMED(ID_PANEL2), displayPage()},
      {"システム設定", NAMED(ID_PANEL3), systemPage()},
      {"板の設定",     NAMED(ID_PANEL4), boardPage()},
      {"Be ＆ ●",      NAMED(ID_PANEL5), loginPage()},
      {"あぼーん",     NAMED(ID_PANEL6), {
          {notebook, NAMED(ID_NOTEBOOK3), "", {8, 8}, {640, 440}, notebookPages(filterPages())}}},
      {"AAあぼーん",   NAMED(ID_PANEL7), {
          {notebook, NAMED(ID_NOTEBOOK2), "", {8, 8}, {640, 440}, notebookPages(asciiArtPages())}}},
  };
  // clang-format on
  return windowPages;
}
