#pragma once
// Where downloaded files live, and the checks a key or host name from a
// downloaded page must pass before it may name a request or a folder. The
// "Log" tree lies below the log root a folder is made with (the reader's log
// folder setting, which whoever makes one reads), or below the working
// directory when that is empty; the board-list files stay in the working
// directory.
//
// The path functions only join names with the platform's separator; a caller
// that takes keys from the service checks them first, so that no key can
// reach outside the "Log" tree.

#include <wx/string.h>

#include <vector>

namespace BBS {

class LogFolder {
 public:
  // The "Log" tree below rootFolder; empty for the working directory.
  explicit LogFolder(const wxString& rootFolder = wxString());

  // The folder that holds "Log", without a trailing separator; empty for the
  // working directory.
  const wxString& logRoot() const { return root; }

  // [log root + SEP] + "Log" + SEP + service domain + SEP + boardKey.
  wxString boardFolder(const wxString& boardKey) const;
  // The board's thread list, "subject.txt" in its folder.
  wxString subjectPath(const wxString& boardKey) const;
  // The thread's dat file, in a folder named after the first four characters
  // of its key (the whole key when it is shorter).
  wxString datPath(const wxString& boardKey, const wxString& threadKey) const;
  // The board's download index, "log_idx.db" in its folder.
  wxString indexPath(const wxString& boardKey) const;
  // The full-text index of every stored thread, "search.db" in "Log".
  wxString searchIndexPath() const;

  // The keys of the boards that have a folder below "Log", and of the
  // threads whose dat files a board's folder holds, each in no particular
  // order; only names that pass the checks below count, and links are not
  // followed.
  std::vector<wxString> storedBoardKeys() const;
  std::vector<wxString> storedThreadKeys(const wxString& boardKey) const;

  // Removes what downloads killed part-way left behind: the replacements
  // ("<target>.<pid>-<n>.part") of "BoardList.htm" and "2ch.brd" in the
  // working directory and of every thread list and dat file below "Log",
  // whose process is gone. Nothing else is touched, and links are not
  // followed. Gives the number removed.
  int removeLeftoverParts() const;

  // "BoardList.htm": the board-list page as received.
  static wxString boardListPagePath();
  // Whether folder exists and a file can be made in it: a new log folder is
  // checked before it is put in effect.
  static bool canWriteIn(const wxString& folder);

  // A board key is ASCII letters, digits, "_", "-" and "." and neither
  // empty, "." nor "..".
  static bool isSafeBoardKey(const wxString& boardKey);
  // A thread key is one or more ASCII digits.
  static bool isSafeThreadKey(const wxString& threadKey);
  // A host name is one or more ASCII letters, digits, "-" and ".".
  static bool isSafeHostName(const wxString& host);

 private:
  // The "Log" folder itself.
  wxString logTree() const;

  wxString root;
};

}  // namespace BBS
