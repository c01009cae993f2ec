// Posting a message: the thread the address names, posted on a worker, the
// service's confirmation put to the reader through the UI seam.

#include <ctime>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/post/PostFlow.h"
#include "gui/manager/ksGuiMgr.h"

ksGuiMgr::PostReport ksGuiMgr::PostMessage(const BBS::ThreadAddress& thread, const wxString& name,
                                           const wxString& mail, const wxString& message) {
  if (thread.threadKey().empty() || thread.board().host().empty()) {
    return {PostReport::Outcome::refused, tr("書き込むスレッドが分かりません")};
  }
  const BBS::RequestInfo request = BBS::requestFor(thread);

  return BBS::Post::postWithConfirmation(
      {request.boardKey, request.threadKey, name, mail, message}, std::time(nullptr),
      [this, &request](const std::string& form) { return runPost(request, form); },
      [](const wxString& notice) {
        return uiRequests().askYesNo(notice, tr("書き込み確認"), tr("書き込む"), tr("やめる"));
      });
}
