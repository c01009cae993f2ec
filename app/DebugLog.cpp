#include "app/DebugLog.h"

#include <wx/convauto.h>
#include <wx/filefn.h>
#include <wx/strconv.h>
#include <wx/textfile.h>
#include <atomic>

namespace {

constexpr const char* logFileName = "kestrune.log";

std::atomic<DebugLog*> registeredLog{nullptr};

DebugLog& fallbackLog() {
  static DebugLog off;  // never opened: messages are dropped
  return off;
}

}  // namespace

DebugLog::DebugLog() = default;
DebugLog::~DebugLog() = default;

const wxString& DebugLog::header() {
  // One line of the file: its inner breaks are bare LF, the CR LF follows.
  static const wxString text =
      "--- it is debug log... ---\n--- meta info ---\nversion    : 1.00RC3\n"
      "build date : Jul 15 2010\n--- end of meta info ---\n";
  return text;
}

void DebugLog::Open() {
  std::lock_guard<std::mutex> guard(lock);
  file = std::make_unique<wxTextFile>(logFileName);
  if (wxFileExists(logFileName)) {
    enabled = file->Open(wxConvAuto());
  } else {
    enabled = file->Create();
  }
  if (enabled) appendAndRewrite(header());
}

void DebugLog::Write(const wxString& message) {
  std::lock_guard<std::mutex> guard(lock);
  if (enabled) appendAndRewrite(message);
}

void DebugLog::appendAndRewrite(const wxString& line) {
  file->AddLine(line, wxTextFileType_Dos);
  // wxTextFileType_None keeps each line's own terminator; a failed rewrite
  // leaves the lines in memory for the next one.
  file->Write(wxTextFileType_None, wxConvUTF8);
}

DebugLog& DebugLog::application() {
  DebugLog* log = registeredLog.load();
  return log != nullptr ? *log : fallbackLog();
}

void DebugLog::setApplicationLog(DebugLog* log) { registeredLog.store(log); }
