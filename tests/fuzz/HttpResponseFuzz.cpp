// Any bytes as the server's whole answer to a download: the connection must
// neither crash nor read or write out of bounds, must give a status of at most
// three digits, and must store a dat file exactly when it gives 200.
//
// A server thread on loopback, started once in LLVMFuzzerInitialize so that
// every input runs in the same process the fuzzer watches, answers each
// request with the current input and closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "bbs/tcp_ip/Connect2ch.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::mutex answerLock;
std::string answer;  // guarded by answerLock
unsigned short serverPort = 0;

void serve(int listener) {
  for (;;) {
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // The request ends with an empty line; what it says does not matter.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
      if (count <= 0) break;
      request.append(buffer, static_cast<size_t>(count));
    }
    std::string reply;
    {
      std::lock_guard<std::mutex> guard(answerLock);
      reply = answer;
    }
    for (size_t sent = 0; sent < reply.size();) {
      const ssize_t count =
          send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (count <= 0) break;
      sent += static_cast<size_t>(count);
    }
    close(connection);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::abort();
  }
  serverPort = ntohs(address.sin_port);
  setenv("KESTRUNE_HTTP_PORT", std::to_string(serverPort).c_str(), 1);
  std::thread(serve, listener).detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  {
    std::lock_guard<std::mutex> guard(answerLock);
    answer.assign(reinterpret_cast<const char*>(data), size);
  }
  const char* const stored = "Log/2ch.net/news/1234/1234567890.dat";
  std::filesystem::remove(stored);
  // The server always closes, so no wait should come near these.
  BBS::TCP_IP::TransferPolicy policy;
  policy.timeout = std::chrono::seconds(2);
  policy.deadline = std::chrono::seconds(5);
  const int status =
      BBS::TCP_IP::Connect2ch({"127.0.0.1", "news", "1234567890"}, BBS::LogFolder(), policy)
          .downloadThread()
          .status;
  if (status < 0 || status > 999) std::abort();
  if ((status == 200) != std::filesystem::exists(stored)) std::abort();
  return 0;
}
