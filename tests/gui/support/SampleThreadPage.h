#pragma once
// The sample service's longest thread (1,000 messages, on the first board)
// as the translator renders it, repeated to make longer ones.

#include <wx/string.h>

#include <string>

struct TranslatedThread {
  wxString title;
  wxString page;
};

// A dat file's bytes (Shift_JIS), translated.
TranslatedThread translatedThread(const std::string& dat);

// The thread's messages repeats times over, translated.
TranslatedThread sampleThreadPage(int repeats = 1);

// A stranger's thread within the service's limits: 1,000 messages, each of
// 1,365 one-letter words (2.8 MB), translated.
TranslatedThread strangersThreadPage();

// The sample thread's messages over and over, as many as fit in the largest
// dat file a download keeps (16 MiB), translated.
TranslatedThread largestThreadPage();
