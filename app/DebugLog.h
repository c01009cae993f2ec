#pragma once
// The debug log "kestrune.log": off unless the command line asks for it.
// Every line rewrites the whole file, so the file on disk is complete after
// each message. Write may be called from several threads at once.

#include <wx/string.h>
#include <atomic>
#include <memory>
#include <mutex>

class wxTextFile;

class DebugLog {
 public:
  DebugLog();
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Switches the log on: loads or creates "kestrune.log" in the working
  // directory and appends this run's header.
  void Open();
  // Appends one line (ended by CR LF) when the log is on; dropped otherwise.
  void Write(const wxString& message);

  bool isEnabled() const { return enabled; }

  // The log of the running application, for code that has no window of its
  // own. The application object registers its member here.
  static DebugLog& application();
  static void setApplicationLog(DebugLog* log);

  static const wxString& header();

 private:
  void appendAndRewrite(const wxString& line);

  std::atomic<bool> enabled{false};
  std::unique_ptr<wxTextFile> file;
  std::mutex lock;
};
