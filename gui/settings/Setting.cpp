/*
 * Builds the settings window and decides how it may close. The constructor makes the pages from
 * tables, fits them to the frame and then gives them to a SettingForm, which finds its controls by
 * name, so that order must stand. Applying reads the form, checks the board list address and
 * passes the settings to the manager. Buttons, Escape and the close box all end in OnClose, where
 * closingDecided tells whether the question about unapplied changes is still to be asked.
 */
#include "gui/settings/Setting.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "app/UiRequests.h"
#include "bbs/address/BoardListAddress.h"
#include "app/Translate.h"
#include "gui/manager/ksBoardEntries.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/settings/SettingBuilder.h"
#include "gui/settings/SettingForm.h"
#include "gui/settings/SettingLayout.h"
#include "gui/settings/SettingPages.h"

// These are drawn during static initialization. The language sets no order between source files
// there, so an initializer elsewhere that copies one of them may still read zero; read them from
// code that runs after start-up.
const long Setting::ID_PANEL1 = wxNewId();
const long Setting::ID_PANEL2 = wxNewId();
const long Setting::ID_PANEL3 = wxNewId();
const long Setting::ID_PANEL4 = wxNewId();
const long Setting::ID_PANEL5 = wxNewId();
const long Setting::ID_PANEL6 = wxNewId();
const long Setting::ID_PANEL7 = wxNewId();
const long Setting::ID_PANEL8 = wxNewId();
const long Setting::ID_PANEL9 = wxNewId();
const long Setting::ID_PANEL10 = wxNewId();
const long Setting::ID_PANEL11 = wxNewId();
const long Setting::ID_PANEL12 = wxNewId();
const long Setting::ID_PANEL13 = wxNewId();
const long Setting::ID_PANEL14 = wxNewId();
const long Setting::ID_PANEL15 = wxNewId();
const long Setting::ID_NOTEBOOK1 = wxNewId();
const long Setting::ID_NOTEBOOK2 = wxNewId();
const long Setting::ID_NOTEBOOK3 = wxNewId();
const long Setting::ID_STATICBOX1 = wxNewId();
const long Setting::ID_STATICBOX2 = wxNewId();
const long Setting::ID_STATICBOX3 = wxNewId();
const long Setting::ID_STATICBOX4 = wxNewId();
const long Setting::ID_STATICBOX5 = wxNewId();
const long Setting::ID_STATICBOX6 = wxNewId();
const long Setting::ID_STATICBOX7 = wxNewId();
const long Setting::ID_STATICBOX8 = wxNewId();
const long Setting::ID_STATICBOX9 = wxNewId();
const long Setting::ID_STATICBOX10 = wxNewId();
const long Setting::ID_STATICBOX11 = wxNewId();
const long Setting::ID_STATICTEXT1 = wxNewId();
const long Setting::ID_STATICTEXT2 = wxNewId();
const long Setting::ID_STATICTEXT3 = wxNewId();
const long Setting::ID_STATICTEXT4 = wxNewId();
const long Setting::ID_STATICTEXT5 = wxNewId();
const long Setting::ID_STATICTEXT6 = wxNewId();
const long Setting::ID_STATICTEXT7 = wxNewId();
const long Setting::ID_STATICTEXT8 = wxNewId();
const long Setting::ID_STATICTEXT9 = wxNewId();
const long Setting::ID_STATICTEXT10 = wxNewId();
const long Setting::ID_STATICTEXT11 = wxNewId();
const long Setting::ID_STATICTEXT12 = wxNewId();
const long Setting::ID_STATICTEXT13 = wxNewId();
const long Setting::ID_STATICTEXT14 = wxNewId();
const long Setting::ID_STATICTEXT15 = wxNewId();
const long Setting::ID_STATICTEXT16 = wxNewId();
const long Setting::ID_STATICTEXT17 = wxNewId();
const long Setting::ID_STATICTEXT18 = wxNewId();
const long Setting::ID_STATICTEXT19 = wxNewId();
const long Setting::ID_STATICTEXT20 = wxNewId();
const long Setting::ID_STATICTEXT21 = wxNewId();
const long Setting::ID_STATICTEXT22 = wxNewId();
const long Setting::ID_STATICTEXT23 = wxNewId();
const long Setting::ID_STATICTEXT24 = wxNewId();
const long Setting::ID_SPINCTRL1 = wxNewId();
const long Setting::ID_SPINCTRL2 = wxNewId();
const long Setting::ID_SPINCTRL3 = wxNewId();
const long Setting::ID_FONTPICKERCTRL1 = wxNewId();
const long Setting::ID_CHECKBOX1 = wxNewId();
const long Setting::ID_CHECKBOX2 = wxNewId();
const long Setting::ID_CHECKBOX3 = wxNewId();
const long Setting::ID_CHECKBOX4 = wxNewId();
const long Setting::ID_CHECKBOX5 = wxNewId();
const long Setting::ID_CHECKBOX6 = wxNewId();
const long Setting::ID_CHECKBOX7 = wxNewId();
const long Setting::ID_GENERICDIRCTRL1 = wxNewId();
const long Setting::ID_TEXTCTRL1 = wxNewId();
const long Setting::ID_TEXTCTRL2 = wxNewId();
const long Setting::ID_TEXTCTRL3 = wxNewId();
const long Setting::ID_TEXTCTRL4 = wxNewId();
const long Setting::ID_TEXTCTRL5 = wxNewId();
const long Setting::ID_TEXTCTRL6 = wxNewId();
const long Setting::ID_TEXTCTRL7 = wxNewId();
const long Setting::ID_TEXTCTRL8 = wxNewId();
const long Setting::ID_TEXTCTRL9 = wxNewId();
const long Setting::ID_TEXTCTRL10 = wxNewId();
const long Setting::ID_TEXTCTRL11 = wxNewId();
const long Setting::ID_TEXTCTRL12 = wxNewId();
const long Setting::ID_TEXTCTRL13 = wxNewId();
const long Setting::ID_TEXTCTRL14 = wxNewId();
const long Setting::ID_TEXTCTRL15 = wxNewId();
const long Setting::ID_TEXTCTRL16 = wxNewId();
const long Setting::ID_BUTTON1 = wxNewId();
const long Setting::ID_BUTTON2 = wxNewId();
const long Setting::ID_BUTTON3 = wxNewId();
const long Setting::ID_BUTTON4 = wxNewId();
const long Setting::ID_BUTTON5 = wxNewId();
const long Setting::ID_BUTTON6 = wxNewId();
const long Setting::ID_BUTTON7 = wxNewId();
const long Setting::ID_BUTTON8 = wxNewId();
const long Setting::ID_BUTTON9 = wxNewId();
const long Setting::ID_BUTTON10 = wxNewId();
const long Setting::ID_BUTTON11 = wxNewId();
const long Setting::ID_BUTTON12 = wxNewId();
const long Setting::ID_BUTTON13 = wxNewId();
const long Setting::ID_BUTTON14 = wxNewId();
const long Setting::ID_BUTTON15 = wxNewId();
const long Setting::ID_BUTTON16 = wxNewId();
const long Setting::ID_BUTTON17 = wxNewId();
const long Setting::ID_BUTTON18 = wxNewId();
const long Setting::ID_BUTTON19 = wxNewId();
// The numbering passes from 19 to 21; there is no ID_BUTTON20.
const long Setting::ID_BUTTON21 = wxNewId();
const long Setting::ID_BUTTON22 = wxNewId();
const long Setting::ID_BUTTON23 = wxNewId();
const long Setting::ID_BUTTON24 = wxNewId();
const long Setting::ID_BUTTON25 = wxNewId();
const long Setting::ID_BUTTON26 = wxNewId();
const long Setting::ID_BUTTON27 = wxNewId();
const long Setting::ID_BUTTON28 = wxNewId();
const long Setting::ID_LISTBOX1 = wxNewId();
const long Setting::ID_LISTBOX2 = wxNewId();
const long Setting::ID_LISTBOX3 = wxNewId();
const long Setting::ID_LISTBOX4 = wxNewId();
const long Setting::ID_LISTBOX5 = wxNewId();
const long Setting::ID_LISTBOX6 = wxNewId();
const long Setting::ID_LISTBOX7 = wxNewId();
const long Setting::ID_LISTBOX8 = wxNewId();

