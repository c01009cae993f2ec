/*
 * Turns the rows of the settings tables into toolkit windows. For each page a panel is made, then
 * each row becomes a control on it, and a row that is itself a notebook sends its own pages
 * through the same function again. Each window belongs to its parent; the list handed back merely
 * records them in the order made.
 */
#include "gui/settings/SettingBuilder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirctrl.h>
#include <wx/fontpicker.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Translate.h"

namespace {

using Kind = SettingControlKind;

// Items are shown as they stand in the table, without passing through tr.
wxArrayString listItems(const std::vector<const char*>& items) {
  wxArrayString texts;
  for (const char* item : items) texts.Add(wxString::FromUTF8(item));
  return texts;
}

// Labels go through tr, while a spin control's text and the folder control's path are values and
// are taken as plain UTF-8. The row's name becomes the window name, by which SettingForm later
// finds the control.
wxWindow* makeControl(wxWindow& page, const SettingControl& row) {
  const SettingOptions& options = row.options;
  switch (row.kind) {
    case Kind::GroupBox:
      return new wxStaticBox(&page, row.id, tr(row.text), row.position, row.size, options.style,
                             row.name);
    case Kind::StaticText:
      return new wxStaticText(&page, row.id, tr(row.text), row.position, row.size, options.style,
                              row.name);
    case Kind::SpinControl:
      return new wxSpinCtrl(&page, row.id, wxString::FromUTF8(row.text), row.position, row.size,
                            options.style, options.minimum, options.maximum, options.value,
                            row.name);
    case Kind::CheckBox: {
      auto* box = new wxCheckBox(&page, row.id, tr(row.text), row.position, row.size, options.style,
                                 wxDefaultValidator, row.name);
      // The constructor has no argument for the tick, so it is set afterwards.
      box->SetValue(options.ticked);
      return box;
    }
    case Kind::DirControl:
      return new wxGenericDirCtrl(&page, row.id, wxString::FromUTF8(row.text), row.position,
                                  row.size, options.style, wxString::FromUTF8(options.filter),
                                  options.filterIndex, row.name);
    case Kind::EntryField:
      return new wxTextCtrl(&page, row.id, tr(row.text), row.position, row.size, options.style,
                            wxDefaultValidator, row.name);
    case Kind::Button:
      return new wxButton(&page, row.id, tr(row.text), row.position, row.size, options.style,
                          wxDefaultValidator, row.name);
    case Kind::ListBox:
      return new wxListBox(&page, row.id, row.position, row.size, listItems(options.items),
                           options.style, wxDefaultValidator, row.name);
    case Kind::Notebook:
      return new wxNotebook(&page, row.id, row.position, row.size, options.style, row.name);
    case Kind::FontPicker:
      // The row's text and style are not used for this kind. The picker starts without a font, and
      // SettingForm selects one.
      return new wxFontPickerCtrl(&page, row.id, wxNullFont, row.position, row.size,
                                  wxFNTP_DEFAULT_STYLE, wxDefaultValidator, row.name);
  }
  // A new kind needs its own case above, because addSettingPages uses the result at once.
  return nullptr;
}

}  // namespace

// Appends depth first: a page P1 with a notebook N whose page P2 holds a button B gives P1, N, P2,
// B.
void addSettingPages(wxNotebook& notebook, const std::vector<SettingPage>& pages,
                     std::vector<wxWindow*>& made) {
  for (const SettingPage& page : pages) {
    auto* panel = new wxPanel(&notebook, page.id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                              page.name);
    made.push_back(panel);
    for (const SettingControl& row : page.controls) {
      wxWindow* control = makeControl(*panel, row);
      control->Enable(row.options.enabled);
      made.push_back(control);
      if (row.kind == Kind::Notebook) {
        // The cast relies on makeControl returning a wxNotebook for this kind. The nested pages go
        // into the same list.
        addSettingPages(static_cast<wxNotebook&>(*control), row.options.pages, made);
      }
    }
    notebook.AddPage(panel, tr(page.title), false);
  }
}
