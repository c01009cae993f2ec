#pragma once
// The lines of a stored dat file as the bytes they are, each with where it
// ends in the file, so that a thread can be indexed from where its last
// indexing stopped and a message be read again by its number. Lines end as
// the translator reads them: LF, CR LF and CR each end a line, and a last
// line without an end counts. At most Settings::maxDatBytes bytes are read
// in one go, as no download stores more.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BBS::Search {

class DatLines {
 public:
  // Reads the file at path from byte `from` on, which must be where a line
  // starts; false when it cannot be opened or read.
  bool read(const wxString& path, std::uint64_t from = 0);

  std::size_t count() const { return lineEnds.size(); }
  // The line's bytes without its end, counting from 0 at `from`.
  std::string_view line(std::size_t index) const;
  // Where the bytes after the line start, in the file.
  std::uint64_t endOf(std::size_t index) const { return from + lineEnds[index].next; }
  // Whether nothing appended to the file can change the line or the count
  // of lines before it: its end is an LF, or a CR that a byte other than LF
  // follows. A CR last in the file may yet be the first half of a CR LF.
  bool settled(std::size_t index) const { return lineEnds[index].settled; }
  // The size of the whole file when it was read.
  std::uint64_t fileSize() const { return size; }

  // What stands for the first `length` bytes of the file at path: a hash of
  // their first and last few bytes, so that a file that only grew since is
  // told from one rewritten. Nothing when the file is shorter or unreadable.
  static std::optional<std::uint64_t> fingerprint(const wxString& path, std::uint64_t length);

 private:
  struct LineEnd {
    std::size_t end;   // where the line's bytes end in `bytes`
    std::size_t next;  // where the next line starts in `bytes`
    bool settled;
  };

  std::string bytes;
  std::vector<LineEnd> lineEnds;
  std::uint64_t from = 0;
  std::uint64_t size = 0;
};

}  // namespace BBS::Search
