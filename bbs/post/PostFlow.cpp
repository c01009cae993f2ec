#include "bbs/post/PostFlow.h"

#include "app/Translate.h"
#include "bbs/post/PostAnswer.h"

namespace BBS::Post {

namespace {

// What a post that was not written tells the reader; empty when it was.
wxString failureOf(const TCP_IP::PostResult& result, const PostAnswer& answer) {
  if (result.stopped) return tr("書き込みを中止しました");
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

// The answer page of result; an unknown answer when none came.
PostAnswer answerOf(const TCP_IP::PostResult& result) {
  return result.status == 200 ? readPostAnswer(result.body) : PostAnswer();
}

}  // namespace

PostReport postWithConfirmation(const PostDraft& draft, std::time_t now, const PostOnce& postOnce,
                                const AskReader& askReader) {
  const FormFields first = firstPostFields(draft, now);
  TCP_IP::PostResult result = postOnce(encodeForm(first));
  PostAnswer answer = answerOf(result);

  if (result.status == 200 && answer.outcome == PostOutcome::confirmation) {
    // A first post without the service's cookie: the reader reads its
    // notice and decides; the cookie it set goes with the second post.
    if (!askReader(answer.text)) return {PostReport::Outcome::cancelled, wxString()};
    result =
        postOnce(encodeForm(confirmedPostFields(first, answer.hiddenFields, answer.submitValue)));
    answer = answerOf(result);
  }
  const wxString failure = failureOf(result, answer);
  if (!failure.empty()) return {PostReport::Outcome::refused, failure};
  return {PostReport::Outcome::written, wxString()};
}

}  // namespace BBS::Post
