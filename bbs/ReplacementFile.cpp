#include "bbs/ReplacementFile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace BBS {

namespace {

// Unique per process and per replacement, so that two downloads of the same
// file at once each write their own, and not to be guessed: names planted
// beforehand in the folder cannot make a save fail.
wxString temporaryName(const wxString& target) {
  std::uint64_t random = 0;
  ssize_t got = -1;
  do {
    got = getrandom(&random, sizeof random, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof random)) {
    // No randomness to be had: the clock and a counter still differ.
    static std::atomic<std::uint64_t> counter{0};
    random = static_cast<std::uint64_t>(
                 std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (counter++ << 48);
  }
  return wxString::Format("%s.%lu-%016llx.part", target, wxGetProcessId(),
                          static_cast<unsigned long long>(random));
}

constexpr const char* partSuffix = ".part";

bool allDigits(const wxString& text) {
  if (text.empty() || text.length() > 19) return false;
  for (const wxUniChar c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The replacement's own part of a name: decimal from older programs, hex now.
bool allHexDigits(const wxString& text) {
  if (text.empty() || text.length() > 19) return false;
  for (const wxUniChar c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Whether no process has the id. A process of another user still counts as
// running (EPERM).
bool processGone(unsigned long processId) {
  if (processId == 0 || processId > 0x7FFFFFFFul) return false;
  return kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

}  // namespace

bool ReplacementFile::parseReplacementName(const wxString& fileName, wxString& targetName,
                                           unsigned long& processId) {
  if (!fileName.EndsWith(partSuffix)) return false;
  const wxString stem = fileName.Left(fileName.length() - wxStrlen(partSuffix));
  const size_t dash = stem.rfind('-');
  if (dash == wxString::npos || !allHexDigits(stem.Mid(dash + 1))) return false;
  const size_t dot = stem.rfind('.', dash);
  if (dot == wxString::npos || dot == 0) return false;
  const wxString pid = stem.Mid(dot + 1, dash - dot - 1);
  if (!allDigits(pid) || !pid.ToULong(&processId)) return false;
  targetName = stem.Left(dot);
  return true;
}

bool ReplacementFile::removeIfLeftover(const wxString& path) {
  wxString targetName;
  unsigned long processId = 0;
  if (!parseReplacementName(wxFileName(path).GetFullName(), targetName, processId)) return false;
  if (processId == static_cast<unsigned long>(getpid()) || !processGone(processId)) return false;
  std::error_code error;
  const std::filesystem::path file(std::string(path.fn_str()));
  // A link or a folder of that name is no file this program left.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return false;
  return std::filesystem::remove(file, error);
}

int ReplacementFile::removeLeftovers(const wxString& target) {
  const wxFileName targetFile(target);
  const wxString folder = targetFile.GetPath();
  const wxString name = targetFile.GetFullName();
  std::error_code error;
  const std::filesystem::path where(
      std::string((folder.empty() ? wxString(".") : folder).fn_str()));
  int removed = 0;
  for (std::filesystem::directory_iterator entry(where, error), end; !error && entry != end;
       entry.increment(error)) {
    const wxString fileName(entry->path().filename().string().c_str(), wxConvFile);
    wxString targetName;
    unsigned long processId = 0;
    if (!parseReplacementName(fileName, targetName, processId) || targetName != name) continue;
    if (removeIfLeftover(wxString(entry->path().string().c_str(), wxConvFile))) ++removed;
  }
  return removed;
}

ReplacementFile::ReplacementFile(const wxString& targetPath, int permissions) : target(targetPath) {
  const wxLogNull quiet;
  const wxString folder = wxFileName(target).GetPath();
  // A second try covers another download creating the same folders meanwhile.
  for (int attempt = 0; attempt < 2 && !folder.empty() && !wxFileName::DirExists(folder);
       ++attempt) {
    // The user's alone, as the files in them.
    wxFileName::Mkdir(folder, wxS_IRUSR | wxS_IWUSR | wxS_IXUSR, wxPATH_MKDIR_FULL);
  }
  if (!folder.empty() && !wxFileName::DirExists(folder)) return;
  for (int attempt = 0; attempt < 16 && !file; ++attempt) {
    const wxString name = temporaryName(target);
    auto created = std::make_unique<wxFile>();
    // Created exclusively, so a name already taken is passed over.
    if (created->Create(name, false, permissions)) {
      temporary = name;
      file = std::move(created);
    }
  }
}

ReplacementFile::~ReplacementFile() {
  if (committed) return;
  const wxLogNull quiet;
  if (file) file->Close();
  if (!temporary.empty()) wxRemoveFile(temporary);
}

bool ReplacementFile::isOpen() const { return file && file->IsOpened(); }

bool ReplacementFile::write(const void* data, size_t size) {
  const wxLogNull quiet;
  return isOpen() && file->Write(data, size) == size;
}

bool ReplacementFile::commit() {
  const wxLogNull quiet;
  if (!isOpen() || !file->Close()) return false;
  // rename(2) puts the new file in place in one step. The toolkit's
  // wxRenameFile would fall back to copying over the target, which is not.
  committed = wxRename(temporary, target) == 0;
  return committed;
}

}  // namespace BBS
