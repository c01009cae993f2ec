#pragma once
// The settings pages keep the places their tables give, except where the
// theme's sizes do not fit them: a control that a label beside it covers
// moves right of the label, a row of controls that runs past the bottom of
// its page moves up (the list or box above it gives way), and a control
// that runs past an edge shrinks. Done again each time a page changes size,
// always from the places of the tables.

class wxNotebook;

void fitSettingPages(wxNotebook& notebook);
