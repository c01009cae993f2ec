#include "gui/thread_view/find/FindHighlights.h"

#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>

#include <string>
#include <string_view>

#include "bbs/text/WordMatches.h"
#include "gui/thread_view/find/HighlightedWordCell.h"

namespace {

// The toolkit keeps a word's text and a container's list of cells to
// itself; these read and relink them without copying.
struct WordText : wxHtmlWordCell {
  static const wxString& of(const wxHtmlWordCell& cell) { return cell.*(&WordText::m_Word); }
};
struct ContainerCells : wxHtmlContainerCell {
  static wxHtmlCell*& first(wxHtmlContainerCell& cell) { return cell.*(&ContainerCells::m_Cells); }
  static wxHtmlCell*& last(wxHtmlContainerCell& cell) {
    return cell.*(&ContainerCells::m_LastCell);
  }
};

struct WordPlace {
  wxHtmlWordCell* cell;
  wxHtmlCell* previous;  // the cell before it in its container, null when first
  std::size_t start;     // where its text starts in the page's text
};

// Every word of the page in reading order, and the page's text: the words'
// text, with a line feed where a container ends or something that is no word
// stands, so that no match runs from one block into the next.
void collectWords(wxHtmlContainerCell& root, std::vector<WordPlace>& words, std::wstring& text) {
  struct Level {
    wxHtmlCell* cell;
    wxHtmlCell* previous;
  };
  std::vector<Level> stack{{root.GetFirstChild(), nullptr}};
  while (!stack.empty()) {
    Level& level = stack.back();
    wxHtmlCell* cell = level.cell;
    if (cell == nullptr) {
      stack.pop_back();
      text += L'\n';
      continue;
    }
    wxHtmlCell* previous = level.previous;
    level.previous = cell;
    level.cell = cell->GetNext();
    if (auto* word = dynamic_cast<wxHtmlWordCell*>(cell)) {
      const wxString& wordText = WordText::of(*word);
      words.push_back({word, previous, text.size()});
      text.append(wordText.wc_str(), wordText.length());
    } else if (wxHtmlCell* child = cell->GetFirstChild()) {
      stack.push_back({child, nullptr});
    } else if (!cell->IsFormattingCell()) {
      text += L'\n';
    }
  }
}

}  // namespace

struct FindHighlights::Replacement {
  HighlightedWordCell* cell;                 // in the page, owned by it
  std::unique_ptr<wxHtmlWordCell> original;  // out of the page while marked
  wxHtmlCell* previous;
};

FindHighlights::FindHighlights() = default;

FindHighlights::~FindHighlights() = default;

std::size_t FindHighlights::mark(wxHtmlContainerCell& root, const wxString& what) {
  clear();
  if (what.empty()) return 0;
  std::vector<WordPlace> words;
  std::wstring text;
  collectWords(root, words, text);
  std::vector<BBS::WordMatches::Word> spans;
  spans.reserve(words.size());
  for (const WordPlace& place : words) {
    spans.push_back({place.start, WordText::of(*place.cell).length()});
  }
  const BBS::WordMatches found =
      BBS::WordMatches::find(text, spans, std::wstring_view(what.wc_str(), what.length()));
  for (const BBS::WordMatches::Match& match : found.matches) {
    matches.push_back({match.firstMarked, match.lastMarked});
  }

  // Later words first: a word's recorded neighbour before it is then still
  // the cell that stands there.
  wxMemoryDC measure;
  replacements.resize(found.marked.size());
  for (std::size_t r = found.marked.size(); r-- > 0;) {
    const WordPlace& place = words[found.marked[r].word];
    wxHtmlWordCell* original = place.cell;
    auto owned = std::make_unique<HighlightedWordCell>(*original, WordText::of(*original), measure);
    for (const BBS::WordMatches::Mark& mark : found.marked[r].marks) {
      owned->marks().push_back({mark.start, mark.end, mark.match, false});
    }
    HighlightedWordCell* highlighted = owned.release();  // the page owns it from here
    wxHtmlContainerCell* container = original->GetParent();
    highlighted->SetParent(container);
    highlighted->SetNext(original->GetNext());
    if (place.previous != nullptr) {
      place.previous->SetNext(highlighted);
    } else {
      ContainerCells::first(*container) = highlighted;
    }
    if (ContainerCells::last(*container) == original)
      ContainerCells::last(*container) = highlighted;
    original->SetNext(nullptr);
    replacements[r] = {highlighted, std::unique_ptr<wxHtmlWordCell>(original), place.previous};
  }
  return matches.size();
}

void FindHighlights::clear() {
  // In page order: the neighbour before each is the page's own cell again.
  for (Replacement& replacement : replacements) {
    HighlightedWordCell* highlighted = replacement.cell;
    wxHtmlWordCell* original = replacement.original.release();
    wxHtmlContainerCell* container = highlighted->GetParent();
    original->SetNext(highlighted->GetNext());
    if (replacement.previous != nullptr) {
      replacement.previous->SetNext(original);
    } else {
      ContainerCells::first(*container) = original;
    }
    if (ContainerCells::last(*container) == highlighted)
      ContainerCells::last(*container) = original;
    highlighted->SetNext(nullptr);
    // Out of the page, which owned it.
    std::unique_ptr<HighlightedWordCell> removed(highlighted);
  }
  forget();
}

void FindHighlights::forget() {
  replacements.clear();
  matches.clear();
  current = 0;
}

const wxHtmlCell* FindHighlights::setCurrent(std::size_t index) {
  if (index >= matches.size()) return nullptr;
  for (const std::size_t match : {current, index}) {
    if (match >= matches.size()) continue;
    for (std::size_t r = matches[match].firstReplacement; r <= matches[match].lastReplacement;
         ++r) {
      for (HighlightedWordCell::Mark& mark : replacements[r].cell->marks()) {
        mark.current = mark.match == index;
      }
    }
  }
  current = index;
  return replacements[matches[index].firstReplacement].cell;
}
