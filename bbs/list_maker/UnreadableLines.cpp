#include "bbs/list_maker/UnreadableLines.h"

#include "app/DebugLog.h"
#include "app/UiRequests.h"
#include "bbs/text/Utf8.h"

namespace BBS::ListMaker {

namespace {

// The log's lines are gathered into writes of about this many bytes: few
// writes for a file of many bad lines, and little memory held for them.
constexpr size_t logWriteBytes = 64 * 1024;

}  // namespace

UnreadableLines::UnreadableLines(const wxString& logPlace)
    : logLineStart(logPlace.utf8_str()), logging(DebugLog::application().isEnabled()) {
  logLineStart += " : ";
}

void UnreadableLines::failed(std::wstring_view line, const wxString& caption) {
  lineFailed = true;
  failedLine = line;
  if (boxesShown >= maxBoxes) return;
  ++boxesShown;
  lineShown = true;
  uiRequests().showMessage(wxString(line.data(), line.size()), caption);
}

void UnreadableLines::endLine() {
  if (lineFailed) {
    if (!lineShown) ++linesNotShown;
    if (logging) {
      // Each log line ends in CR LF like the log's own; the last one gets
      // its end from the log.
      if (!logText.empty()) logText += "\r\n";
      logText += logLineStart;
      Utf8::append(logText, failedLine);
      if (logText.size() >= logWriteBytes) writeLog();
    }
  }
  lineFailed = false;
  lineShown = false;
}

void UnreadableLines::finish() {
  if (linesNotShown > 0) {
    uiRequests().showMessage(
        wxString::Format(wxString::FromUTF8("ほかに %lu 行を読めませんでした。。。"),
                         static_cast<unsigned long>(linesNotShown)),
        wxString::FromUTF8("えらー"));
    linesNotShown = 0;
  }
  writeLog();
}

void UnreadableLines::writeLog() {
  if (!logText.empty()) DebugLog::application().WriteUtf8(logText);
  logText.clear();
}

}  // namespace BBS::ListMaker
