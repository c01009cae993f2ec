#pragma once
// Removes the reply anchors the service writes into message bodies: links of
// the form <a href="../test/read.cgi/board/thread/number" target="_blank">
// &gt;&gt;number</a>. Anchors the pattern does not match (a board key with
// digits, a range of messages) stay as written.

#include <memory>
#include <string_view>

class wxRegEx;
class wxString;

namespace BBS::Coe {

class ReplyAnchorRemover {
 public:
  // Compiles the anchor pattern; one remover serves any number of lines.
  ReplyAnchorRemover();
  ~ReplyAnchorRemover();
  ReplyAnchorRemover(const ReplyAnchorRemover&) = delete;
  ReplyAnchorRemover& operator=(const ReplyAnchorRemover&) = delete;

  // The text without its anchors: text itself when it has none, otherwise a
  // view of scratch, which is overwritten.
  std::wstring_view remove(std::wstring_view text, wxString& scratch) const;

 private:
  std::unique_ptr<wxRegEx> pattern;
};

}  // namespace BBS::Coe
