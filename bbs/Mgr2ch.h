#pragma once
// The board manager of the 2ch service: downloads into the log folder, reads
// what is stored there, and records each successful download in the board's
// log index.

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bbs/BbsMgr.h"
#include "bbs/BbsMgrSettings.h"

namespace SQLite {
class SQLMgr;
}

namespace BBS {

namespace TCP_IP {
struct ResponseInfo;
}

class Mgr2ch : public BbsMgr {
 public:
  explicit Mgr2ch(BbsMgrSettings settings = BbsMgrSettings());
  ~Mgr2ch() override;

  std::pair<std::wstring, std::wstring> getThread(const RequestInfo& request,
                                                  bool localOnly) override;
  std::vector<ListMaker::ThreadInfo> getThreadList(const RequestInfo& request,
                                                   bool localOnly) override;
  ListMaker::BoardList getBoardList(const RequestInfo& request, bool localOnly) override;
  ThreadDetails lastThreadDetails() const override { return details; }
  TCP_IP::PostResult postMessage(const RequestInfo& request, const std::string& form) override;
  // The script every post goes to, and the page a browser would have
  // posted from: the thread's page in the service's web reader.
  static wxString postPath();
  static wxString threadPageAddress(const RequestInfo& request);
  int checkConnection(const RequestInfo& request) override;
  int checkWriteConnection(const RequestInfo& request) override;

  // The title shown for a thread whose download failed.
  static wxString failureTitle();
  // The page shown for a thread whose download failed.
  static wxString failurePage();

 private:
  // Records one download in the board's log index: opens it, makes sure of
  // the table (createTable) and inserts the row (insert). The index is a
  // record of downloads, not a condition of them: the first of these that
  // fails becomes the problem of an error report, with SQLite's message and
  // the operation that asked (operation, line), and the download is
  // returned as usual.
  void recordInIndex(const wxString& boardKey, const char* operation, int line,
                     void (SQLite::SQLMgr::*createTable)(),
                     const std::function<bool(SQLite::SQLMgr&)>& insert);
  // The communication-error notice, unless the reader stopped the download.
  static void showDownloadError(const TCP_IP::ResponseInfo& response);
  // A connection for request that hears the stop signal.
  void connect(const RequestInfo& request);
  // The first failure of the job to read or write the board's log index is
  // kept as an error report, with SQLite's message and the operation that
  // asked; later ones of the same job would only repeat it.
  void reportIndexFailure(const std::string& failure, const char* operation, int line);
  // Gives each listed thread the board's record of it; after a download
  // (recordCounts) the record first takes the counts the list shows.
  void attachThreadStates(const RequestInfo& request, std::vector<ListMaker::ThreadInfo>& threads,
                          bool recordCounts);
  // Records that the thread of request was read from the stored dat file at
  // datPath, downloaded at fetchedAt.
  void recordThreadRead(const RequestInfo& request, const wxString& datPath,
                        std::int64_t fetchedAt);
  // Translates the working path into titleAndPage for the thread of request,
  // marking the messages from firstNewMessage on as new, and gives the page's
  // length in characters.
  std::size_t translateInto(std::pair<std::wstring, std::wstring>& titleAndPage,
                            const RequestInfo& request, std::size_t firstNewMessage = 0);

  // Opens the board's log index, with the busy timeout of the settings.
  void openIndex(const wxString& path);
  // Keeps the board's move that the download of request followed, if any.
  void noteMove(const RequestInfo& request, const TCP_IP::ResponseInfo& response);
  // The server the download of request answered from.
  static wxString hostOf(const RequestInfo& request, const TCP_IP::ResponseInfo& response);
  // Keeps what a list maker found for the reader.
  void keepProblems(const Problems& found);

  const BbsMgrSettings settings;
  // Handed over, not copied, by getThread: a manager serves one request,
  // and a page can be large.
  std::pair<std::wstring, std::wstring> result;
  wxString workingPath;
  wxString page;
  ThreadDetails details;
  bool indexFailureReported = false;
};

}  // namespace BBS
