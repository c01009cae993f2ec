#pragma once
// A new content for a stored file, written to a fresh file beside it and
// renamed over it by commit(). Until then the stored file is untouched, and a
// replacement that is never committed is removed, so a stored file changes
// only as a whole. Missing folders of the target are created. Failures are
// told by the results alone: the toolkit's own log stays quiet, as it would
// raise a window from the worker threads that store files.

#include <wx/filefn.h>
#include <wx/string.h>

#include <memory>

class wxFile;

namespace BBS {

class ReplacementFile {
 public:
  // The new file gets permissions (less the process's umask), the user's
  // alone unless told otherwise; the target takes them with it when it is
  // replaced. Missing folders are made the user's alone.
  explicit ReplacementFile(const wxString& target, int permissions = wxS_IRUSR | wxS_IWUSR);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False when the folder or the temporary file could not be created.
  bool isOpen() const;
  bool write(const void* data, size_t size);
  // Closes the new content and puts it in the target's place.
  bool commit();

  // Removes the replacements of target that a process ended part-way left
  // behind: files named "<target>.<pid>-<random>.part" whose process is gone.
  // Those of a running process (this one or another) are left alone, since
  // it may still commit them. Gives the number removed.
  static int removeLeftovers(const wxString& target);
  // The name of the file a replacement named fileName stands for, and the
  // process that made it; false when fileName is no replacement's name.
  static bool parseReplacementName(const wxString& fileName, wxString& targetName,
                                   unsigned long& processId);
  // Removes path when it is a regular file named as a replacement by a
  // process that is gone.
  static bool removeIfLeftover(const wxString& path);

 private:
  wxString target;
  wxString temporary;
  std::unique_ptr<wxFile> file;
  bool committed = false;
};

}  // namespace BBS
