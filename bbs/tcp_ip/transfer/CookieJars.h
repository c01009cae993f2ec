#pragma once
// The cookies that services set when the program posts to them, one jar per
// host name: a cookie is sent back to the host that set it and to no other,
// not even one in the same domain. Held by the library's cookie engine in
// memory for the life of the process and never written to disk.

#include <curl/curl.h>

#include <string>

namespace BBS {
namespace TCP_IP {
namespace CookieJars {

// The jar of host (letter case aside), made on first use; null only when the
// library has no memory for it. Safe to call from any thread.
CURLSH* jarOf(const std::string& host);

}  // namespace CookieJars
}  // namespace TCP_IP
}  // namespace BBS
