#include "bbs/list_maker/ThreadLineCounter.h"

#include <string.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace BBS::ListMaker {

namespace {

constexpr std::size_t blockSize = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The byte form of the title and count patterns: a title is the first "<>"
// and a "(" after it; a count is "(", digits, ")" anywhere. Each search runs
// through the library, many bytes at a time.
bool isThread(const char* line, std::size_t size) {
  const char* const end = line + size;
  if (const void* open = memmem(line, size, "<>", 2)) {
    const char* const afterOpen = static_cast<const char*>(open) + 2;
    if (memchr(afterOpen, '(', static_cast<std::size_t>(end - afterOpen)) != nullptr) return true;
  }
  for (const char* paren = static_cast<const char*>(memchr(line, '(', size)); paren != nullptr;
       paren = static_cast<const char*>(
           memchr(paren + 1, '(', static_cast<std::size_t>(end - paren - 1)))) {
    const char* digit = paren + 1;
    while (digit < end && isDigit(*digit)) ++digit;
    if (digit > paren + 1 && digit < end && *digit == ')') return true;
  }
  return false;
}

// Where the line starting at from ends (its LF or CR), or nullptr.
const char* lineEnd(const char* from, const char* end, bool mayHoldCarriageReturns) {
  const auto size = static_cast<std::size_t>(end - from);
  const char* lineFeed = static_cast<const char*>(memchr(from, '\n', size));
  if (!mayHoldCarriageReturns) return lineFeed;
  const std::size_t before = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - from) : size;
  const char* carriageReturn = static_cast<const char*>(memchr(from, '\r', before));
  return carriageReturn != nullptr ? carriageReturn : lineFeed;
}

}  // namespace

std::size_t countThreadLines(const wxString& path) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.fn_str(), "rb"));
  if (!file) return 0;
  std::size_t threads = 0;
  // The start of a line not yet ended (which holds no line end), then the
  // next block.
  std::string bytes;
  bool lineFeedEndsNothing = false;  // the bytes before ended with a CR
  std::string block(blockSize, '\0');
  while (const std::size_t got = std::fread(block.data(), 1, blockSize, file.get())) {
    const std::size_t unended = bytes.size();
    bytes.append(block.data(), got);
    const char* const end = bytes.data() + bytes.size();
    const char* start = bytes.data();
    if (lineFeedEndsNothing && *start == '\n') ++start;
    lineFeedEndsNothing = false;
    // Only the new bytes are searched, so a long line is read once.
    const char* const fresh = bytes.data() + unended;
    const bool mayHoldCarriageReturns = memchr(fresh, '\r', got) != nullptr;
    for (const char* stop = lineEnd(std::max(start, fresh), end, mayHoldCarriageReturns);
         stop != nullptr; stop = lineEnd(start, end, mayHoldCarriageReturns)) {
      if (isThread(start, static_cast<std::size_t>(stop - start))) ++threads;
      if (*stop == '\r' && stop + 1 < end && stop[1] == '\n') ++stop;
      if (*stop == '\r' && stop + 1 == end) lineFeedEndsNothing = true;
      start = stop + 1;
    }
    bytes.erase(0, static_cast<std::size_t>(start - bytes.data()));
  }
  if (isThread(bytes.data(), bytes.size())) ++threads;
  return threads;
}

}  // namespace BBS::ListMaker
