#include "gui/thread_view/page/LeadingMessages.h"

#include <algorithm>

#include "bbs/coe/Translator.h"

namespace {

// Every message of a translated page opens with its link target, and nothing
// else below the head does.
const wxString messageStart = BBS::Coe::Translator::messageStart;
const wxString bodyStart = "<body";

// Closing the part as the page is closed matters: the toolkit's parser
// slows down badly on a source whose closing tags are missing.
const wxString pageEnd = "</body> \n</html> \n";

}  // namespace

wxString leadingMessages(const wxString& page, size_t minLength) {
  const size_t body = page.find(bodyStart);
  if (body == wxString::npos) return {};
  const size_t first = page.find(messageStart, body);
  if (first == wxString::npos) return {};
  // At least one message, however small minLength is.
  const size_t cut = page.find(messageStart, std::max(first + messageStart.length(), minLength));
  if (cut == wxString::npos) return {};
  wxString part;
  part.reserve(cut + pageEnd.length());
  part.append(page, 0, cut);
  part.append(pageEnd);
  return part;
}
