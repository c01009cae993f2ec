#pragma once
// The debug log "kestrune.log": off unless the command line asks for it.
// Each line is appended to the file as it comes and nothing is read back or
// rewritten, so a line costs the same however long the log has grown, and
// whatever an older log holds stays byte for byte. A log that has passed
// Settings::debugLogRotationBytes is renamed to "kestrune.log.1" (replacing
// an older one) and a new log begins with the header. Write may be called
// from several threads at once.

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "app/one_copy/UniqueFd.h"

class DebugLog {
 public:
  DebugLog();
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Switches the log on: opens or creates "kestrune.log" in the working
  // directory and appends this run's header.
  void Open();
  // Appends one line (ended by CR LF) when the log is on; dropped otherwise.
  void Write(const wxString& message);
  // The same for a message already in UTF-8, for callers that write many
  // lines and make them in UTF-8 at once.
  void WriteUtf8(std::string_view message);

  bool isEnabled() const { return enabled; }

  // The log of the running application, for code that has no window of its
  // own. The application object registers its member here.
  static DebugLog& application();
  static void setApplicationLog(DebugLog* log);

  static const wxString& header();

 private:
  // Writes the line and CR LF, and starts the next file when the log has
  // passed its size.
  void appendMessage(const wxString& text);
  void appendLine(std::string_view utf8);
  // Writes the line and CR LF; false when not all of it could be written.
  bool appendBytes(std::string_view utf8);
  // Renames the log that has passed its size aside and begins a new one.
  void startNextFile();
  bool openFile();

  std::atomic<bool> enabled{false};
  // Absolute, so the log stays where it was opened.
  std::string path;
  UniqueFd file;
  std::uint64_t size = 0;
  std::string encoded;  // the line being written, in UTF-8
  std::mutex lock;
};
