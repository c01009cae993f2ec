#include "bbs/tcp_ip/Connect2ch.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "bbs/LogFolder.h"
#include "bbs/ReplacementFile.h"
#include "bbs/tcp_ip/Header4Channel2.h"
#include "bbs/tcp_ip/HttpClient.h"
#include "bbs/tcp_ip/ResponseBodyStream.h"
#include "bbs/tcp_ip/ResponseHeadReader.h"

namespace BBS {
namespace TCP_IP {

namespace {

constexpr size_t chunkBytes = 64 * 1024;

// What a body fetched through openStream alone may bring: as much as the
// largest kind of download.
constexpr std::uint64_t largestBodyBytes = std::max(
    {Settings::maxBoardListPageBytes, Settings::maxThreadListBytes, Settings::maxDatBytes});

// Keys are written to the debug log with anything unprintable masked, so a
// key holding a line break cannot add lines of its own.
wxString printable(const wxString& text) {
  wxString shown;
  for (const wxUniChar c : text) shown += (c < 0x20 || c == 0x7F) ? wxUniChar('?') : c;
  return shown;
}

ResponseInfo refused(const char* operation, int line, const BBS::RequestInfo& request) {
  DebugLog::application().Write(wxString::Format("@Connect2ch::%s%d : ", operation, line) +
                                "refused unsafe host or key: [" + printable(request.hostKey) +
                                "] [" + printable(request.boardKey) + "] [" +
                                printable(request.threadKey) + "]");
  return ResponseInfo();
}

// The folder every relative path of the log tree is taken from; empty when it
// cannot be determined (it was removed while the program ran). The toolkit
// would report that through its log, which would raise a window from the
// worker thread.
wxString workingDirectory() {
  const wxLogNull quiet;
  return wxGetCwd();
}

// Copies the decoded body into a replacement for target, chunk by chunk, and
// puts it in place only when the whole body arrived within maxBytes and is
// not empty, unless emptyAllowed.
bool storeBody(wxInputStream& body, const wxString& target, std::uint64_t maxBytes,
               bool emptyAllowed) {
  ReplacementFile file(target);
  if (!file.isOpen()) return false;
  std::vector<char> buffer(chunkBytes);
  size_t total = 0;
  for (;;) {
    body.Read(buffer.data(), buffer.size());
    const size_t count = body.LastRead();
    total += count;
    if (total > maxBytes) return false;
    if (count > 0 && !file.write(buffer.data(), count)) return false;
    if (body.GetLastError() == wxSTREAM_EOF) {
      return (total > 0 || emptyAllowed) && file.commit();
    }
    if (body.GetLastError() != wxSTREAM_NO_ERROR || count == 0) return false;
  }
}

// A body comes with a status of 1xx, 2xx or 3xx; the others carry no body
// that any download reads.
bool hasBody(int status) { return status >= 100 && status < 400; }

enum class Coding { identity, gzip, unknown };

// No "Content-Encoding", or one naming "identity" or "gzip" in any letter
// case, as HTTP compares codings. Anything else ("br", "gzip, gzip", the
// header twice) is a coding this client cannot undo, whose bytes are not the
// file.
Coding codingOf(const ResponseHead& head) {
  const std::vector<wxString> codings = head.values("Content-Encoding");
  if (codings.empty()) return Coding::identity;
  if (codings.size() > 1) return Coding::unknown;
  if (codings.front().CmpNoCase("identity") == 0) return Coding::identity;
  if (codings.front().CmpNoCase("gzip") == 0) return Coding::gzip;
  return Coding::unknown;
}

// The one "Content-Length" of a response, empty when it has none; false when
// it gives two different ones, since either could be the true end of the body.
bool singleLength(const ResponseHead& head, wxString& length) {
  const std::vector<wxString> lengths = head.values("Content-Length");
  for (const wxString& one : lengths) {
    if (one != lengths.front()) return false;
  }
  length = lengths.empty() ? wxString() : lengths.front();
  return true;
}

}  // namespace

Connect2ch::Connect2ch(const BBS::RequestInfo& request)
    : ConnectionMgr(request),
      http(std::make_unique<HttpClient>()),
      header(std::make_unique<Header4Channel2>()),
      deadline(Settings::downloadTimes().timeout, Settings::downloadTimes().deadline) {}

Connect2ch::~Connect2ch() = default;

wxHTTP& Connect2ch::httpClient() { return *http; }

ResponseInfo Connect2ch::downloadBoardList() {
  if (!LogFolder::isSafeHostName(request.hostKey) ||
      !LogFolder::isSafeHostName(Settings::menuServerHost())) {
    return refused("downloadBoardList", __LINE__, request);
  }
  // An empty page is stored as it came: reading it finds no board, and the
  // board manager keeps its stored list.
  return download({&ResponseHeader::setBoardListHeaders, "/bbstable.html",
                   LogFolder::boardListPagePath(), Settings::maxBoardListPageBytes, true});
}

ResponseInfo Connect2ch::downloadThreadList() {
  if (!LogFolder::isSafeHostName(request.hostKey) || !LogFolder::isSafeBoardKey(request.boardKey)) {
    return refused("downloadThreadList", __LINE__, request);
  }
  return download({&ResponseHeader::setThreadListHeaders, "/" + request.boardKey + "/subject.txt",
                   LogFolder::subjectPath(request.boardKey), Settings::maxThreadListBytes, false});
}

ResponseInfo Connect2ch::downloadThread() {
  if (!LogFolder::isSafeHostName(request.hostKey) || !LogFolder::isSafeBoardKey(request.boardKey) ||
      !LogFolder::isSafeThreadKey(request.threadKey)) {
    return refused("downloadThread", __LINE__, request);
  }
  return download({&ResponseHeader::setThreadHeaders,
                   "/" + request.boardKey + "/dat/" + request.threadKey + ".dat",
                   LogFolder::datPath(request.boardKey, request.threadKey), Settings::maxDatBytes,
                   false});
}

std::unique_ptr<wxInputStream> Connect2ch::openStream(const wxString& path) {
  return openStream(path, largestBodyBytes);
}

std::unique_ptr<wxInputStream> Connect2ch::openStream(const wxString& path,
                                                      std::uint64_t maxBytes) {
  response = ResponseHead();
  const Settings::DownloadTimes times = Settings::downloadTimes();
  deadline = DownloadDeadline(times.timeout, times.deadline);
  if (!LogFolder::isSafeHostName(request.hostKey)) return nullptr;
  // Resolves the name and sets "Host" to the host contacted, with the port
  // when it is not 80.
  if (!http->Connect(request.hostKey, Settings::httpPort())) return nullptr;
  if (!http->sendGet(path, deadline)) return nullptr;
  ResponseHeadReader reader(http->connection(), deadline);
  response = reader.read();
  if (!hasBody(response.status)) return nullptr;
  // This client speaks HTTP/1.0, so a transfer coding is a broken response;
  // read as it is, its framing would end up in the stored file.
  wxString length;
  if (response.has("Transfer-Encoding") || !singleLength(response, length)) return nullptr;
  const Coding coding = codingOf(response);
  if (coding == Coding::unknown) return nullptr;
  return std::make_unique<ResponseBodyStream>(http->connection(), deadline, reader.bodyStart(),
                                              length, maxBytes, coding == Coding::gzip);
}

ResponseInfo Connect2ch::download(const Download& what) {
  // Without a working directory the relative paths would name files below
  // the file system's root.
  const wxString directory = workingDirectory();
  if (directory.empty()) return ResponseInfo();
  (header.get()->*what.setHeaders)(*this);
  std::unique_ptr<wxInputStream> body = openStream(what.requestPath, what.maxBytes);
  // No response, 4xx and 5xx carry no validators worth recording.
  if (!hasBody(response.status)) return ResponseInfo{{}, {}, response.status};
  const ResponseInfo result{response.value("Last-Modified"), response.value("ETag"),
                            response.status};
  // Any other status leaves the stored file alone; its body is not read.
  if (result.status != 200) return result;
  const wxString target = directory + wxFileName::GetPathSeparator() + what.storedPath;
  if (!body || !storeBody(*body, target, what.maxBytes, what.emptyAllowed)) return ResponseInfo();
  return result;
}

}  // namespace TCP_IP
}  // namespace BBS
