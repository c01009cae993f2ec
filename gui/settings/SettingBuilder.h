#pragma once
// Makes the settings window's controls from the rows of SettingPages; the
// only place where those rows become windows.

#include <vector>

#include "gui/settings/SettingPages.h"

class wxNotebook;
class wxWindow;

// Adds each page to the notebook, without selecting it, with the controls of
// its rows at their places; appends every page and control made to made.
void addSettingPages(wxNotebook& notebook, const std::vector<SettingPage>& pages,
                     std::vector<wxWindow*>& made);
