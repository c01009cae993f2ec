/*
 * Passes each request to the implementation installed at that moment, or to one that prints it on
 * standard error. Problems are split here by kind into a box or an error report.
 */
#include "app/UiRequests.h"

#include <atomic>
#include <cstdio>

namespace {

// Without a GUI nobody can answer a box, so the request is only reported.
class StderrUiRequests final : public UiRequests {
 public:
  void showMessage(const wxString& text, const wxString& caption) override {
    std::fprintf(stderr, "[%s] %s\n", caption.utf8_str().data(), text.utf8_str().data());
  }
  void showError(const wxString& cause, const wxString& message, const wxString& className,
                 const wxString& operation, const wxString& line) override {
    std::fprintf(stderr, "error: %s @ %s::%s (%s): %s\n", cause.utf8_str().data(),
                 className.utf8_str().data(), operation.utf8_str().data(), line.utf8_str().data(),
                 message.utf8_str().data());
  }
  // Reports success although the address is only printed, so callers go on as if a browser had
  // started.
  bool openInBrowser(const wxString& url) override {
    std::fprintf(stderr, "open: %s\n", url.utf8_str().data());
    return true;
  }
};

StderrUiRequests stderrRequests;
// Atomic because worker threads may look it up while another thread installs. The pointer is not
// owned, so an implementation must outlive its use.
std::atomic<UiRequests*> installed{nullptr};

}  // namespace

void UiRequests::show(const Problem& problem) {
  switch (problem.kind) {
    case Problem::Kind::message:
      showMessage(problem.text, problem.caption);
      return;
    case Problem::Kind::errorReport:
      showError(problem.cause, problem.text, problem.className, problem.operation, problem.line);
      return;
  }
}

UiRequests& uiRequests() {
  // Loaded once, so the pointer tested is the one used even if another is installed in between.
  UiRequests* current = installed.load();
  return current != nullptr ? *current : stderrRequests;
}

UiRequests* installUiRequests(UiRequests* requests) { return installed.exchange(requests); }
