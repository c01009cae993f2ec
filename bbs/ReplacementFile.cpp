#include "bbs/ReplacementFile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <atomic>

namespace BBS {

namespace {

std::atomic<unsigned> nextSuffix{0};

// Unique per process and per replacement, so that two downloads of the same
// file at once each write their own.
wxString temporaryName(const wxString& target) {
  return wxString::Format("%s.%lu-%u.part", target, wxGetProcessId(), nextSuffix++);
}

}  // namespace

ReplacementFile::ReplacementFile(const wxString& target, int permissions) : target(target) {
  const wxLogNull quiet;
  const wxString folder = wxFileName(target).GetPath();
  // A second try covers another download creating the same folders meanwhile.
  for (int attempt = 0; attempt < 2 && !folder.empty() && !wxFileName::DirExists(folder);
       ++attempt) {
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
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
