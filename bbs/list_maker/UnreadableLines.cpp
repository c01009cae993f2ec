#include "bbs/list_maker/UnreadableLines.h"

#include "app/DebugLog.h"
#include "app/UiRequests.h"

namespace BBS::ListMaker {

UnreadableLines::UnreadableLines(const wxString& logPlace)
    : logPlace(logPlace), logging(DebugLog::application().isEnabled()) {}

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
      logText += logPlace + " : ";
      logText.append(failedLine.data(), failedLine.size());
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
  // One write for the whole file: the log rewrites its file on every write.
  if (!logText.empty()) DebugLog::application().Write(logText);
  logText.clear();
}

}  // namespace BBS::ListMaker
