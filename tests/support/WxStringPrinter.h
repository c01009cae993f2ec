#pragma once
// How the tests show a wxString in a failure message: its text in UTF-8,
// quoted. Without this, GoogleTest would take the string for a container and
// print its characters as numbers, and the toolkit's own stream operator
// would drop every Japanese character under the C locale the suites run in.
// Every test source gets this header before any other (see CMakeLists.txt),
// so that the printer is found wherever a wxString is compared; a message
// built with << shows one through testing::PrintToString.

#include <wx/string.h>

#include <ostream>

inline void PrintTo(const wxString& text, std::ostream* out) {
  *out << '"' << text.utf8_string() << '"';
}
