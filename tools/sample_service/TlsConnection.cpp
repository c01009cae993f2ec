/*
 * Carries one client's bytes over a socket, plain or through OpenSSL, chosen by the first byte the
 * client sends. acceptTlsIfOffered has to come before the first receive, because it looks for that
 * byte at the head of the stream. From then on a null session means plain, and receive, sendAll
 * and closeTls branch on it. OpenSSL's error queue belongs to the thread, so it is emptied after
 * failures to keep old entries out of a later SSL_get_error.
 */
#include "tools/sample_service/TlsConnection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>

#include <stdexcept>

#include "tools/sample_service/SampleCertificates.h"

namespace SampleService {

namespace {

// The first byte of a TLS record that carries a handshake.
constexpr unsigned char handshakeRecord = 0x16;

}  // namespace

TlsServerContext::TlsServerContext(const TlsIdentity& identity)
    : context(SSL_CTX_new(TLS_server_method())) {
  // OpenSSL writes to the socket without MSG_NOSIGNAL; a client that hangs up
  // must not end the process.
  signal(SIGPIPE, SIG_IGN);
  if (context == nullptr) throw std::runtime_error("TLS: no context");
  BIO* certificate = BIO_new_mem_buf(identity.certificatePem.data(),
                                     static_cast<int>(identity.certificatePem.size()));
  BIO* key = BIO_new_mem_buf(identity.privateKeyPem.data(),
                             static_cast<int>(identity.privateKeyPem.size()));
  X509* x509 = certificate ? PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr) : nullptr;
  EVP_PKEY* pkey = key ? PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr) : nullptr;
  const bool ok =
      x509 != nullptr && pkey != nullptr && SSL_CTX_use_certificate(context, x509) == 1 &&
      SSL_CTX_use_PrivateKey(context, pkey) == 1 && SSL_CTX_check_private_key(context) == 1;
  // The context holds its own references to the certificate and key, so these are released on
  // success and failure alike; the free functions accept null.
  X509_free(x509);
  EVP_PKEY_free(pkey);
  BIO_free(certificate);
  BIO_free(key);
  if (!ok) {
    // The destructor does not run when a constructor throws, so the context is freed here.
    SSL_CTX_free(context);
    throw std::runtime_error("TLS: the certificate or key cannot be used");
  }
}

TlsServerContext::~TlsServerContext() { SSL_CTX_free(context); }

TlsConnection::TlsConnection(int socketFd) : fd(socketFd) {}

// Frees the session, if any, but leaves the socket open for its owner.
TlsConnection::~TlsConnection() { SSL_free(session); }

bool TlsConnection::acceptTlsIfOffered(const TlsServerContext& context) {
  unsigned char first = 0;
  // MSG_PEEK leaves the byte queued for SSL_accept or the first plain receive. A closed or failed
  // socket also returns true.
  if (recv(fd, &first, 1, MSG_PEEK) != 1 || first != handshakeRecord) return true;
  session = SSL_new(context.handle());
  if (session == nullptr || SSL_set_fd(session, fd) != 1) return false;
  const bool accepted = SSL_accept(session) == 1;
  // A client that refused the certificate leaves errors behind.
  ERR_clear_error();
  return accepted;
}

ssize_t TlsConnection::receive(char* buffer, std::size_t size) {
  if (session == nullptr) return recv(fd, buffer, size, 0);
  const int count = SSL_read(session, buffer, static_cast<int>(size));
  if (count > 0) return count;
  // SSL_get_error reads the error queue, so it must run before the clearing.
  const int error = SSL_get_error(session, count);
  ERR_clear_error();
  // Only the peer's closing alert counts as the end; a connection dropped without one gives -1.
  return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

bool TlsConnection::sendAll(const std::string& bytes) { return sendAll(bytes.data(), bytes.size()); }

bool TlsConnection::sendAll(const char* data, std::size_t size) {
  size_t left = size;
  while (left > 0) {
    // SSL_write takes an int length, so one call is capped at 1 << 30 bytes and the loop sends the
    // rest.
    const ssize_t sent =
        session == nullptr
            ? send(fd, data, left, MSG_NOSIGNAL)
            : SSL_write(session, data, static_cast<int>(std::min<size_t>(left, 1 << 30)));
    if (sent <= 0) {
      ERR_clear_error();
      return false;
    }
    data += sent;
    left -= static_cast<size_t>(sent);
  }
  return true;
}

void TlsConnection::closeTls() {
  // Called once, this sends the alert without waiting for the peer's.
  if (session != nullptr) SSL_shutdown(session);
  ERR_clear_error();
}

}  // namespace SampleService
