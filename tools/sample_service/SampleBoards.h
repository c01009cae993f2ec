#pragma once
// The sample service's boards: six categories of made-up boards, spread over
// two loopback hosts so that the program has to follow each board's host.
// Names are UTF-8 here; the site encodes them in Shift_JIS.

#include <string>
#include <vector>

namespace SampleService {

struct SampleBoard {
  std::string key;  // lower-case letters only, as the service's reply anchors expect
  std::string name;
  std::string host;  // a loopback address; the port is the service's
};

struct SampleCategory {
  std::string name;
  std::vector<SampleBoard> boards;
};

// The host of the board list and of the first half of the boards.
inline constexpr const char* primaryHost = "127.0.0.1";
// The host of the other boards.
inline constexpr const char* secondaryHost = "127.0.0.2";

const std::vector<SampleCategory>& sampleCategories();

}  // namespace SampleService
