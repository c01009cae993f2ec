#include "gui/shared/GuiUiRequests.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "gui/shared/ksErrorDialog.h"

void GuiUiRequests::runOnGuiThread(const std::function<void()>& task) {
  // Workers exist only while the main loop runs (the GUI manager waits for
  // each of them inside it), so a queued request is always answered.
  if (wxIsMainThread() || wxTheApp == nullptr) {
    task();
    return;
  }
  wxSemaphore done;
  wxTheApp->CallAfter([&task, &done] {
    task();
    done.Post();
  });
  done.Wait();
}

void GuiUiRequests::showMessage(const wxString& text, const wxString& caption) {
  runOnGuiThread([&] { wxMessageBox(text, caption, wxOK | wxCENTRE, nullptr); });
}

void GuiUiRequests::showMessageOver(wxWindow& window, const wxString& text,
                                    const wxString& caption) {
  wxMessageBox(text, caption, wxOK | wxCENTRE, &window);
}

void GuiUiRequests::showError(const wxString& cause, const wxString& message,
                              const wxString& className, const wxString& operation,
                              const wxString& line) {
  runOnGuiThread([&] { ksErrorDialog::ShowError(cause, message, className, operation, line); });
}

bool GuiUiRequests::openInBrowser(const wxString& url) {
  bool started = false;
  runOnGuiThread([&] {
    // The toolkit reports a failure in an English box of its own; the
    // caller tells the reader instead.
    wxLogNull quiet;
    started = wxLaunchDefaultBrowser(url, wxBROWSER_NOBUSYCURSOR);
  });
  return started;
}

bool GuiUiRequests::askYesNo(const wxString& text, const wxString& caption, const wxString& yes,
                             const wxString& no) {
  bool chosen = false;
  runOnGuiThread([&] {
    wxMessageDialog dialog(nullptr, text, caption, wxYES_NO | wxNO_DEFAULT | wxCENTRE);
    dialog.SetYesNoLabels(yes, no);
    chosen = dialog.ShowModal() == wxID_YES;
  });
  return chosen;
}
