#include "bbs/LogFolder.h"

#include <wx/filename.h>

#include <filesystem>
#include <system_error>

#include "app/Settings.h"
#include "bbs/ReplacementFile.h"

namespace BBS {
namespace LogFolder {

namespace {

wxString separator() { return wxString(wxFileName::GetPathSeparator()); }

bool isAsciiLetterOrDigit(wxUniChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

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
  return name.EndsWith(".dat") && isSafeThreadKey(name.Left(name.length() - 4));
}

}  // namespace

int removeLeftoverParts() {
  int removed = ReplacementFile::removeLeftovers(boardListPagePath()) +
                ReplacementFile::removeLeftovers("2ch.brd");
  std::error_code error;
  std::filesystem::recursive_directory_iterator entry(
      "Log", std::filesystem::directory_options::skip_permission_denied, error);
  const std::filesystem::recursive_directory_iterator end;
  for (; !error && entry != end; entry.increment(error)) {
    const wxString fileName(entry->path().filename().string().c_str(), wxConvFile);
    wxString targetName;
    unsigned long processId = 0;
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

wxString boardListPagePath() { return "BoardList.htm"; }

wxString boardFolder(const wxString& boardKey) {
  return "Log" + separator() + wxString::FromUTF8(Settings::serviceDomain) + separator() + boardKey;
}

wxString subjectPath(const wxString& boardKey) {
  return boardFolder(boardKey) + separator() + "subject.txt";
}

wxString datPath(const wxString& boardKey, const wxString& threadKey) {
  return boardFolder(boardKey) + separator() + threadKey.Left(4) + separator() + threadKey + ".dat";
}

wxString indexPath(const wxString& boardKey) {
  return boardFolder(boardKey) + separator() + "log_idx.db";
}

bool isSafeBoardKey(const wxString& boardKey) {
  if (boardKey == "." || boardKey == "..") return false;
  return allOf(boardKey, [](wxUniChar c) {
    return isAsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.';
  });
}

bool isSafeThreadKey(const wxString& threadKey) {
  return allOf(threadKey, [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

bool isSafeHostName(const wxString& host) {
  return allOf(host, [](wxUniChar c) { return isAsciiLetterOrDigit(c) || c == '-' || c == '.'; });
}

}  // namespace LogFolder
}  // namespace BBS