namespace {
// Leaves a narrow margin round the notebook, which is placed at (8, 8) and is 664 by 480: it ends
// at 672 by 488, so 9 pixels remain at the right and 7 at the bottom.
const wxSize clientSize(681, 495);
}

Setting::Setting(ksGuiMgr& guiManager, wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : manager(guiManager) {
  Create(parent, wxID_ANY, tr("設定"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  SetClientSize(clientSize);
  // The panel's place does not last: as the frame's only child it is laid
  // over the whole client area.
  outerPanel =
      new wxPanel(this, ID_PANEL1, wxPoint(120, 392), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  pageNotebook =
      new wxNotebook(outerPanel, ID_NOTEBOOK1, wxPoint(8, 8), wxSize(664, 480), 0, "ID_NOTEBOOK1");
  // Also fills controls with each page and control made. The pointers are not owned, so nothing
  // here may delete them.
  addSettingPages(*pageNotebook, settingPages(), controls);
  // fitSettingPages measures the pages as it runs, so the frame takes its size first. A page still
  // under 100 pixels wide or high is passed over then and fitted on its next size event.
  SetClientSize(clientSize);
  fitSettingPages(*pageNotebook);

  // The form looks up its controls by window name and throws std::logic_error when one is missing,
  // so it can be made only after the pages. It keeps its own copy of the settings given here.
  form =
      std::make_unique<SettingForm>(*this, ksGuiMgr::settingsInEffect(), &ksBoardEntries::isUserBoardUrl);
  // Every page that carries the pair of buttons applies and closes the same
  // way.
  for (long id : {ID_BUTTON21, ID_BUTTON17, ID_BUTTON25, ID_BUTTON27}) {
    // Button events travel up through the parent windows, so binding on the frame catches buttons
    // that lie on pages, even nested ones, without a pointer to any of them.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { apply(); }, id);
  }
  for (long id : {ID_BUTTON22, ID_BUTTON16, ID_BUTTON26, ID_BUTTON28}) {
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { discard(); }, id);
  }
}

// Defined here and not in the header because the header only declares SettingForm, while
// destroying the unique_ptr needs the complete type.
Setting::~Setting() = default;

// There are two ways to be refused: the board list address does not parse, which is told to the
// reader here, or the manager's applySettings returns false. The form is read once, so the address
// checked is the one handed over.
bool Setting::putInEffect() {
  // A refused setting keeps the window open with what the reader entered.
  const Config::Preferences edited = form->edited();
  if (!BBS::BoardListAddress::fromUrl(edited.system.boardListAddress)) {
    uiRequests().showMessage(
        tr("板一覧のURLは http:// か https:// で始まる完全なアドレスで入力してください。"
           "設定は変更していません。"),
        tr("設定"));
    return false;
  }
  return manager.applySettings(edited);
}

// The flag is set only after the settings were accepted. Set earlier, a refusal would leave the
// window open with the flag up, and a later Escape would drop the changes without asking.
void Setting::apply() {
  if (!putInEffect()) return;
  closingDecided = true;
  Close();
}

// Close() still sends a close event to OnClose; the flag makes it pass without the question.
void Setting::discard() {
  closingDecided = true;
  Close();
}

// Compares the whole set with what is in effect at this moment, not with the copy the form took
// when it opened. Since edited() strips the log folder and the board list address, blanks typed
// round either do not count as a change by themselves.
bool Setting::hasUnappliedChanges() const {
  return !(form->edited() == ksGuiMgr::settingsInEffect());
}

// Asks only when nothing was decided, the close can be refused and something differs. A forced
// close, where CanVeto() is false, therefore goes through without asking or applying.
void Setting::OnClose(wxCloseEvent& event) {
  if (!closingDecided && event.CanVeto() && hasUnappliedChanges()) {
    // Asked once: whatever the answer, the window closes unless applying is
    // refused.
    closingDecided = true;
    const bool keep = uiRequests().askYesNo(tr("変更した設定を反映しますか？"), tr("設定"),
                                            tr("反映する"), tr("反映しない"));
    if (keep && !putInEffect()) {
      // Undecided again: after a refusal the reader goes on editing, and the next close must ask
      // anew.
      closingDecided = false;
      event.Veto();
      return;
    }
  }
  // Passes the event on to the toolkit's own close handler, which destroys the frame. Without this
  // the window would stay open.
  event.Skip();
}

// The hook sees keys before the focused control does, so Escape works wherever the focus is. Other
// keys, and Escape with a modifier, must be skipped or the controls would not receive them.
void Setting::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
    // closingDecided is left alone here, so OnClose still asks about changes.
    Close();
    return;
  }
  event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(Setting, wxFrame)
  EVT_CHAR_HOOK(Setting::OnCharHook)
  EVT_CLOSE(Setting::OnClose)
wxEND_EVENT_TABLE()
