#include "bbs/thread_state/LastMessageDate.h"

#include <cstdio>
#include <memory>
#include <string>

#include "bbs/text/Cp932.h"

namespace BBS::LastMessageDate {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The bytes of the file's last line that holds anything, without its end.
std::string lastLine(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return {};
  const long size = std::ftell(file);
  if (size <= 0) return {};
  // Grows until the tail holds the start of the last line (or the file).
  for (long tail = 4096;; tail *= 2) {
    const long start = tail >= size ? 0 : size - tail;
    std::string bytes(static_cast<size_t>(size - start), '\0');
    if (std::fseek(file, start, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      return {};
    }
    size_t end = bytes.find_last_not_of("\r\n");
    if (end == std::string::npos) {
      if (start == 0) return {};
      continue;
    }
    const size_t lineStart = bytes.find_last_of("\r\n", end);
    if (lineStart == std::string::npos && start > 0) continue;
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    return bytes.substr(from, end + 1 - from);
  }
}

}  // namespace

wxString ofDateField(const wxString& field) {
  wxString date = field;
  // The poster's ID and the service's other marks follow the date.
  for (const char* mark : {" ID:", " BE:"}) {
    const int at = date.Find(mark);
    if (at != wxNOT_FOUND) date.Truncate(static_cast<size_t>(at));
  }
  date.Trim(true).Trim(false);
  return date;
}

wxString read(const wxString& datPath) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(datPath.fn_str(), "rb"));
  if (!file) return {};
  const std::string line = lastLine(file.get());
  // The date is the third field: name<>mail<>date<>body<>title.
  const size_t first = line.find("<>");
  if (first == std::string::npos) return {};
  const size_t second = line.find("<>", first + 2);
  if (second == std::string::npos) return {};
  const size_t third = line.find("<>", second + 2);
  const size_t end = third == std::string::npos ? line.size() : third;
  std::wstring field;
  Cp932::appendDecoded(line.data() + second + 2, end - second - 2, field);
  return ofDateField(wxString(field));
}

}  // namespace BBS::LastMessageDate
