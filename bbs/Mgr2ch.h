#pragma once
// The board manager of the 2ch service: downloads into the log folder, reads
// what is stored there, and records each successful download in the board's
// log index.

#include <wx/string.h>

#include "bbs/BbsMgr.h"

namespace BBS {

namespace TCP_IP {
struct ResponseInfo;
}

class Mgr2ch : public BbsMgr {
 public:
  Mgr2ch();
  ~Mgr2ch() override;

  std::pair<std::wstring, std::wstring> getThread(const RequestInfo& request,
                                                  bool localOnly) override;
  std::vector<ListMaker::ThreadInfo> getThreadList(const RequestInfo& request,
                                                   bool localOnly) override;
  ListMaker::BoardList getBoardList(const RequestInfo& request, bool localOnly) override;
  int checkConnection(const RequestInfo& request) override;
  int checkWriteConnection(const RequestInfo& request) override;

  // The title shown for a thread whose download failed.
  static wxString failureTitle();
  // The page shown for a thread whose download failed.
  static wxString failurePage();

 private:
  // Opens the board's log index; a database that cannot be opened is left
  // alone, and the table operations that follow report it.
  void openLogIndex(const wxString& boardKey);
  static void showDownloadError();

  std::pair<std::wstring, std::wstring> result;
  wxString workingPath;
  wxString page;
};

}  // namespace BBS
