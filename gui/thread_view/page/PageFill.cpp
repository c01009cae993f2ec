#include "gui/thread_view/page/PageFill.h"

#include <wx/sizer.h>
#include <wx/window.h>

namespace {
constexpr int border = 5;
}  // namespace

void fillPage(wxWindow* page, wxWindow* child) {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);  // owned by page
  // Centring would add nothing to a child that is stretched both ways.
  sizer->Add(child, 1, wxALL | wxEXPAND, border);
  page->SetSizer(sizer);
  sizer->Fit(page);
  sizer->SetSizeHints(page);
  child->SetMinSize(smallestPane);
  page->SetMinSize(smallestPane + wxSize(2 * border, 2 * border));
}
