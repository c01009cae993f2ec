/*
 * Finds the open writing windows through the toolkit's own list of top-level windows and works
 * their controls by name. A missing control throws, which ends the test at that point.
 */
#include "gui/support/WritingWindows.h"

#include <wx/app.h>
#include <wx/button.h>

#include <stdexcept>

#include "gui/writing/WritingWindow.h"

namespace WritingWindows {

std::vector<WritingWindow*> open() {
  std::vector<WritingWindow*> found;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* writing = dynamic_cast<WritingWindow*>(window);
    // A destroyed window stays in the list until idle time deletes it, so those on their way out
    // are left out.
    if (writing != nullptr && !writing->IsBeingDeleted() &&
        !wxTheApp->IsScheduledForDestruction(writing)) {
      found.push_back(writing);
    }
  }
  return found;
}

wxTextCtrl& field(WritingWindow& window, const char* name) {
  auto* entry = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, &window));
  if (entry == nullptr) throw std::runtime_error(std::string("no field ") + name);
  return *entry;
}

void clickSubmit(WritingWindow& window) {
  wxWindow* button = wxWindow::FindWindowByName("ID_WRITE_SUBMIT", &window);
  if (button == nullptr) throw std::runtime_error("no submit button");
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

void closeAll() {
  // open() returns a separate vector, so destroying windows does not disturb this loop; the idle
  // round then deletes them.
  for (WritingWindow* window : open()) window->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace WritingWindows
