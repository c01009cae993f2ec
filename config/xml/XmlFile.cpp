/*
 * Loads one XML file whole and writes it whole. Loading goes from the cheap checks to the costly
 * ones: size, emptiness, shape, the toolkit's parse, the root's name; the first that fails sends
 * the file through setAside(). The writable flag links the two halves: it goes off when a bad file
 * could not be renamed, and save() then refuses. Saving builds all the bytes in memory before it
 * touches the disk.
 */
#include "config/xml/XmlFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "app/Settings.h"
#include "app/Translate.h"
#include "app/one_copy/UniqueFd.h"
#include "bbs/ReplacementFile.h"
#include "config/xml/XmlShape.h"

namespace Config {

namespace {

// Takes the toolkit's log messages of its own thread while it lives, so the
// parser's report becomes the reason told to the reader instead of a window
// of its own.
class CapturedLog : public wxLog {
 public:
  // The main thread and the others set their log target by different calls. Which one was used is
  // remembered, so that the destructor undoes the same one.
  CapturedLog() : onMainThread(wxThread::IsMain()) {
    previous = onMainThread ? wxLog::SetActiveTarget(this) : wxLog::SetThreadActiveTarget(this);
  }
  ~CapturedLog() override {
    if (onMainThread) {
      wxLog::SetActiveTarget(previous);
    } else {
      wxLog::SetThreadActiveTarget(previous);
    }
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  wxString firstError;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
    // In wxLog a lower level is a graver one, so this takes errors and fatal errors and drops
    // warnings. Only the first is kept; those that follow it are ignored.
    if (level <= wxLOG_Error && firstError.empty()) firstError = text;
  }

