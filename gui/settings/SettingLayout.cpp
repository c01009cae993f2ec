#include "gui/settings/SettingLayout.h"

#include <wx/defs.h>  // the toolkit's setup, which the folder control's header needs first
#include <wx/dirctrl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The room kept between controls and to the page's edges.
constexpr int gap = 6;
// The least room between two neighbours on a line.
constexpr int neighbourGap = 2;
// Controls whose tops lie this close form one row.
constexpr int rowSpread = 12;

struct Placed {
  wxWindow* control;
  wxRect design;  // as the table made it
};

// Controls that can be made smaller without hiding what they say.
bool stretches(wxWindow& control) {
  if (auto* entry = dynamic_cast<wxTextCtrl*>(&control)) return entry->IsMultiLine();
  return dynamic_cast<wxListBox*>(&control) != nullptr ||
         dynamic_cast<wxStaticBox*>(&control) != nullptr ||
         dynamic_cast<wxGenericDirCtrl*>(&control) != nullptr ||
         dynamic_cast<wxNotebook*>(&control) != nullptr;
}

bool isLabel(wxWindow& control) { return dynamic_cast<wxStaticText*>(&control) != nullptr; }

void moveBesideLabels(std::vector<Placed>& placed, std::vector<wxRect>& rects) {
  for (size_t l = 0; l < placed.size(); ++l) {
    if (!isLabel(*placed[l].control)) continue;
    const wxRect& label = rects[l];
    for (size_t c = 0; c < placed.size(); ++c) {
      wxRect& other = rects[c];
      if (c == l || dynamic_cast<wxStaticBox*>(placed[c].control) != nullptr) continue;
      const bool sameRow = std::abs(other.y - label.y) < rowSpread;
      if (sameRow && other.x > label.x && other.x < label.x + label.width + neighbourGap) {
        const int right = other.x + other.width;
        other.x = label.x + label.width + gap;
        other.width = std::max(40, right - other.x);
      }
    }
  }
}

void keepInsideRight(std::vector<Placed>& placed, std::vector<wxRect>& rects, int width) {
  for (size_t i = 0; i < placed.size(); ++i) {
    wxRect& r = rects[i];
    const int overflow = r.GetRight() + 1 + gap / 2 - width;
    if (overflow <= 0) continue;
    if (stretches(*placed[i].control) || dynamic_cast<wxTextCtrl*>(placed[i].control)) {
      r.width = std::max(40, r.width - overflow);
    } else {
      r.x = std::max(0, r.x - overflow);
    }
  }
}

bool isBox(wxWindow& control) { return dynamic_cast<wxStaticBox*>(&control) != nullptr; }

// Neighbours on one line that the theme made wider than their room: the
// left one moves left, or an entry field gives up width.
void separateRows(std::vector<Placed>& placed, std::vector<wxRect>& rects) {
  std::vector<size_t> order;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (!isBox(*placed[i].control) && !stretches(*placed[i].control)) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rects[a].x > rects[b].x; });
  for (size_t at = 0; at < order.size(); ++at) {
    const wxRect& right = rects[order[at]];
    for (size_t before = at + 1; before < order.size(); ++before) {
      wxRect& left = rects[order[before]];
      if (std::abs(left.y - right.y) >= rowSpread || left.x >= right.x ||
          left.x + left.width + neighbourGap <= right.x) {
        continue;
      }
      if (dynamic_cast<wxTextCtrl*>(placed[order[before]].control) != nullptr) {
        left.width = std::max(40, right.x - neighbourGap - left.x);
      } else {
        left.x = std::max(0, right.x - neighbourGap - left.width);
      }
    }
  }
}

void keepInsideBottom(std::vector<Placed>& placed, std::vector<wxRect>& rects, int height) {
  const int bottom = height - gap;
  // Large controls shrink; the rest move up as a row.
  std::vector<size_t> moving;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (rects[i].GetBottom() + 1 <= bottom) continue;
    if (stretches(*placed[i].control)) {
      rects[i].height = std::max(24, bottom - rects[i].y);
    } else {
      moving.push_back(i);
    }
  }
  if (moving.empty()) return;
  // Each row that does not fit, together with what lies on its line.
  int rowTop = rects[moving.front()].y;
  for (size_t i : moving) rowTop = std::min(rowTop, rects[i].y);
  std::vector<size_t> row;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (!stretches(*placed[i].control) && rects[i].y >= rowTop - rowSpread) row.push_back(i);
  }
  int rowHeight = 0;
  for (size_t i : row) rowHeight = std::max(rowHeight, rects[i].GetBottom() + 1 - rowTop);
  const int newTop = std::max(0, bottom - rowHeight);
  const int shift = rowTop - newTop;
  for (size_t i : row) rects[i].y -= shift;
  // What stood above the row gives way to it: a list or box ends above it,
  // a control in its way moves up.
  for (size_t i = 0; i < placed.size(); ++i) {
    if (std::find(row.begin(), row.end(), i) != row.end() || isBox(*placed[i].control)) continue;
    wxRect& r = rects[i];
    if (r.y >= newTop || r.GetBottom() + 1 <= newTop - gap) continue;
    if (stretches(*placed[i].control)) {
      r.height = std::max(24, newTop - gap - r.y);
      continue;
    }
    for (size_t j : row) {
      const wxRect& moved = rects[j];
      if (r.x <= moved.GetRight() && moved.x <= r.GetRight()) {
        r.y = std::max(0, newTop - gap - r.height);
        break;
      }
    }
  }
}

void fitPage(wxWindow& page, std::vector<Placed>& placed) {
  const wxSize size = page.GetClientSize();
  // Not laid out by the notebook yet.
  if (size.x < 100 || size.y < 100) return;
  std::vector<wxRect> rects;
  for (const Placed& p : placed) rects.push_back(p.design);
  moveBesideLabels(placed, rects);
  keepInsideRight(placed, rects, size.x);
  separateRows(placed, rects);
  keepInsideBottom(placed, rects, size.y);
  for (size_t i = 0; i < placed.size(); ++i) {
    if (placed[i].control->GetRect() != rects[i]) placed[i].control->SetSize(rects[i]);
  }
}

void fitPagesOf(wxNotebook& notebook) {
  for (size_t at = 0; at < notebook.GetPageCount(); ++at) {
    wxWindow* page = notebook.GetPage(at);
    auto placed = std::make_shared<std::vector<Placed>>();
    for (wxWindow* child : page->GetChildren()) {
      placed->push_back({child, child->GetRect()});
      if (auto* inner = dynamic_cast<wxNotebook*>(child)) fitPagesOf(*inner);
    }
    page->Bind(wxEVT_SIZE, [page, placed](wxSizeEvent& event) {
      fitPage(*page, *placed);
      event.Skip();
    });
    fitPage(*page, *placed);
  }
}

}  // namespace

void fitSettingPages(wxNotebook& notebook) { fitPagesOf(notebook); }
