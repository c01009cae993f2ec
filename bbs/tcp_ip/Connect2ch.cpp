#include "bbs/tcp_ip/Connect2ch.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "bbs/LogFolder.h"
#include "bbs/ReplacementFile.h"
#include "bbs/address/ServiceDomains.h"
#include "bbs/tcp_ip/Header4Channel2.h"
#include "bbs/tcp_ip/transfer/ResponseBodyStream.h"

namespace BBS {
namespace TCP_IP {

namespace {

// As large as the reads of the transfer, so that its bytes land in the
// buffer in one go.
constexpr size_t chunkBytes = 256 * 1024;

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

void noteRefusal(const char* operation, int line, const BBS::RequestInfo& request) {
  DebugLog::application().Write(wxString::Format("@Connect2ch::%s%d : ", operation, line) +
                                "refused unsafe host or key: [" + printable(request.hostKey) +
                                "] [" + printable(request.boardKey) + "] [" +
                                printable(request.threadKey) + "]");
}

ResponseInfo refused(const char* operation, int line, const BBS::RequestInfo& request) {
  noteRefusal(operation, line, request);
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

// Digits only: a sign, a space or a second value is no length we can trust.
bool parseLength(const wxString& text, std::uint64_t& value) {
  if (text.empty() || text.length() > 19) return false;
  value = 0;
  for (const wxUniChar c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c.GetValue() - '0');
  }
  return true;
}

// Whether the response's "Content-Length", if any, is one length within
// maxBytes. Two different ones are refused, since either could be the true
// end of the body.
bool acceptableLength(const ResponseHead& head, std::uint64_t maxBytes) {
  const std::vector<wxString> lengths = head.values("Content-Length");
  for (const wxString& one : lengths) {
    std::uint64_t length = 0;
    if (one != lengths.front() || !parseLength(one, length) || length > maxBytes) return false;
  }
  return true;
}

// A request is ASCII text. A path or header holding a line break could add
// lines of its own to the request, and characters outside ASCII have no
// encoding that every server reads alike, so they are refused, not sent. A
// "#" would end the path before the server sees the rest.
bool isPathChar(wxUniChar c) { return c > 0x20 && c < 0x7F && c != '#'; }
bool isNameChar(wxUniChar c) { return c > 0x20 && c < 0x7F && c != ':'; }
bool isValueChar(wxUniChar c) { return c == '\t' || (c >= 0x20 && c < 0x7F); }

bool append(std::string& line, const wxString& text, bool (*allowed)(wxUniChar)) {
  for (const wxUniChar c : text) {
    if (!allowed(c)) return false;
    line += static_cast<char>(c.GetValue());
  }
  return true;
}

}  // namespace

Connect2ch::Connect2ch(const BBS::RequestInfo& requestInfo, LogFolder folder,
                       TransferPolicy transferPolicy)
    : ConnectionMgr(requestInfo),
      asked(requestInfo),
      logFolder(std::move(folder)),
      policy(std::move(transferPolicy)),
      header(std::make_unique<Header4Channel2>()) {}

Connect2ch::~Connect2ch() = default;

ResponseInfo Connect2ch::downloadBoardList() {
  const wxString menuHostOverride = Settings::menuHostOverride();
  if (!LogFolder::isSafeHostName(request.hostKey) ||
      (!menuHostOverride.empty() && !LogFolder::isSafeHostName(menuHostOverride))) {
    return refused("downloadBoardList", __LINE__, request);
  }
  const wxString path =
      request.boardListPath.empty() ? wxString("/bbstable.html") : request.boardListPath;
  // An empty page is stored as it came: reading it finds no board, and the
  // board manager keeps its stored list.
  return download({&ResponseHeader::setBoardListHeaders, path, LogFolder::boardListPagePath(),
                   Settings::maxBoardListPageBytes, true, false});
}

ResponseInfo Connect2ch::downloadThreadList() {
  if (!LogFolder::isSafeHostName(request.hostKey) || !LogFolder::isSafeBoardKey(request.boardKey)) {
    return refused("downloadThreadList", __LINE__, request);
  }
  return download({&ResponseHeader::setThreadListHeaders, "/" + request.boardKey + "/subject.txt",
                   logFolder.subjectPath(request.boardKey), Settings::maxThreadListBytes, false,
                   true});
}

ResponseInfo Connect2ch::downloadThread() {
  if (!LogFolder::isSafeHostName(request.hostKey) || !LogFolder::isSafeBoardKey(request.boardKey) ||
      !LogFolder::isSafeThreadKey(request.threadKey)) {
    return refused("downloadThread", __LINE__, request);
  }
  return download({&ResponseHeader::setThreadHeaders,
                   "/" + request.boardKey + "/dat/" + request.threadKey + ".dat",
                   logFolder.datPath(request.boardKey, request.threadKey), Settings::maxDatBytes,
                   false, true});
}

bool Connect2ch::startTransfer(const wxString& path, HttpTransfer::Request& settings) {
  transfer.reset();
  const unsigned short port = asked.secure ? Settings::httpsPort() : Settings::httpPort();
  const unsigned short usualPort = asked.secure ? 443 : 80;
  const std::string host(asked.hostKey.utf8_str());
  const std::string hostAndPort =
      port == usualPort ? host : host + ":" + std::to_string(static_cast<unsigned>(port));
  // "Host" names the host contacted, with the port when it is not the usual.
  headers.set("Host", wxString::FromUTF8(hostAndPort));

  std::string url = std::string(asked.secure ? "https" : "http") + "://" + host + ":" +
                    std::to_string(static_cast<unsigned>(port));
  if (path.empty() || path[0] != '/' || !append(url, path, isPathChar)) return false;
  settings.url = url;
  settings.headerLines.clear();
  for (const auto& [name, value] : headers.all()) {
    std::string line;
    if (name.empty() || !append(line, name, isNameChar)) return false;
    line += ": ";
    if (!append(line, value, isValueChar)) return false;
    settings.headerLines.push_back(line);
  }
  transfer = std::make_unique<HttpTransfer>(std::move(settings), policy, stop);
  return true;
}

bool Connect2ch::transferStopped() const {
  return transfer && transfer->outcome() == HttpTransfer::Outcome::stopped;
}

std::unique_ptr<wxInputStream> Connect2ch::openStream(const wxString& path) {
  return openStream(path, largestBodyBytes);
}

std::unique_ptr<wxInputStream> Connect2ch::openStream(const wxString& path,
                                                      std::uint64_t maxBytes) {
  response = ResponseHead();
  transfer.reset();
  if (!LogFolder::isSafeHostName(asked.hostKey)) return nullptr;
  HttpTransfer::Request settings;
  settings.maxBodyBytes = maxBytes;
  if (!startTransfer(path, settings)) return nullptr;
  response = transfer->awaitHead();
  if (!hasBody(response.status)) return nullptr;
  // This client speaks HTTP/1.0, so a transfer coding is a broken response;
  // read as it is, its framing would end up in the stored file.
  if (response.has("Transfer-Encoding") || !acceptableLength(response, maxBytes)) return nullptr;
  const Coding coding = codingOf(response);
  if (coding == Coding::unknown) return nullptr;
  return std::make_unique<ResponseBodyStream>(*transfer, coding == Coding::gzip);
}

ResponseInfo Connect2ch::download(const Download& what) {
  // Without a working directory the relative paths would name files below
  // the file system's root. A log folder given as an absolute path is taken
  // as it is.
  wxString target = what.storedPath;
  if (!wxFileName(target).IsAbsolute()) {
    const wxString directory = workingDirectory();
    if (directory.empty()) return ResponseInfo();
    target = directory + wxFileName::GetPathSeparator() + target;
  }
  // What a download killed part-way left behind goes when the next begins.
  ReplacementFile::removeLeftovers(target);
  const ResponseInfo first = fetch(what, target);
  if (!what.followsMoves || (first.status != 301 && first.status != 308)) return first;
  const wxString newHost = movedHost(what.requestPath);
  if (newHost.empty()) return first;
  // Once only: a second redirect is a failure like any other.
  asked.hostKey = newHost;
  asked.secure = true;
  ResponseInfo moved = fetch(what, target);
  if (moved.status == 200) {
    moved.movedTo = BBS::BoardAddress(BBS::BoardAddress::Scheme::https, newHost, asked.boardKey);
  }
  return moved;
}

wxString Connect2ch::movedHost(const wxString& requestPath) const {
  // One Location of the form "https://host/path"; repeated ones are joined
  // with ", " and name no address.
  const wxString location = response.value("Location");
  const wxString scheme = "https://";
  if (!location.Left(scheme.length()).IsSameAs(scheme, false)) return wxString();
  const wxString rest = location.Mid(scheme.length());
  const size_t hostEnd = rest.find('/');
  if (hostEnd == wxString::npos) return wxString();
  const wxString host = rest.Left(hostEnd).Lower();
  if (rest.Mid(hostEnd) != requestPath || !BBS::isServerHostName(host) ||
      !BBS::ServiceDomains::sameService(asked.hostKey, host)) {
    return wxString();
  }
  // The same place again would be a loop.
  if (asked.secure && host == asked.hostKey.Lower()) return wxString();
  return host;
}

ResponseInfo Connect2ch::fetch(const Download& what, const wxString& target) {
  (header.get()->*what.setHeaders)(*this);
  std::unique_ptr<wxInputStream> body = openStream(what.requestPath, what.maxBytes);
  ResponseInfo failed;
  failed.stopped = transferStopped();
  if (failed.stopped) return failed;
  // No response, 4xx and 5xx carry no validators worth recording.
  if (!hasBody(response.status)) {
    ResponseInfo refused{{}, {}, response.status};
    if (transfer) refused.certificateRefusal = transfer->certificateRefusal();
    return refused;
  }
  const ResponseInfo result{response.value("Last-Modified"), response.value("ETag"),
                            response.status};
  // Any other status leaves the stored file alone; its body is not read.
  if (result.status != 200) return result;
  if (!body || !storeBody(*body, target, what.maxBytes, what.emptyAllowed)) {
    failed.stopped = transferStopped();
    return failed;
  }
  return result;
}

PostResult Connect2ch::postForm(const wxString& path, const std::string& body,
                                const wxString& referer) {
  PostResult result;
  if (!LogFolder::isSafeHostName(asked.hostKey)) {
    noteRefusal("postForm", __LINE__, asked);
    return result;
  }
  headers = RequestHeaders();
  header->setPostHeaders(*this, referer);
  HttpTransfer::Request settings;
  settings.http11 = true;
  settings.post = true;
  settings.postBody = body;
  settings.maxBodyBytes = maxPostAnswerBytes;
  settings.interimHeadsPassed = true;
  settings.cookieHost = std::string(asked.hostKey.Lower().utf8_str());
  if (!startTransfer(path, settings)) return result;
  const int status = transfer->awaitHead().status;
  std::string answer;
  std::vector<char> buffer(chunkBytes);
  while (status != 0) {
    const size_t count = transfer->readBody(buffer.data(), buffer.size());
    if (count == 0) break;
    answer.append(buffer.data(), count);
  }
  result.stopped = transferStopped();
  result.certificateRefusal = transfer->certificateRefusal();
  if (status != 0 && transfer->outcome() == HttpTransfer::Outcome::complete) {
    result.status = status;
    result.body = std::move(answer);
  }
  return result;
}

}  // namespace TCP_IP
}  // namespace BBS
