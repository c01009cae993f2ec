#pragma once
// The sample service's longest thread (1,000 messages, on the first board)
// as the translator renders it, repeated to make longer ones.

#include <wx/string.h>

struct TranslatedThread {
  wxString title;
  wxString page;
};

// The thread's messages repeats times over, translated.
TranslatedThread sampleThreadPage(int repeats = 1);
