#pragma once
// Fixtures in the service's encoding: UTF-8 text as Shift_JIS (CP932) bytes.

#include <string>

// Throws std::runtime_error for text that CP932 cannot hold.
std::string toShiftJis(const std::string& utf8);
