#include "bbs/post/PostFlow.h"

#include "app/Translate.h"
#include "bbs/post/PostAnswer.h"

namespace BBS::Post {

namespace {

// What a post that was not written tells the reader; empty when it was.
wxString failureOf(const TCP_IP::PostResult& result, const PostAnswer& answer) {
  if (result.stopped) return tr("書き込みを中止しました");
  if (result.certificateRefusal != TCP_IP::CertificateRefusal::none) {
    return TCP_IP::certificateRefusalNotice(result.certificateRefusal);
  }
  if (result.status == 0) return tr("サーバーから応答がありませんでした");
  if (result.status != 200) {
    return wxString::Format(tr("サーバーがエラーを返しました (HTTP %d)"), result.status);
  }
  switch (answer.outcome) {
    case PostOutcome::written:
      return wxString();
    case PostOutcome::refused:
      return answer.text.empty() ? tr("書き込めませんでした") : answer.text;
    case PostOutcome::confirmation:
      return tr("書き込みの確認がもう一度求められました");
    case PostOutcome::unknown:
      break;
  }
  return tr("サーバーの応答を読み取れませんでした");
}

// The value the fields give name, or nothing when they give none.
const wxString* valueOf(const FormFields& fields, const wxString& name) {
  for (const auto& [fieldName, value] : fields) {
    if (fieldName == name) return &value;
  }
  return nullptr;
}

// Whether the page's form names a board or a thread other than the one the
// reader writes to: its message would go there.
bool namesAnotherThread(const FormFields& first, const FormFields& pageHidden) {
  for (const char* name : {"bbs", "key"}) {
    const wxString* reader = valueOf(first, name);
    for (const auto& [hiddenName, value] : pageHidden) {
      if (hiddenName == name && (reader == nullptr || value != *reader)) return true;
    }
  }
  return false;
}

}  // namespace

PostReport postWithConfirmation(const PostDraft& draft, std::time_t now, const PostOnce& postOnce,
                                const AskReader& askReader) {
  const FormFields first = firstPostFields(draft, now);
  AnsweredPost answered = postOnce(encodeForm(first));

  if (answered.result.status == 200 && answered.answer.outcome == PostOutcome::confirmation) {
    const PostAnswer& notice = answered.answer;
    if (namesAnotherThread(first, notice.hiddenFields)) {
      return {PostReport::Outcome::refused,
              tr("確認のページが別の板かスレッドに書き込ませようとしたため、送りませんでした")};
    }
    // A first post without the service's cookie: the reader reads its
    // notice and decides; the cookie it set goes with the second post.
    if (!askReader(notice.text)) return {PostReport::Outcome::cancelled, wxString()};
    answered =
        postOnce(encodeForm(confirmedPostFields(first, notice.hiddenFields, notice.submitValue)));
  }
  const wxString failure = failureOf(answered.result, answered.answer);
  if (!failure.empty()) return {PostReport::Outcome::refused, failure};
  return {PostReport::Outcome::written, wxString()};
}

}  // namespace BBS::Post
