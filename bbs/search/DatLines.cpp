#include "bbs/search/DatLines.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/Settings.h"

namespace BBS::Search {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const wxString& path) { return File(std::fopen(path.fn_str(), "rb")); }

std::optional<std::uint64_t> sizeOf(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file);
  if (size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(size);
}

bool readAt(std::FILE* file, std::uint64_t at, std::size_t length, char* out) {
  if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return false;
  return std::fread(out, 1, length, file) == length;
}

// FNV-1a: quick, and enough to tell two runs of bytes apart by chance.
std::uint64_t hashBytes(std::uint64_t hash, const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

bool DatLines::read(const wxString& path, std::uint64_t start) {
  bytes.clear();
  lineEnds.clear();
  from = start;
  size = 0;
  const File file = openFile(path);
  if (!file) return false;
  const std::optional<std::uint64_t> fileBytes = sizeOf(file.get());
  if (!fileBytes || *fileBytes < start) return false;
  size = *fileBytes;
  const std::size_t length =
      static_cast<std::size_t>(std::min<std::uint64_t>(size - start, Settings::maxDatBytes));
  bytes.resize(length);
  if (length > 0 && !readAt(file.get(), start, length, bytes.data())) {
    bytes.clear();
    return false;
  }
  // A line cut by the read's limit is no line: it is left for the next read.
  const bool cut = start + length < size;

  const char* const data = bytes.data();
  // Where the next CR is, looked for again only once passed: most files
  // have none, and looking from every line's start would read the rest of
  // the file once per line.
  auto findCarriageReturn = [&](std::size_t at) {
    const void* found = std::memchr(data + at, '\r', length - at);
    return found == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(found) - data);
  };
  std::size_t carriageReturn = findCarriageReturn(0);
  std::size_t lineStart = 0;
  while (lineStart < length) {
    if (carriageReturn < lineStart) carriageReturn = findCarriageReturn(lineStart);
    const void* lineFeed = std::memchr(data + lineStart, '\n', carriageReturn - lineStart);
    const std::size_t end = lineFeed != nullptr
                                ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - data)
                                : carriageReturn;
    if (end == length) {
      if (!cut) lineEnds.push_back({length, length, false});
      break;
    }
    std::size_t next = end + 1;
    bool settled = true;
    if (data[end] == '\r') {
      if (next < length && data[next] == '\n') {
        ++next;
      } else if (next == length) {
        settled = false;
      }
    }
    lineEnds.push_back({end, next, settled});
    lineStart = next;
  }
  return true;
}

std::string_view DatLines::line(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : lineEnds[index - 1].next;
  return std::string_view(bytes.data() + start, lineEnds[index].end - start);
}

std::optional<std::uint64_t> DatLines::fingerprint(const wxString& path, std::uint64_t length) {
  constexpr std::size_t sample = 64;
  const File file = openFile(path);
  if (!file) return std::nullopt;
  const std::optional<std::uint64_t> size = sizeOf(file.get());
  if (!size || *size < length) return std::nullopt;
  const std::size_t headLength = static_cast<std::size_t>(std::min<std::uint64_t>(length, sample));
  char head[sample];
  char tail[sample];
  if (!readAt(file.get(), 0, headLength, head)) return std::nullopt;
  if (!readAt(file.get(), length - headLength, headLength, tail)) return std::nullopt;
  std::uint64_t hash = hashBytes(0xcbf29ce484222325ull, head, headLength);
  hash = hashBytes(hash, tail, headLength);
  // The length too, so that a file cut to fewer bytes that happen to look
  // alike at both ends is still another file.
  const std::string lengthText = std::to_string(length);
  return hashBytes(hash, lengthText.data(), lengthText.size());
}

}  // namespace BBS::Search
