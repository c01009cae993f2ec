/*
 * Hands the text to the clipboard as a data object, between opening the clipboard and closing it.
 */
#include "gui/shared/ClipboardText.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool copyTextToClipboard(const wxString& text) {
  wxTheClipboard->UsePrimarySelection(false);
  if (!wxTheClipboard->Open()) return false;
  wxTheClipboard->SetData(new wxTextDataObject(text));  // the clipboard owns it
  wxTheClipboard->Close();
  return true;
}
