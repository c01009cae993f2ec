/*
 * Replaces getaddrinfo for the whole test program: fixed names go to loopback, the real service's
 * names fail, and the silent name blocks until no SilentResolver is left. The resolver objects and
 * the waiting lookups share a counter, a mutex and a condition variable.
 */
#include "support/TestHostNames.h"

#include <dlfcn.h>
#include <netdb.h>
#include <strings.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace TestHostNames {

namespace {

std::mutex lock;
std::condition_variable released;
int silencers = 0;  // guarded by lock
std::atomic<int> begun{0};

using LookUp = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

LookUp systemLookUp() {
  // RTLD_NEXT skips this program's own definition; a plain call to getaddrinfo would recurse.
  static const auto found = reinterpret_cast<LookUp>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return found;
}

// Whether node is a name of the real service or below one.
bool namesTheRealService(const char* node) {
  const std::size_t length = std::strlen(node);
  for (const char* domain : {"5ch.io", "5ch.net", "2ch.net", "bbspink.com"}) {
    const std::size_t domainLength = std::strlen(domain);
    if (length < domainLength || strcasecmp(node + length - domainLength, domain) != 0) continue;
    // The suffix must start at a label: x.5ch.net has a dot before it and matches, my5ch.net has a
    // y and does not. The length test comes first because an exact match has no character before
    // it.
    if (length == domainLength || node[length - domainLength - 1] == '.') return true;
  }
  return false;
}

}  // namespace

SilentResolver::SilentResolver() {
  std::lock_guard<std::mutex> guard(lock);
  ++silencers;
}

SilentResolver::~SilentResolver() {
  {
    std::lock_guard<std::mutex> guard(lock);
    --silencers;
  }
  released.notify_all();
}

// The count runs over the whole program and is not reset, so compare it with an earlier reading.
int SilentResolver::lookupsBegun() { return begun; }

}  // namespace TestHostNames

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
  using namespace TestHostNames;
  const LookUp system = systemLookUp();
  if (system == nullptr) return EAI_FAIL;
  if (node != nullptr && strcasecmp(node, one) == 0) {
    return system("127.0.0.1", service, hints, result);
  }
  if (node != nullptr && strcasecmp(node, two) == 0) {
    return system("127.0.0.2", service, hints, result);
  }
  if (node != nullptr && namesTheRealService(node)) return EAI_NONAME;
  if (node != nullptr && strcasecmp(node, silent) == 0) {
    // Counted before the wait, so a test can see that a lookup has started while it is still
    // blocked. The wait gives up the mutex, which lets resolvers come and go; with none alive the
    // failure is immediate.
    ++begun;
    std::unique_lock<std::mutex> guard(lock);
    released.wait_for(guard, std::chrono::minutes(1), [] { return silencers == 0; });
    return EAI_AGAIN;
  }
  return system(node, service, hints, result);
}
