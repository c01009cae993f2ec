#include "bbs/ShiftJisBlockReader.h"

#include <string_view>

#include "bbs/ShiftJisReader.h"

namespace BBS {

namespace {

constexpr std::size_t blockSize = 64 * 1024;

// Where the complete lines of bytes end: after the last LF, or else after the
// last CR that is followed by a byte (a CR at the very end may be the first
// half of a CR LF); 0 when no line is complete yet. Only bytes from "from" on
// are looked at, so a long line read block by block is searched once.
std::size_t completeLinesEnd(std::string_view bytes, std::size_t from) {
  const std::string_view fresh = bytes.substr(from);
  const std::size_t lineFeed = fresh.rfind('\n');
  if (lineFeed != std::string_view::npos) return from + lineFeed + 1;
  if (fresh.size() < 2) return 0;
  const std::size_t carriageReturn = fresh.rfind('\r', fresh.size() - 2);
  return carriageReturn == std::string_view::npos ? 0 : from + carriageReturn + 1;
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
