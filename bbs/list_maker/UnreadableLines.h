#pragma once
// The message boxes of one file read by a list maker, for the lines it cannot
// read. Each failed pattern of a line asks for a box with the line as its
// text, as long as fewer than maxBoxes were shown for the file; the lines that
// fail after that are only counted, and once the file is read the maker is
// given one problem that says how many, for the reader to be told after the
// job. A broken or hostile file thus asks the user to dismiss a few boxes,
// not one per line. Every line that could not be read also goes to the debug
// log when it is on.

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/Problem.h"

namespace BBS::ListMaker {

class UnreadableLines {
 public:
  static constexpr std::size_t maxBoxes = 5;

  // logPlace begins each debug-log line: "@" + class + "::" + operation and
  // the source line, as the log's lines do.
  explicit UnreadableLines(const wxString& logPlace);
  UnreadableLines(const UnreadableLines&) = delete;
  UnreadableLines& operator=(const UnreadableLines&) = delete;

  // One pattern of line did not match.
  void failed(std::wstring_view line, const wxString& caption);
  // Called after the patterns of each line, failed or not.
  void endLine();
  // Called once the file is read: writes the debug log's last lines and
  // gives the problem that counts the lines not shown, if any were not.
  std::optional<Problem> finish();

 private:
  // Adds the failed line to the log's text: its place, " : " and the line.
  void appendLogLine();
  void writeLog();

  std::string logLineStart;  // the place and " : ", in UTF-8
  bool logging;
  std::size_t boxesShown = 0;
  std::size_t linesNotShown = 0;
  bool lineFailed = false;
  bool lineShown = false;
  std::wstring_view failedLine;
  // The log's lines not yet written, in UTF-8 joined by CR LF: the first
  // logUsed bytes of logText.
  std::string logText;
  std::size_t logUsed = 0;
};

}  // namespace BBS::ListMaker
