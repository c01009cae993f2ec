#include "app/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "app/Settings.h"
#include "app/Version.h"
#include "bbs/text/Utf8.h"

namespace {

std::atomic<DebugLog*> registeredLog{nullptr};

constexpr size_t keptBufferBytes = 1024 * 1024;

DebugLog& fallbackLog() {
  static DebugLog off;  // never opened: messages are dropped
  return off;
}

const std::string& headerBytes() {
  static const std::string bytes(DebugLog::header().utf8_str());
  return bytes;
}

std::string absoluteLogPath() {
  std::error_code failed;
  const std::filesystem::path folder = std::filesystem::current_path(failed);
  if (failed) return Settings::debugLogFileName;
  return (folder / Settings::debugLogFileName).string();
}

}  // namespace

DebugLog::DebugLog() = default;
DebugLog::~DebugLog() = default;

const wxString& DebugLog::header() {
  // One line of the file: its inner breaks are bare LF, the CR LF follows.
  static const wxString text =
      wxString("--- it is debug log... ---\n--- meta info ---\nversion    : ") + Version::text +
      "\nbuild date : Jul 15 2010\n--- end of meta info ---\n";
  return text;
}

void DebugLog::Open() {
  std::lock_guard<std::mutex> guard(lock);
  path = absoluteLogPath();
  struct stat existing {};
  // Only a regular file is taken as the log; a folder, a device or a link of
  // that name leaves the log off (a link could make the log append to any
  // file the user may write).
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    enabled = false;
    return;
  }
  enabled = openFile();
  if (!enabled) return;
  if (size > Settings::debugLogRotationBytes) {
    startNextFile();
  } else {
    appendLine(headerBytes());
  }
}

void DebugLog::Write(const wxString& message) {
  std::lock_guard<std::mutex> guard(lock);
  if (enabled) appendMessage(message);
}

void DebugLog::WriteUtf8(std::string_view message) {
  std::lock_guard<std::mutex> guard(lock);
  if (enabled) appendLine(message);
}

bool DebugLog::openFile() {
  // The user's alone: what it logs (addresses, titles) is the reader's.
  file.reset(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  struct stat opened {};
  if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
    file.reset();
    return false;
  }
  size = static_cast<std::uint64_t>(opened.st_size);
  return true;
}

void DebugLog::appendMessage(const wxString& text) {
  // The buffer is kept from line to line, unless a long message made it large.
  if (encoded.capacity() > keptBufferBytes) std::string().swap(encoded);
  encoded.clear();
  BBS::Utf8::append(encoded, std::wstring_view(text.wc_str(), text.length()));
  appendLine(encoded);
}

void DebugLog::appendLine(std::string_view utf8) {
  if (appendBytes(utf8) && size > Settings::debugLogRotationBytes) startNextFile();
}

bool DebugLog::appendBytes(std::string_view utf8) {
  // One write for the line and its end, so that they are never apart.
  char lineEnd[] = {'\r', '\n'};
  iovec parts[2] = {{const_cast<char*>(utf8.data()), utf8.size()}, {lineEnd, sizeof lineEnd}};
  const size_t total = utf8.size() + sizeof lineEnd;
  size_t done = 0;
  // A line that cannot be written is dropped; the log reports nothing about
  // itself and the program goes on.
  while (done < total) {
    const ssize_t written = ::writev(file.get(), parts, 2);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
    // After a short write, the parts move past what was written.
    size_t skip = static_cast<size_t>(written);
    for (iovec& part : parts) {
      const size_t taken = std::min(skip, part.iov_len);
      part.iov_base = static_cast<char*>(part.iov_base) + taken;
      part.iov_len -= taken;
      skip -= taken;
    }
  }
  size += done;
  return done == total;
}

void DebugLog::startNextFile() {
  const std::string previous = path + ".1";
  // The older log goes first: ext4 writes a file out at once when it is
  // renamed over another, which would hold up the line that passed the size.
  ::unlink(previous.c_str());
  // When the log cannot be renamed, lines go on into it and the next line
  // tries again.
  if (std::rename(path.c_str(), previous.c_str()) != 0) return;
  enabled = openFile();
  if (!enabled) return;
  appendBytes(headerBytes());
}

DebugLog& DebugLog::application() {
  DebugLog* log = registeredLog.load();
  return log != nullptr ? *log : fallbackLog();
}

void DebugLog::setApplicationLog(DebugLog* log) { registeredLog.store(log); }
