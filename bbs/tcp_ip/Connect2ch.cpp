#include "bbs/tcp_ip/Connect2ch.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/protocol/http.h>

#include <vector>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "bbs/LogFolder.h"
#include "bbs/tcp_ip/Header4Channel2.h"
#include "bbs/ReplacementFile.h"
#include "bbs/tcp_ip/ResponseBodyStream.h"

namespace BBS {
namespace TCP_IP {

namespace {

constexpr size_t chunkBytes = 64 * 1024;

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

wxString inWorkingDirectory(const wxString& relative) {
  return wxGetCwd() + wxFileName::GetPathSeparator() + relative;
}

// Copies the decoded body into a replacement for target, chunk by chunk, and
// puts it in place only when the whole body arrived within the size limit.
bool storeBody(wxInputStream& body, const wxString& target) {
  ReplacementFile file(target);
  if (!file.isOpen()) return false;
  std::vector<char> buffer(chunkBytes);
  size_t total = 0;
  for (;;) {
    body.Read(buffer.data(), buffer.size());
    const size_t count = body.LastRead();
    total += count;
    if (total > Settings::maxBodyBytes) return false;
    if (count > 0 && !file.write(buffer.data(), count)) return false;
    if (body.GetLastError() == wxSTREAM_EOF) return file.commit();
    if (body.GetLastError() != wxSTREAM_NO_ERROR || count == 0) return false;
  }
}

}  // namespace

Connect2ch::Connect2ch(const BBS::RequestInfo& request)
    : ConnectionMgr(request),
      http(std::make_unique<wxHTTP>()),
      header(std::make_unique<Header4Channel2>()) {
  // A blocking socket takes no part in the event loop, which is what lets a
  // worker thread use it.
  http->SetFlags(wxSOCKET_BLOCK);
}

Connect2ch::~Connect2ch() = default;

ResponseInfo Connect2ch::downloadBoardList() {
  if (!LogFolder::isSafeHostName(request.hostKey) ||
      !LogFolder::isSafeHostName(Settings::menuServerHost())) {
    return refused("downloadBoardList", __LINE__, request);
  }
  return download(&ResponseHeader::setBoardListHeaders, "/bbstable.html",
                  LogFolder::boardListPagePath());
}

ResponseInfo Connect2ch::downloadThreadList() {
  if (!LogFolder::isSafeHostName(request.hostKey) || !LogFolder::isSafeBoardKey(request.boardKey)) {
    return refused("downloadThreadList", __LINE__, request);
  }
  return download(&ResponseHeader::setThreadListHeaders, "/" + request.boardKey + "/subject.txt",
                  LogFolder::subjectPath(request.boardKey));
}

ResponseInfo Connect2ch::downloadThread() {
  if (!LogFolder::isSafeHostName(request.hostKey) || !LogFolder::isSafeBoardKey(request.boardKey) ||
      !LogFolder::isSafeThreadKey(request.threadKey)) {
    return refused("downloadThread", __LINE__, request);
  }
  return download(&ResponseHeader::setThreadHeaders,
                  "/" + request.boardKey + "/dat/" + request.threadKey + ".dat",
                  LogFolder::datPath(request.boardKey, request.threadKey));
}

std::unique_ptr<wxInputStream> Connect2ch::openStream(const wxString& path) {
  if (!LogFolder::isSafeHostName(request.hostKey)) return nullptr;
  http->SetTimeout(Settings::httpTimeoutSeconds);
  // Also sets "Host" to the host contacted, with the port when it is not 80.
  http->Connect(request.hostKey, Settings::httpPort());
  std::unique_ptr<wxInputStream> body(http->GetInputStream(path));
  if (!body || http->GetError() != wxPROTO_NOERR) return nullptr;
  return std::make_unique<ResponseBodyStream>(std::move(body), *http,
                                              http->GetHeader("Content-Length"),
                                              http->GetHeader("Content-Encoding"));
}

ResponseInfo Connect2ch::download(HeaderSetter setHeaders, const wxString& requestPath,
                                  const wxString& storedPath) {
  (header.get()->*setHeaders)(*this);
  ResponseInfo result;
  std::unique_ptr<wxInputStream> body = openStream(requestPath);
  result.status = http->GetResponse();
  if (!body || result.status == 0) {
    // 4xx, 5xx and no response at all carry no validators worth recording.
    return ResponseInfo{{}, {}, body ? 0 : result.status};
  }
  result.lastMod = http->GetHeader("Last-Modified");
  result.eTag = http->GetHeader("ETag");
  // Any other status leaves the stored file alone; its body is not read.
  if (result.status != 200) return result;
  if (!storeBody(*body, inWorkingDirectory(storedPath))) return ResponseInfo();
  return result;
}

}  // namespace TCP_IP
}  // namespace BBS
