#include "bbs/Mgr2ch.h"

#include <wx/filename.h>

#include "app/UiRequests.h"
#include "bbs/BoardListMaker.h"
#include "bbs/LogFolder.h"
#include "bbs/ThreadListMaker.h"
#include "bbs/Translator.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "bbs/tcp_ip/ResponseInfo.h"
#include "sqlite/SQLMgr.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteException.h"

namespace BBS {

namespace {

constexpr int statusOk = 200;
constexpr const char* boardListFile = "2ch.brd";

}  // namespace

Mgr2ch::Mgr2ch() = default;
Mgr2ch::~Mgr2ch() = default;

wxString Mgr2ch::failureTitle() { return wxString::FromUTF8("ダウソできませんですた。。。"); }

wxString Mgr2ch::failurePage() {
  // A face, then three half-width katakana.
  static const wchar_t face[] = {0x0028, 0x00B4, 0x30FB, 0x03C9, 0x30FB, 0x0060,
                                 0x0029, 0xFF7D, 0xFF8F, 0xFF7F, 0};
  return "<html>" + wxString(' ', 27) + "<body>" + wxString(' ', 27) + failureTitle() + "<br>" +
         " " + wxString(face) + wxString(' ', 19) + "</body>" + wxString(' ', 26) + "</html>";
}

void Mgr2ch::showDownloadError() {
  uiRequests().showMessage(wxString::FromUTF8("通信えらー！再試行してくだはい。。。"),
                           wxString::FromUTF8("えらー"));
}

void Mgr2ch::openLogIndex(const wxString& boardKey) {
  try {
    logIndex->getConnection().open(LogFolder::indexPath(boardKey).utf8_str());
  } catch (const SQLite::ConnectionException&) {
    // Not reported here: the table operations that follow fail on their own.
  }
}

ListMaker::BoardList Mgr2ch::getBoardList(const RequestInfo& request, bool localOnly) {
  workingPath = boardListFile;
  if (!localOnly) {
    connection = std::make_unique<TCP_IP::Connect2ch>(request);
    const TCP_IP::ResponseInfo response = connection->downloadBoardList();
    if (response.status == statusOk) {
      connection.reset();
      ListMaker::BoardListMaker().makeList(workingPath);
    } else {
      showDownloadError();
      connection.reset();
    }
  }
  return ListMaker::BoardListMaker().readList(workingPath);
}

std::vector<ListMaker::ThreadInfo> Mgr2ch::getThreadList(const RequestInfo& request,
                                                         bool localOnly) {
  if (!localOnly) {
    const wxString boardName =
        ListMaker::BoardListMaker().findBoardName(boardListFile, request.boardKey);
    connection = std::make_unique<TCP_IP::Connect2ch>(request);
    const TCP_IP::ResponseInfo response = connection->downloadThreadList();
    if (response.status == statusOk) {
      const wxULongLong size = wxFileName::GetSize(LogFolder::subjectPath(request.boardKey));
      openLogIndex(request.boardKey);
      logIndex->createThreadListTable();
      logIndex->insertThreadList(boardName, request.hostKey, request.boardKey, response.lastMod,
                                 response.eTag, size.ToString());
    } else {
      showDownloadError();
    }
    connection.reset();
  }
  // A key that could name a path outside the log folder has no stored list.
  if (!LogFolder::isSafeBoardKey(request.boardKey)) return {};
  workingPath = LogFolder::subjectPath(request.boardKey);
  return ListMaker::ThreadListMaker().readList(workingPath);
}

std::pair<std::wstring, std::wstring> Mgr2ch::getThread(const RequestInfo& request,
                                                        bool localOnly) {
  const bool safeKeys =
      LogFolder::isSafeBoardKey(request.boardKey) && LogFolder::isSafeThreadKey(request.threadKey);
  const wxString datPath =
      safeKeys ? LogFolder::datPath(request.boardKey, request.threadKey) : wxString();
  if (localOnly) {
    workingPath = datPath;
    const wxString title = Coe::Translator().translate(workingPath, page);
    result = {title.ToStdWstring(), page.ToStdWstring()};
    return result;
  }

  connection = std::make_unique<TCP_IP::Connect2ch>(request);
  const TCP_IP::ResponseInfo response = connection->downloadThread();
  if (response.status == statusOk) {
    workingPath = datPath;
    const wxString title = Coe::Translator().translate(workingPath, page);
    result = {title.ToStdWstring(), page.ToStdWstring()};
    openLogIndex(request.boardKey);
    logIndex->createThreadTable();
    logIndex->insertThread(request.threadKey, title, request.threadKey, response.lastMod,
                           response.eTag, wxString::Format("%zu", page.length()));
  } else {
    showDownloadError();
    page = failurePage();
    result = {failureTitle().ToStdWstring(), page.ToStdWstring()};
  }
  connection.reset();
  return result;
}

int Mgr2ch::checkConnection(const RequestInfo& request) {
  TCP_IP::Connect2ch probe(request);
  return 0;
}

int Mgr2ch::checkWriteConnection(const RequestInfo& request) {
  TCP_IP::Connect2ch probe(request);
  return 0;
}

}  // namespace BBS
