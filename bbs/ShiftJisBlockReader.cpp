#include "bbs/ShiftJisBlockReader.h"

#include <string.h>

#include "bbs/ShiftJisReader.h"

namespace BBS {

namespace {

constexpr std::size_t blockSize = 64 * 1024;

// Where the complete lines of bytes end: after the last LF, or else after the
// last CR that is followed by a byte (a CR at the very end may be the first
// half of a CR LF); 0 when no line is complete yet. Only bytes from "from" on
// are looked at, so a long line read block by block is searched once.
std::size_t completeLinesEnd(const std::string& bytes, std::size_t from) {
  const char* const fresh = bytes.data() + from;
  const std::size_t size = bytes.size() - from;
  if (const void* lineFeed = memrchr(fresh, '\n', size)) {
    return static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
  }
  if (size < 2) return 0;
  const void* carriageReturn = memrchr(fresh, '\r', size - 1);
  return carriageReturn == nullptr
             ? 0
             : static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - bytes.data()) +
                   1;
}

}  // namespace

ShiftJisBlockReader::ShiftJisBlockReader(const wxString& path)
    : file(std::fopen(path.fn_str(), "rb")) {
  readFailed = !file;
  atEnd = !file;
}

ShiftJisBlockReader::~ShiftJisBlockReader() = default;

bool ShiftJisBlockReader::next(std::vector<wxString>& lines) {
  lines.clear();
  while (!atEnd) {
    const std::size_t kept = pending.size();
    pending.resize(kept + blockSize);
    const std::size_t got = std::fread(&pending[kept], 1, blockSize, file.get());
    pending.resize(kept + got);
    if (got < blockSize) {
      atEnd = true;
      readFailed = std::ferror(file.get()) != 0;
      if (readFailed) return false;
      break;
    }
    const std::size_t end = completeLinesEnd(pending, kept > 0 ? kept - 1 : 0);
    if (end == 0) continue;
    lines = ShiftJisReader::splitLines(ShiftJisReader::decode(pending.data(), end));
    pending.erase(0, end);
    return true;
  }
  if (pending.empty()) return false;
  lines = ShiftJisReader::splitLines(ShiftJisReader::decode(pending.data(), pending.size()));
  pending.clear();
  return true;
}

}  // namespace BBS
