#pragma once
// The GUI's answer to user-interface requests. A request from a worker is
// queued to the GUI thread and the worker waits until it has been dismissed;
// the GUI thread keeps dispatching events meanwhile (the GUI manager's wait
// yields to the event loop), so a modal box cannot deadlock a worker.

#include <functional>

#include "app/UiRequests.h"

class GuiUiRequests : public UiRequests {
 public:
  void showMessage(const wxString& text, const wxString& caption) override;
  void showMessageOver(wxWindow& window, const wxString& text, const wxString& caption) override;
  void showError(const wxString& cause, const wxString& message, const wxString& className,
                 const wxString& operation, const wxString& line) override;
  bool openInBrowser(const wxString& url) override;
  bool askYesNo(const wxString& text, const wxString& caption, const wxString& yes,
                const wxString& no) override;

  // Runs task on the GUI thread and returns when it has finished.
  static void runOnGuiThread(const std::function<void()>& task);
};
