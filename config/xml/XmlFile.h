#pragma once
// An XML file of the program's own (the settings, later history and
// favourites): read once, written whole. A file that cannot be read or
// parsed, is nested deeper or holds longer values than ours (see XmlShape),
// or whose root is not the expected element, is set aside under its name
// with ".broken" appended (the copies set aside before keep their content
// under ".broken.1", ".broken.2" and so on, the last few), so that writing the
// defaults later loses nothing; the reader is to be told once, with the
// text of message(). When the file cannot even be set aside, it is kept in
// place and never written over. Saving writes a new file beside the old one
// and renames it over it, so a crash leaves the old file or the new one,
// never half of one. Not for use by two threads at once.

#include <wx/filefn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>

#include "app/Settings.h"

class wxXmlDocument;

namespace Config {

struct LoadResult {
  enum class Outcome {
    loaded,       // the document holds the file
    missing,      // no such file: the defaults apply
    setAside,     // unreadable, renamed to the broken name: the defaults apply
    keptInPlace,  // unreadable and could not be renamed: the defaults apply, saving is off
  };
  Outcome outcome = Outcome::missing;
  wxString reason;  // why the file could not be read, for the reader
};

class XmlFile {
 public:
  // path is named relative to the working folder, as all the program's
  // files; a saved file gets filePermissions (less the process's umask). A
  // file larger than maxFileBytes is not read but set aside.
  XmlFile(const wxString& path, const wxString& rootElementName,
          int filePermissions = wxS_IRUSR | wxS_IWUSR,
          std::size_t maxFileBytes = Settings::maxXmlFileBytes);

  LoadResult load(wxXmlDocument& document);
  // False when the file could not be written (the old one is then as it
  // was) or is kept in place after a failed load. beforeRename runs once the
  // new file is whole, just before it takes the old one's place: tests end
  // the process there, as a crash would.
  bool save(const wxXmlDocument& document, const std::function<void()>& beforeRename = {});

  const wxString& path() const { return filePath; }
  wxString brokenPath() const;
  // What the reader is told once about a load, or empty when there is
  // nothing to tell.
  wxString message(const LoadResult& result) const;

 private:
  LoadResult setAside(const wxString& reason);

  wxString filePath;
  wxString rootName;
  int permissions;
  std::size_t maxBytes;
  bool writable = true;
};

}  // namespace Config
