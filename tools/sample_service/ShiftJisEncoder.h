#pragma once
// UTF-8 to Shift_JIS as the service writes it (code page 932, which also
// holds the circled digits and the other vendor characters).

#include <string>

namespace SampleService {

// Throws std::runtime_error for text that has no Shift_JIS form: the sample
// text is ours, so that is a mistake in it.
std::string toShiftJis(const std::string& utf8);

}  // namespace SampleService
