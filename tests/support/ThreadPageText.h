#pragma once
// A thread page as the translator lays one out (each message starting at
// its numbered target), made from message bodies, for tests of what reads
// or shows such pages.

#include <wx/string.h>

#include <string>
#include <vector>

// A small translated-looking thread page with the given messages (UTF-8),
// numbered from 1.
wxString threadPage(const std::vector<std::string>& messageBodies);
