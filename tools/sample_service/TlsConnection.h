#pragma once
// One connection of the sample service, plain or TLS: a socket (not owned)
// and, once a client has opened with a TLS handshake, the TLS session on it.

#include <cstddef>
#include <memory>
#include <string>

#include <sys/types.h>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace SampleService {

struct TlsIdentity;

// The server side of TLS under one certificate.
class TlsServerContext {
 public:
  // Throws std::runtime_error when the certificate or key cannot be used.
  explicit TlsServerContext(const TlsIdentity& identity);
  ~TlsServerContext();
  TlsServerContext(const TlsServerContext&) = delete;
  TlsServerContext& operator=(const TlsServerContext&) = delete;
  SSL_CTX* handle() const { return context; }

 private:
  SSL_CTX* context = nullptr;
};

class TlsConnection {
 public:
  explicit TlsConnection(int socketFd);
  ~TlsConnection();
  TlsConnection(const TlsConnection&) = delete;
  TlsConnection& operator=(const TlsConnection&) = delete;

  // When the client's first byte opens a TLS handshake, completes it under
  // context; false when the handshake fails. A plain client is left plain.
  bool acceptTlsIfOffered(const TlsServerContext& context);
  // Like recv(2): the count, 0 at the end, negative on an error.
  ssize_t receive(char* buffer, std::size_t size);
  bool sendAll(const std::string& bytes);
  bool sendAll(const char* data, std::size_t size);
  // Ends the TLS session, if any, with its closing alert.
  void closeTls();
  // Whether the client opened with TLS.
  bool overTls() const { return session != nullptr; }

 private:
  int fd;
  SSL* session = nullptr;
};

}  // namespace SampleService
