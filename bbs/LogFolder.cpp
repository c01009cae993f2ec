/*
 * Builds the paths of what is stored below "Log", and walks that tree to list stored boards and
 * threads or to clear away abandoned ".part" files. The path builders work from the root and the
 * fixed service domain, while the walks put the names found on disk through the same key checks
 * that callers use on keys from the service. Errors during a walk go into an error_code, so an
 * absent or unreadable folder gives a short or empty result. The layout built by datPath is taken
 * apart again by storedThreadKeys, so the two must change together.
 */
#include "bbs/LogFolder.h"

#include <wx/filename.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/Settings.h"
#include "bbs/ReplacementFile.h"

namespace BBS {

namespace {

wxString separator() { return wxString(wxFileName::GetPathSeparator()); }

// Plain ranges, independent of the locale: accented letters and full-width digits are refused.
bool isAsciiLetterOrDigit(wxUniChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Empty text fails, so each isSafe check below refuses an empty key without a test of its own.
bool allOf(const wxString& text, bool (*allowed)(wxUniChar)) {
  if (text.empty()) return false;
  for (const wxUniChar c : text) {
    if (!allowed(c)) return false;
  }
  return true;
}

// The files the program stores below "Log" through a replacement.
bool isLogTreeTarget(const wxString& name) {
  if (name == "subject.txt") return true;
  // "1234567890.dat" leaves the key "1234567890"; a bare ".dat" leaves an empty key and is
  // refused.
  return name.EndsWith(".dat") && LogFolder::isSafeThreadKey(name.Left(name.length() - 4));
}

}  // namespace

// The loop stops at one character, so "/" stays the file system root and does not become empty,
// which would mean the working directory.
LogFolder::LogFolder(const wxString& rootFolder) : root(rootFolder) {
  // "/data/" and "/data" name the same folder.
  while (root.length() > 1 && root.EndsWith(separator())) root.RemoveLast();
}

wxString LogFolder::logTree() const {
  // An empty root must not get a separator, or the relative "Log" would become the absolute
  // "/Log".
  return root.empty() ? wxString("Log") : root + separator() + "Log";
}

std::vector<wxString> LogFolder::storedBoardKeys() const {
  std::vector<wxString> keys;
  const wxString serviceFolder =
      logTree() + separator() + wxString::FromUTF8(Settings::serviceDomain);
  std::error_code error;
  std::filesystem::directory_iterator entry(static_cast<const char*>(serviceFolder.fn_str()), error);
  for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
    const wxString name(entry->path().filename().string().c_str(), wxConvFile);
    // is_directory follows links, hence the separate link test. increment sets error afresh before
    // the loop looks at it, so an entry whose type cannot be read is skipped without ending the
    // walk.
    if (entry->is_directory(error) && !entry->is_symlink(error) && isSafeBoardKey(name)) {
      keys.push_back(name);
    }
  }
  return keys;
}

std::vector<wxString> LogFolder::storedThreadKeys(const wxString& boardKey) const {
  std::vector<wxString> keys;
  if (!isSafeBoardKey(boardKey)) return keys;
  std::error_code error;
  std::filesystem::directory_iterator prefix(
      static_cast<const char*>(boardFolder(boardKey).fn_str()), error);
  for (const std::filesystem::directory_iterator end; !error && prefix != end;
       prefix.increment(error)) {
    if (!prefix->is_directory(error) || prefix->is_symlink(error)) continue;
    const wxString prefixName(prefix->path().filename().string().c_str(), wxConvFile);
    // A separate error code, so that a folder that cannot be opened ends its own walk and the next
    // one is still read.
    std::error_code inner;
    std::filesystem::directory_iterator file(prefix->path(), inner);
    for (; !inner && file != end; file.increment(inner)) {
      const wxString name(file->path().filename().string().c_str(), wxConvFile);
      if (!name.EndsWith(".dat") || !file->is_regular_file(inner) || file->is_symlink(inner)) {
        continue;
      }
      // "1234/1234567890.dat" gives the key "1234567890"; the same file in "9999" is ignored,
      // since datPath would look for it in "1234".
      const wxString key = name.Left(name.length() - 4);
      // A file the layout would not put there is none of the program's.
      if (isSafeThreadKey(key) && key.Left(4) == prefixName) keys.push_back(key);
    }
  }
  return keys;
}

int LogFolder::removeLeftoverParts() const {
  int removed = ReplacementFile::removeLeftovers(boardListPagePath()) +
                ReplacementFile::removeLeftovers("2ch.brd");
  std::error_code error;
  std::filesystem::recursive_directory_iterator entry(
      static_cast<const char*>(logTree().fn_str()),
      std::filesystem::directory_options::skip_permission_denied, error);
  const std::filesystem::recursive_directory_iterator end;
  for (; !error && entry != end; entry.increment(error)) {
    const wxString fileName(entry->path().filename().string().c_str(), wxConvFile);
    wxString targetName;
    unsigned long processId = 0;
    // "1234567890.dat.4321-9f0c.part" gives the target "1234567890.dat" and process 4321. The id
    // is not used here: removeIfLeftover parses the name again and decides whether that process is
    // gone.
    if (!ReplacementFile::parseReplacementName(fileName, targetName, processId) ||
        !isLogTreeTarget(targetName)) {
      continue;
    }
    if (ReplacementFile::removeIfLeftover(wxString(entry->path().string().c_str(), wxConvFile))) {
      ++removed;
    }
  }
  return removed;
}

bool LogFolder::canWriteIn(const wxString& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  const std::filesystem::path path(static_cast<const char*>(folder.fn_str()));
  if (!std::filesystem::is_directory(path, error)) return false;
  // Permission bits do not tell the whole story (read-only mounts, ACLs):
  // only a file really made says the folder takes files.
  std::string probe = (path / ".kestrune-probe-XXXXXX").string();
  // mkstemp writes the name it chose over the X's in probe, which is how unlink below finds the
  // file.
  const int file = mkstemp(probe.data());
  if (file < 0) return false;
  close(file);
  unlink(probe.c_str());
  return true;
}

wxString LogFolder::boardListPagePath() { return "BoardList.htm"; }

wxString LogFolder::boardFolder(const wxString& boardKey) const {
  return logTree() + separator() + wxString::FromUTF8(Settings::serviceDomain) + separator() +
         boardKey;
}

wxString LogFolder::subjectPath(const wxString& boardKey) const {
  return boardFolder(boardKey) + separator() + "subject.txt";
}

wxString LogFolder::datPath(const wxString& boardKey, const wxString& threadKey) const {
  return boardFolder(boardKey) + separator() + threadKey.Left(4) + separator() + threadKey + ".dat";
}

wxString LogFolder::indexPath(const wxString& boardKey) const {
  return boardFolder(boardKey) + separator() + "log_idx.db";
}

wxString LogFolder::searchIndexPath() const { return logTree() + separator() + "search.db"; }

bool LogFolder::isSafeBoardKey(const wxString& boardKey) {
  // "." is an allowed character, so these two names, which would lead to another folder, have to
  // be refused as a whole.
  if (boardKey == "." || boardKey == "..") return false;
  return allOf(boardKey, [](wxUniChar c) {
    return isAsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.';
  });
}

bool LogFolder::isSafeThreadKey(const wxString& threadKey) {
  return allOf(threadKey, [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

bool LogFolder::isSafeHostName(const wxString& host) {
  return allOf(host, [](wxUniChar c) { return isAsciiLetterOrDigit(c) || c == '-' || c == '.'; });
}

}  // namespace BBS
