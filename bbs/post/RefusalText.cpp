#include "bbs/post/RefusalText.h"

namespace BBS::Post {

wxString refusalForReader(const wxString& reason) {
  wxString text = reason;
  text.Replace(L"ブラウザの戻るボタンで戻ってください。", wxEmptyString);
  // The advice stood on lines of its own: the lines it leaves empty go.
  while (text.Replace(L"\n\n\n", L"\n\n") > 0) {
  }
  text.Trim(true).Trim(false);
  return text.empty() ? reason : text;
}

}  // namespace BBS::Post
