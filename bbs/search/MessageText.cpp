/*
 * Reduces a split dat line to plain name, date and body, and folds them when first asked. One
 * object serves message after message: read() comes first, and what the other methods gave out
 * holds until the next read().
 */
#include "bbs/search/MessageText.h"

#include <algorithm>

#include "bbs/coe/DatLine.h"
#include "bbs/coe/MessageMarkup.h"
#include "bbs/text/TextFold.h"
#include "bbs/text/Utf8.h"

namespace BBS::Search {

namespace {

// Only what the page shows of a field is searched: beyond it the page says
// how much it left out.
std::wstring plainText(std::wstring_view field) {
  // The cut is made before the markup is taken out, so tags count toward the limit too.
  return Coe::MessageMarkup::plainText(
      field.substr(0, std::min(field.size(), Coe::MessageMarkup::maxCharacters)));
}

}  // namespace

void MessageText::read(const Coe::DatLine& line) {
  nameText = plainText(line.name());
  dateText = plainText(line.date());
  bodyText = plainText(line.body());
  // The old folded texts stay in place until folded() is called, which then replaces them.
  foldedValid = false;
}

const std::vector<std::wstring>& MessageText::folded() {
  if (!foldedValid) {
    foldedTexts.resize(3);
    foldedTexts[0] = TextFold::fold(nameText);
    foldedTexts[1] = TextFold::fold(dateText);
    foldedTexts[2] = TextFold::fold(bodyText);
    foldedValid = true;
  }
  return foldedTexts;
}

// Counts wide characters, not UTF-8 bytes, and the two line feeds: fields of 4, 10 and 20 give 36.
std::size_t MessageText::appendIndexText(std::string& out) {
  const std::vector<std::wstring>& texts = folded();
  std::size_t characters = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) {
      out += '\n';
      ++characters;
    }
    Utf8::append(out, texts[i]);
    characters += texts[i].size();
  }
  return characters;
}

}  // namespace BBS::Search
