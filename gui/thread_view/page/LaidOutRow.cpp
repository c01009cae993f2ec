#include "gui/thread_view/page/LaidOutRow.h"

#include <algorithm>

#include "gui/thread_view/page/MessageText.h"

namespace {

// The toolkit keeps a word's text to itself; this reads it without copying.
struct WordText : wxHtmlWordCell {
  static const wxString& of(const wxHtmlWordCell& cell) { return cell.*(&WordText::m_Word); }
};

// How far ahead a character missing from the text is looked for before it
// is taken as one the text does not have.
constexpr std::size_t resyncReach = 32;

}  // namespace

const wxString& LaidOutRow::wordOf(const wxHtmlWordCell& cell) { return WordText::of(cell); }

LaidOutRow::LaidOutRow(std::unique_ptr<wxHtmlContainerCell> root, const std::wstring& text)
    : rootCell(std::move(root)) {
  // Walks the words in reading order, matching their characters other than
  // blanks to the text's in turn.
  std::size_t next = 0;  // the next place of the text to match
  std::vector<const wxHtmlCell*> stack{rootCell->GetFirstChild()};
  while (!stack.empty()) {
    const wxHtmlCell* cell = stack.back();
    if (cell == nullptr) {
      stack.pop_back();
      continue;
    }
    stack.back() = cell->GetNext();
    if (const auto* word = dynamic_cast<const wxHtmlWordCell*>(cell)) {
      const wxString& chars = WordText::of(*word);
      words.push_back({word, places.size(), chars.length()});
      for (const wxUniChar c : chars) {
        const auto wide = static_cast<wchar_t>(c.GetValue());
        if (isBlank(wide)) {
          places.push_back(next);
          continue;
        }
        while (next < text.size() && isBlank(text[next])) ++next;
        std::size_t found = next;
        const std::size_t reach = std::min(text.size(), next + resyncReach);
        while (found < reach && text[found] != wide) ++found;
        if (found < reach) next = found;
        places.push_back(next);
        if (next < text.size()) ++next;
      }
    } else if (const wxHtmlCell* child = cell->GetFirstChild()) {
      stack.push_back(child);
    }
  }
}

LaidOutRow::~LaidOutRow() = default;

void LaidOutRow::layOut(int width) {
  if (width == laidOutWidth) return;
  rootCell->Layout(width);
  laidOutWidth = width;
}

std::vector<LaidOutRow::WordPart> LaidOutRow::partsOf(std::size_t start, std::size_t end) const {
  std::vector<WordPart> parts;
  if (start >= end) return parts;
  // The first word that holds a character at or past start.
  auto word = std::lower_bound(words.begin(), words.end(), start, [this](const Word& w, std::size_t at) {
    return w.length == 0 || places[w.firstChar + w.length - 1] < at;
  });
  for (; word != words.end(); ++word) {
    std::size_t from = word->length;
    std::size_t to = 0;
    for (std::size_t i = 0; i < word->length; ++i) {
      const std::size_t place = places[word->firstChar + i];
      if (place >= start && place < end) {
        from = std::min(from, i);
        to = i + 1;
      }
    }
    if (word->length > 0 && places[word->firstChar] >= end) break;
    if (from < to) parts.push_back({word->cell, from, to});
  }
  return parts;
}

std::size_t LaidOutRow::textPlace(const wxHtmlCell* cell, std::size_t index) const {
  for (const Word& word : words) {
    if (word.cell != cell) continue;
    if (word.length == 0) return 0;
    if (index >= word.length) return places[word.firstChar + word.length - 1] + 1;
    return places[word.firstChar + index];
  }
  return 0;
}