 private:
  bool onMainThread;
  wxLog* previous = nullptr;
};

// missing is kept apart from failed because load() treats a missing file as an ordinary start,
// while a failed one is set aside.
enum class ReadResult { read, missing, failed, tooLarge };

ReadResult readWholeFile(const wxString& path, std::size_t maxBytes, std::string& bytes) {
  // Not blocking on a pipe planted under the name.
  UniqueFd file(::open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // Only a name that does not exist counts as missing. A refused permission, for one, is a
  // failure, so the file is not taken for absent and written over.
  if (!file.valid()) return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
  struct stat info {};
  // Spares reading a file known to be too large. The size is not relied on alone: the file may
  // grow and a pipe reports none, so the loop below counts again.
  if (::fstat(file.get(), &info) == 0 &&
      static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return ReadResult::tooLarge;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    // A signal may interrupt the read before any byte came; that is no failure, and the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadResult::failed;
    if (got == 0) return ReadResult::read;
    // Checked before appending, so bytes never grows past maxBytes. A file of exactly maxBytes is
    // accepted.
    if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
      return ReadResult::tooLarge;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

// lstat() does not follow links, so a symbolic link is not a regular file here, even when it leads
// to one.
bool isRegularFile(const wxString& path) {
  struct stat info {};
  return ::lstat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The copies set aside before move one place down, the oldest of the kept
// ones going, so that the broken name is free for the newest. Only files
// move: whatever else has the name is none of ours and stays.
void makeRoomForBroken(const wxString& broken) {
  const auto numbered = [&broken](int n) {
    return n == 0 ? broken : broken + wxString::Format(".%d", n);
  };
  // Runs from the highest number down, since rename() replaces its target. With three kept files,
  // ".1" goes over ".2" first and then the plain broken name to ".1"; the other way round, the
  // newest copy would overwrite the older ones in turn.
  for (int n = Settings::keptBrokenFiles - 1; n >= 1; --n) {
    if (isRegularFile(numbered(n - 1))) std::rename(numbered(n - 1).fn_str(), numbered(n).fn_str());
  }
}

}  // namespace

XmlFile::XmlFile(const wxString& path, const wxString& rootElementName, int filePermissions,
                 std::size_t maxFileBytes)
    : filePath(path), rootName(rootElementName), permissions(filePermissions), maxBytes(maxFileBytes) {}

wxString XmlFile::brokenPath() const { return filePath + Settings::brokenFileSuffix; }

// Callers must go by the outcome and not by the document: after a wrong root name the document
// still holds the foreign file's tree.
LoadResult XmlFile::load(wxXmlDocument& document) {
  std::string bytes;
  switch (readWholeFile(filePath, maxBytes, bytes)) {
    case ReadResult::missing:
      return {LoadResult::Outcome::missing, {}};
    case ReadResult::failed:
      // A file that cannot be read can often still be renamed, since that needs rights to the
      // folder and not to the file.
      return setAside(tr("ファイルを読み込めません。"));
    case ReadResult::tooLarge:
      return setAside(tr("ファイルが大きすぎます。"));
    case ReadResult::read:
      break;
  }
  if (bytes.empty()) return setAside(tr("ファイルが空です。"));
  // Before the toolkit builds its tree: see XmlShape.
  if (const wxString problem = xmlShapeProblem(bytes); !problem.empty()) return setAside(problem);
  wxString parserReport;
  bool parsed = false;
  {
    // The log target is replaced for the parse alone. The report is copied out before the block
    // ends, as it goes away with captured.
    const CapturedLog captured;
    // The stream reads straight from bytes and makes no copy, so bytes has to outlive it.
    wxMemoryInputStream input(bytes.data(), bytes.size());
    // Whitespace is kept: a value of spaces alone is a value.
    parsed = document.Load(input, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES);
    parserReport = captured.firstError;
  }
  if (!parsed) {
    return setAside(tr("XML として読めません。") +
                    (parserReport.empty() ? wxString() : " (" + parserReport + ")"));
  }
  if (document.GetRoot()->GetName() != rootName) {
    return setAside(wxString::Format(tr("<%s> ではなく <%s> の文書です。"), rootName,
                                     document.GetRoot()->GetName()));
  }
  return {LoadResult::Outcome::loaded, {}};
}

LoadResult XmlFile::setAside(const wxString& reason) {
  makeRoomForBroken(brokenPath());
  if (std::rename(filePath.fn_str(), brokenPath().fn_str()) == 0) {
    return {LoadResult::Outcome::setAside, reason};
  }
  // Nothing turns this on again, so saving stays off for the life of the object.
  writable = false;
  return {LoadResult::Outcome::keptInPlace, reason};
}

bool XmlFile::save(const wxXmlDocument& document, const std::function<void()>& beforeRename) {
  if (!writable) return false;
  wxMemoryOutputStream output;
  {
    const wxLogNull quiet;
    // The indent puts whitespace between elements, and load() keeps whitespace nodes, so code that
    // walks a loaded tree has to check for the element type.
    if (!document.Save(output, 2)) return false;
  }
  const size_t size = output.GetSize();
  std::string bytes(size, '\0');
  output.CopyTo(bytes.data(), size);
  BBS::ReplacementFile replacement(filePath, permissions);
  if (!replacement.write(bytes.data(), bytes.size())) return false;
  if (beforeRename) beforeRename();
  return replacement.commit();
}

wxString XmlFile::message(const LoadResult& result) const {
  const wxString name = wxFileName(filePath).GetFullName();
  switch (result.outcome) {
    case LoadResult::Outcome::loaded:
    case LoadResult::Outcome::missing:
      return {};
    case LoadResult::Outcome::setAside:
      return wxString::Format(
          tr("\"%s\" を読めなかったので \"%s\" に移し、既定の内容で始めます。\n\n%s"), name,
          wxFileName(brokenPath()).GetFullName(), result.reason);
    case LoadResult::Outcome::keptInPlace:
      return wxString::Format(
          tr("\"%s\" を読めず、別の名前に移すこともできませんでした。既定の内容で始めます。"
             "このファイルを残すため、今回の変更は保存しません。\n\n%s"),
          name, result.reason);
  }
  return {};
}

}  // namespace Config
