#pragma once
// Host names that resolve without any name server, for tests of what the
// client does with names: this test program's own getaddrinfo answers them
// and hands every other name to the system's.
//
//   one.kestrune.test   127.0.0.1
//   two.kestrune.test   127.0.0.2
//   silent.kestrune.test  never answers while a SilentResolver lives (and
//                         at most a minute): a name server gone quiet
//
// and no name of the real service (5ch.io, 5ch.net, 2ch.net, bbspink.com and
// every name below them) resolves at all, so a test can reach it only
// through a resolve list that sends it to loopback.
//
// The library the program fetches with calls getaddrinfo through the
// dynamic linker, which finds this program's definition first.

namespace TestHostNames {

inline constexpr const char* one = "one.kestrune.test";
inline constexpr const char* two = "two.kestrune.test";
inline constexpr const char* silent = "silent.kestrune.test";

// While one lives, lookups of the silent name wait; when it goes, they end
// with a failure, so no thread is left waiting for the rest of the run.
class SilentResolver {
 public:
  SilentResolver();
  ~SilentResolver();
  SilentResolver(const SilentResolver&) = delete;
  SilentResolver& operator=(const SilentResolver&) = delete;
  // Lookups of the silent name begun so far.
  static int lookupsBegun();
};

}  // namespace TestHostNames
