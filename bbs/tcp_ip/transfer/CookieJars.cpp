/*
 * Hands out libcurl share handles that carry cookies, found by lower-cased host name in a map that
 * lives as long as the process. jarOf makes a Jar on a host's first request and gives the same
 * handle afterwards. libcurl calls back into that Jar's mutexes when transfers use the shared
 * cookies.
 */
#include "bbs/tcp_ip/transfer/CookieJars.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace BBS {
namespace TCP_IP {
namespace CookieJars {

namespace {

// One share of the library's cookie engine, with the locks it asks for when
// transfers on several threads use it.
class Jar {
 public:
  Jar() : share(curl_share_init()) {
    if (share == nullptr) return;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Jar::lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Jar::unlock);
    // The callbacks get this pointer back, so a Jar must never move; the map holds it by
    // unique_ptr and copying is deleted.
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    if (curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
      curl_share_cleanup(share);
      share = nullptr;
    }
  }
  ~Jar() {
    if (share != nullptr) curl_share_cleanup(share);
  }
  Jar(const Jar&) = delete;
  Jar& operator=(const Jar&) = delete;

  CURLSH* handle() const { return share; }

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Jar*>(self)->locks[index(data)].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<Jar*>(self)->locks[index(data)].unlock();
  }
  static size_t index(curl_lock_data data) {
    // Values past CURL_LOCK_DATA_LAST share the last mutex, which is why the array has one extra
    // element.
    return std::min(static_cast<size_t>(data), static_cast<size_t>(CURL_LOCK_DATA_LAST));
  }

  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST + 1];
};

}  // namespace

CURLSH* jarOf(const std::string& host) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<Jar>> jars;
  std::string key = host;
  // The unsigned char parameter matters: tolower is undefined for negative values.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::lock_guard<std::mutex> guard(lock);
  std::unique_ptr<Jar>& jar = jars[key];
  if (!jar) jar = std::make_unique<Jar>();
  return jar->handle();
}

}  // namespace CookieJars
}  // namespace TCP_IP
}  // namespace BBS
