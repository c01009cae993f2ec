#pragma once
// Reads a Shift_JIS text file a block at a time, each block cut just after a
// line end, so that a large file is decoded and split in pieces that stay in
// the processor's cache instead of as one text several times its size. The
// lines are those of the whole file decoded at once and split by
// ShiftJisReader::splitLines: the bytes that end a line (LF, CR) are never
// part of a Shift_JIS character, and a CR LF pair is never cut. A line longer
// than a block is decoded in pieces cut where a character surely starts.

#include <wx/string.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace BBS {

class ShiftJisBlockReader {
 public:
  explicit ShiftJisBlockReader(const wxString& path);
  ~ShiftJisBlockReader();
  ShiftJisBlockReader(const ShiftJisBlockReader&) = delete;
  ShiftJisBlockReader& operator=(const ShiftJisBlockReader&) = delete;

  // Replaces lines with the decoded lines of the next block; false once the
  // file is done or cannot be read further.
  bool next(std::vector<wxString>& lines);
  // Whether the file could not be opened or a read failed.
  bool failed() const { return readFailed; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  // Moves the decoded lines of the first end pending bytes into lines, the
  // first of them completing the partial line.
  void takeLines(std::size_t end, std::vector<wxString>& lines);

  std::unique_ptr<std::FILE, FileCloser> file;
  std::string pending;
  wxString partialLine;
  bool atEnd = false;
  bool readFailed = false;
};

}  // namespace BBS
