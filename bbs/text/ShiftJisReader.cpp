/*
 * Turns CP932 bytes into text and lines; files and decoded texts go through the same line
 * splitter, so both follow one rule for line ends.
 */
#include "bbs/text/ShiftJisReader.h"

#include "bbs/text/Cp932.h"
#include "bbs/text/ShiftJisBlockReader.h"
#include "bbs/text/TextLines.h"

#include <string>

namespace BBS {

wxString ShiftJisReader::decode(const char* bytes, std::size_t size) {
  std::wstring text;
  Cp932::appendDecoded(bytes, size, text);
  return wxString(text.data(), text.size());
}

std::vector<wxString> ShiftJisReader::splitLines(const wxString& text) {
  std::vector<wxString> lines;
  forEachLine(std::wstring_view(text.wc_str(), text.length()),
              [&](std::wstring_view line) { lines.emplace_back(line.data(), line.size()); });
  return lines;
}

std::vector<wxString> ShiftJisReader::readLines(const wxString& path) {
  // Block by block, so a large file is never held several times over.
  std::vector<wxString> lines;
  std::vector<wxString> block;
  ShiftJisBlockReader reader(path);
  while (reader.next(block)) {
    // Swapping moves each line over without copying it; next() clears block anyway.
    for (wxString& line : block) lines.emplace_back().swap(line);
  }
  // A failed read discards the lines already gathered, so no caller mistakes part of a file for
  // the whole.
  if (reader.failed()) return {};
  return lines;
}

}  // namespace BBS
