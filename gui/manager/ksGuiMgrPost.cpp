// Posting a message: the form, the service's confirmation step and what the
// reader is told of the answer.
#include <wx/intl.h>

#include <ctime>

#include "app/UiRequests.h"
#include "bbs/post/PostAnswer.h"
#include "bbs/post/PostForm.h"
#include "gui/manager/ksGuiMgr.h"

namespace {

wxString tr(const char* utf8) { return wxGetTranslation(wxString::FromUTF8(utf8)); }

ksGuiMgr::PostReport refused(const wxString& reason) {
  return {ksGuiMgr::PostReport::Outcome::refused, reason};
}

// What a post that was not written tells the reader; empty when it was.
wxString failureOf(const BBS::TCP_IP::PostResult& result, const BBS::Post::PostAnswer& answer) {
  if (result.stopped) return tr("書き込みを中止しました");
  if (result.status == 0) return tr("サーバーから応答がありませんでした");
  if (result.status != 200) {
    return wxString::Format(tr("サーバーがエラーを返しました (HTTP %d)"), result.status);
  }
  switch (answer.outcome) {
    case BBS::Post::PostOutcome::written:
      return wxString();
    case BBS::Post::PostOutcome::refused:
      return answer.text.empty() ? tr("書き込めませんでした") : answer.text;
    case BBS::Post::PostOutcome::confirmation:
      return tr("書き込みの確認がもう一度求められました");
    case BBS::Post::PostOutcome::unknown:
      break;
  }
  return tr("サーバーの応答を読み取れませんでした");
}

}  // namespace

ksGuiMgr::PostReport ksGuiMgr::PostMessage(std::uint32_t threadId, const wxString& name,
                                           const wxString& mail, const wxString& message) {
  const ThreadAddress address = threadAddress(threadId);
  if (address.threadKey.empty() || address.host.empty()) {
    return refused(tr("書き込むスレッドが分かりません"));
  }
  BBS::RequestInfo request;
  request.hostKey = address.host;
  request.boardKey = address.boardKey;
  request.threadKey = address.threadKey;
  request.secure = address.secure;

  const BBS::Post::FormFields first = BBS::Post::firstPostFields(
      {address.boardKey, address.threadKey, name, mail, message}, std::time(nullptr));
  BBS::TCP_IP::PostResult result = runPost(request, BBS::Post::encodeForm(first));
  BBS::Post::PostAnswer answer;
  if (result.status == 200) answer = BBS::Post::readPostAnswer(result.body);

  if (result.status == 200 && answer.outcome == BBS::Post::PostOutcome::confirmation) {
    // A first post without the service's cookie: the reader reads its
    // notice and decides; the cookie it set goes with the second post.
    if (!uiRequests().askYesNo(answer.text, tr("書き込み確認"), tr("書き込む"), tr("やめる"))) {
      return {PostReport::Outcome::cancelled, wxString()};
    }
    result = runPost(request, BBS::Post::encodeForm(BBS::Post::confirmedPostFields(
                                  first, answer.hiddenFields, answer.submitValue)));
    answer =
        result.status == 200 ? BBS::Post::readPostAnswer(result.body) : BBS::Post::PostAnswer();
  }
  const wxString failure = failureOf(result, answer);
  if (!failure.empty()) return refused(failure);
  return {PostReport::Outcome::written, wxString()};
}
