#include "bbs/list_maker/UnreadableLines.h"

#include <algorithm>

#include "app/DebugLog.h"
#include "app/UiRequests.h"
#include "bbs/text/Utf8.h"

namespace BBS::ListMaker {

namespace {

// The log's lines are gathered into writes of about this many bytes: few
// writes for a file of many bad lines (each write costs the file system
// about as much as a few kilobytes), and little memory held for them.
constexpr size_t logWriteBytes = 1024 * 1024;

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
      appendLogLine();
      if (logUsed >= logWriteBytes) writeLog();
    }
  }
  lineFailed = false;
  lineShown = false;
}

std::optional<Problem> UnreadableLines::finish() {
  writeLog();
  if (linesNotShown == 0) return std::nullopt;
  const Problem notShown = Problem::message(
      wxString::Format(wxString::FromUTF8("ほかに %lu 行を読めませんでした。。。"),
                       static_cast<unsigned long>(linesNotShown)),
      wxString::FromUTF8("えらー"));
  linesNotShown = 0;
  return notShown;
}

void UnreadableLines::appendLogLine() {
  const size_t room = 2 + logLineStart.size() + failedLine.size() * Utf8::maxBytesPerCharacter;
  // The text is kept longer than its used part, so that room is not filled
  // with zeros line after line.
  if (logText.size() - logUsed < room) logText.resize(std::max(logText.size() * 2, logUsed + room));
  char* at = logText.data() + logUsed;
  if (logUsed > 0) {
    *at++ = '\r';
    *at++ = '\n';
  }
  at = std::copy(logLineStart.begin(), logLineStart.end(), at);
  at = Utf8::encode(failedLine, at);
  logUsed = static_cast<size_t>(at - logText.data());
}

void UnreadableLines::writeLog() {
  if (logUsed > 0) DebugLog::application().WriteUtf8(std::string_view(logText.data(), logUsed));
  logUsed = 0;
}

}  // namespace BBS::ListMaker
