#pragma once
// Records user-interface requests instead of showing them. Installed for the
// lifetime of the object; safe to call from worker threads.

#include <mutex>
#include <string>
#include <vector>

#include "app/UiRequests.h"

class RecordingUiRequests : public UiRequests {
 public:
  struct Message {
    std::string text;  // UTF-8
    std::string caption;
    const void* over = nullptr;  // the window the box was centred on; none: the screen
  };
  struct ErrorReport {
    std::string cause, message, className, operation, line;
  };

  RecordingUiRequests() : previous(installUiRequests(this)) {}
  ~RecordingUiRequests() override { installUiRequests(previous); }

  void showMessage(const wxString& text, const wxString& caption) override {
    std::lock_guard<std::mutex> guard(lock);
    messages.push_back({utf8(text), utf8(caption)});
  }
  // Recorded as a message, with the window it was centred on.
  void showMessageOver(wxWindow& window, const wxString& text, const wxString& caption) override {
    std::lock_guard<std::mutex> guard(lock);
    messages.push_back({utf8(text), utf8(caption), &window});
  }
  void showError(const wxString& cause, const wxString& message, const wxString& className,
                 const wxString& operation, const wxString& line) override {
    std::lock_guard<std::mutex> guard(lock);
    errors.push_back({utf8(cause), utf8(message), utf8(className), utf8(operation), utf8(line)});
  }
  bool openInBrowser(const wxString& url) override {
    std::lock_guard<std::mutex> guard(lock);
    openedUrls.push_back(utf8(url));
    return browserStarts;
  }

  bool askYesNo(const wxString& text, const wxString& caption, const wxString& yes,
                const wxString& no) override {
    std::lock_guard<std::mutex> guard(lock);
    questions.push_back({utf8(text), utf8(caption), utf8(yes), utf8(no)});
    return answerYes;
  }

  struct Question {
    std::string text, caption, yes, no;
  };
  std::vector<Message> messages;
  std::vector<Question> questions;
  // What askYesNo answers.
  bool answerYes = false;
  std::vector<ErrorReport> errors;
  std::vector<std::string> openedUrls;
  // What openInBrowser answers: whether the browser started.
  bool browserStarts = true;

 private:
  static std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }
  std::mutex lock;
  UiRequests* previous;
};
