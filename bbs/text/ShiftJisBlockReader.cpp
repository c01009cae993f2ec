#include "bbs/text/ShiftJisBlockReader.h"

#include <string.h>

#include <algorithm>

#include "bbs/text/Cp932.h"
#include "bbs/text/TextLines.h"

namespace BBS {

namespace {

constexpr std::size_t blockSize = 64 * 1024;

// Where the complete lines of bytes end: after the last LF or after the last
// CR that is followed by a byte, whichever is later (a CR at the very end may
// be the first half of a CR LF, so it waits for the next byte); 0 when no line
// is complete yet. Only bytes from "from" on are looked at, so a long line
// read block by block is searched once: every CR before them was either cut
// after or is the last byte kept.
std::size_t completeLinesEnd(const std::string& bytes, std::size_t from) {
  const char* const fresh = bytes.data() + from;
  const std::size_t size = bytes.size() - from;
  std::size_t end = 0;
  if (const void* lineFeed = memrchr(fresh, '\n', size)) {
    end = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
  }
  if (size < 2) return end;
  if (const void* carriageReturn = memrchr(fresh, '\r', size - 1)) {
    end = std::max(
        end, static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - bytes.data()) + 1);
  }
  return end;
}

// The last place from "from" on (but not 0) where a character surely starts:
// a byte below 0x40 is never the second byte of a Shift_JIS character, so the
// bytes before it decode alike on their own (a lone first byte just before
// it is invalid either way); 0 when there is none.
std::size_t characterStart(const std::string& bytes, std::size_t from) {
  for (std::size_t at = bytes.size(); at > std::max<std::size_t>(from, 1); --at) {
    if (static_cast<unsigned char>(bytes[at - 1]) < 0x40) return at - 1;
  }
  return 0;
}

}  // namespace

ShiftJisBlockReader::ShiftJisBlockReader(const wxString& path)
    : file(std::fopen(path.fn_str(), "rb")) {
  readFailed = !file;
  atEnd = !file;
}

ShiftJisBlockReader::~ShiftJisBlockReader() = default;

bool ShiftJisBlockReader::nextText(std::wstring& text) {
  text.clear();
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
    const std::size_t from = kept > 0 ? kept - 1 : 0;
    if (const std::size_t end = completeLinesEnd(pending, from); end > 0) {
      takeText(end, text);
      return true;
    }
    // A line longer than a block is decoded piece by piece as it comes.
    if (const std::size_t cut = characterStart(pending, from); cut > 0) {
      // The line's room grows geometrically as pieces are appended, so the
      // appending costs time in proportion to its length without a guess at it.
      Cp932::appendDecoded(pending.data(), cut, partialLine);
      pending.erase(0, cut);
    }
  }
  if (pending.empty() && partialLine.empty()) return false;
  takeText(pending.size(), text);
  return true;
}

std::size_t ShiftJisBlockReader::countLines(const wxString& path) {
  const std::unique_ptr<std::FILE, FileCloser> counted(std::fopen(path.fn_str(), "rb"));
  if (!counted) return 0;
  std::string block(blockSize, '\0');
  std::size_t ends = 0;
  char last = '\n';  // an empty file has no line
  while (const std::size_t got = std::fread(block.data(), 1, blockSize, counted.get())) {
    const char* const bytes = block.data();
    if (memchr(bytes, '\r', got) == nullptr) {
      // Counted in pieces with narrow counters, which the compiler can run
      // many bytes at a time.
      for (std::size_t piece = 0; piece < got; piece += 4096) {
        unsigned lineFeeds = 0;
        for (std::size_t i = piece, end = std::min(got, piece + 4096); i < end; ++i) {
          lineFeeds += bytes[i] == '\n';
        }
        ends += lineFeeds;
      }
      // An LF after the CR that ended the block before ends no line of its own.
      if (last == '\r' && bytes[0] == '\n') --ends;
    } else {
      // A CR ends a line unless an LF follows it, which then ends the line.
      for (std::size_t i = 0; i < got; ++i) {
        if (bytes[i] == '\n' && (i > 0 ? bytes[i - 1] : last) != '\r') ++ends;
        if (bytes[i] == '\r') ++ends;
      }
    }
    last = bytes[got - 1];
  }
  return ends + (last == '\n' || last == '\r' ? 0 : 1);
}

bool ShiftJisBlockReader::next(std::vector<wxString>& lines) {
  lines.clear();
  if (!nextText(blockText)) return false;
  forEachLine(blockText,
              [&](std::wstring_view line) { lines.emplace_back(line.data(), line.size()); });
  return true;
}

void ShiftJisBlockReader::takeText(std::size_t end, std::wstring& text) {
  text.swap(partialLine);
  partialLine.clear();
  Cp932::appendDecoded(pending.data(), end, text);
  pending.erase(0, end);
}

}  // namespace BBS
