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

  // Replaces text with the decoded text of the next block of whole lines,
  // their ends included (the file's last line may have none); false once the
  // file is done or cannot be read further. forEachLine splits it.
  bool nextText(std::wstring& text);
  // The same block split into lines.
  bool next(std::vector<wxString>& lines);
  // How many lines a reader of the file at path gives, counted on the bytes
  // alone, so that the lines' records can be made room for at once; 0 when
  // the file cannot be read.
  static std::size_t countLines(const wxString& path);
  // Whether the file could not be opened or a read failed.
  bool failed() const { return readFailed; }

 private:
  struct FileCloser {
    void operator()(std::FILE* opened) const { std::fclose(opened); }
  };

  // Moves the decoded text of the first end pending bytes into text, after
  // the partial line it completes.
  void takeText(std::size_t end, std::wstring& text);

  std::unique_ptr<std::FILE, FileCloser> file;
  std::string pending;
  std::wstring partialLine;
  std::wstring blockText;  // reused by next()
  bool atEnd = false;
  bool readFailed = false;
};

}  // namespace BBS
