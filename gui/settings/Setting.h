#pragma once
// The settings window: a frame of six tabbed pages of settings controls,
// made from the tables of SettingPages. It shows the settings in effect;
// "設定を反映(&S)" puts what it shows in effect through the GUI manager and
// closes it; "キャンセル(&C)" and "取り消し(&R)" close it and nothing changes.
// Escape and the close box close it too, asking first whether to apply what
// was changed, so that a rule added on a page without those buttons is not
// lost without a word.

#include <wx/frame.h>

#include <memory>
#include <vector>

class SettingForm;
class ksGuiMgr;
class wxCloseEvent;
class wxKeyEvent;
class wxNotebook;
class wxPanel;

class Setting : public wxFrame {
 public:
  // The frame takes no identifier, position or size from its caller: it is
  // always made with "any" identifier, at the default place, with its own
  // client size.
  Setting(ksGuiMgr& manager, wxWindow* parent, wxWindowID id = wxID_ANY,
          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~Setting() override;

  // Identifiers, drawn once when the program starts, so every window has the
  // same ones; each control is named after its identifier.
  static const long ID_PANEL1, ID_PANEL2, ID_PANEL3, ID_PANEL4, ID_PANEL5, ID_PANEL6, ID_PANEL7,
      ID_PANEL8, ID_PANEL9, ID_PANEL10, ID_PANEL11, ID_PANEL12, ID_PANEL13, ID_PANEL14, ID_PANEL15;
  static const long ID_NOTEBOOK1, ID_NOTEBOOK2, ID_NOTEBOOK3;
  static const long ID_STATICBOX1, ID_STATICBOX2, ID_STATICBOX3, ID_STATICBOX4, ID_STATICBOX5,
      ID_STATICBOX6, ID_STATICBOX7, ID_STATICBOX8, ID_STATICBOX9, ID_STATICBOX10, ID_STATICBOX11;
  static const long ID_STATICTEXT1, ID_STATICTEXT2, ID_STATICTEXT3, ID_STATICTEXT4, ID_STATICTEXT5,
      ID_STATICTEXT6, ID_STATICTEXT7, ID_STATICTEXT8, ID_STATICTEXT9, ID_STATICTEXT10,
      ID_STATICTEXT11, ID_STATICTEXT12, ID_STATICTEXT13, ID_STATICTEXT14, ID_STATICTEXT15,
      ID_STATICTEXT16, ID_STATICTEXT17, ID_STATICTEXT18, ID_STATICTEXT19, ID_STATICTEXT20,
      ID_STATICTEXT21, ID_STATICTEXT22, ID_STATICTEXT23, ID_STATICTEXT24;
  static const long ID_SPINCTRL1, ID_SPINCTRL2, ID_SPINCTRL3;
  static const long ID_FONTPICKERCTRL1;
  static const long ID_CHECKBOX1, ID_CHECKBOX2, ID_CHECKBOX3, ID_CHECKBOX4, ID_CHECKBOX5,
      ID_CHECKBOX6, ID_CHECKBOX7;
  static const long ID_GENERICDIRCTRL1;
  static const long ID_TEXTCTRL1, ID_TEXTCTRL2, ID_TEXTCTRL3, ID_TEXTCTRL4, ID_TEXTCTRL5,
      ID_TEXTCTRL6, ID_TEXTCTRL7, ID_TEXTCTRL8, ID_TEXTCTRL9, ID_TEXTCTRL10, ID_TEXTCTRL11,
      ID_TEXTCTRL12, ID_TEXTCTRL13, ID_TEXTCTRL14, ID_TEXTCTRL15, ID_TEXTCTRL16;
  static const long ID_BUTTON1, ID_BUTTON2, ID_BUTTON3, ID_BUTTON4, ID_BUTTON5, ID_BUTTON6,
      ID_BUTTON7, ID_BUTTON8, ID_BUTTON9, ID_BUTTON10, ID_BUTTON11, ID_BUTTON12, ID_BUTTON13,
      ID_BUTTON14, ID_BUTTON15, ID_BUTTON16, ID_BUTTON17, ID_BUTTON18, ID_BUTTON19, ID_BUTTON21,
      ID_BUTTON22, ID_BUTTON23, ID_BUTTON24, ID_BUTTON25, ID_BUTTON26, ID_BUTTON27, ID_BUTTON28;
  static const long ID_LISTBOX1, ID_LISTBOX2, ID_LISTBOX3, ID_LISTBOX4, ID_LISTBOX5, ID_LISTBOX6,
      ID_LISTBOX7, ID_LISTBOX8;

 private:
  // Puts what the window shows in effect and closes it; a refused setting
  // keeps it open.
  void apply();
  // Whether what the window shows was put in effect; false when refused.
  bool putInEffect();
  // Closes without asking and without changing anything.
  void discard();
  bool hasUnappliedChanges() const;
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  ksGuiMgr& manager;
  std::unique_ptr<SettingForm> form;
  wxPanel* outerPanel;
  wxNotebook* pageNotebook;
  // Every control on the pages, in the order they were made; the toolkit
  // owns them.
  std::vector<wxWindow*> controls;
  // Set once the reader has decided what becomes of the changes.
  bool closingDecided = false;

  wxDECLARE_EVENT_TABLE();
};
