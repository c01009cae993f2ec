#pragma once
// The sample service's boards: six categories of made-up boards, spread over
// two loopback hosts so that the program has to follow each board's host.
// Today's form of the menu lists the same boards on servers named like the
// service's ("sample1.5ch.io"), and a category of the sister service's
// boards besides. Names are UTF-8 here; the site encodes them in Shift_JIS.

#include <string>
#include <vector>

namespace SampleService {

struct SampleBoard {
  std::string key;  // lower-case letters only, as the service's reply anchors expect
  std::string name;
  std::string host;    // a loopback address; the port is the service's
  std::string server;  // its server in today's form, reached through a resolve list
};

struct SampleCategory {
  std::string name;
  std::vector<SampleBoard> boards;
};

// The host of the board list and of the first half of the boards.
inline constexpr const char* primaryHost = "127.0.0.1";
// The host of the other boards.
inline constexpr const char* secondaryHost = "127.0.0.2";

// The servers of today's form: those of the boards of the first and the
// second host, the one a board moves to when asked, and the sister
// service's.
inline constexpr const char* primaryServer = "sample1.5ch.io";
inline constexpr const char* secondaryServer = "sample2.5ch.io";
inline constexpr const char* movedToServer = "sample3.5ch.io";
inline constexpr const char* sisterServer = "sample1.bbspink.com";

// The boards of both forms of the menu.
const std::vector<SampleCategory>& sampleCategories();
// The sister service's boards, listed in today's form of the menu only.
const std::vector<SampleCategory>& sisterCategories();
// The board of key among both, or null.
const SampleBoard* findSampleBoard(const std::string& key);

}  // namespace SampleService
