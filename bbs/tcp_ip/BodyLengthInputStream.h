#pragma once
// A response body as the response frames it. A socket stream reports a
// connection that the server closes early as a normal end, so this stream
// counts the bytes against "Content-Length" itself: it ends after exactly that
// many, and reports a read error when the connection ends before them, when
// the socket fails, or when the header is not a number. Without the header the
// body runs to the orderly end of the connection.
//
// Whatever the body is made of, more bytes than the download's size limit are
// a read error, and so is a "Content-Length" above it: a body of many empty
// gzip members decodes to nothing but must not be read without end.

#include <wx/stream.h>

#include <cstdint>

namespace BBS {
namespace TCP_IP {

class BodyLengthInputStream : public wxFilterInputStream {
 public:
  // Reads from source (not owned); contentLength is the header's value,
  // empty when the response has none; maxBytes is the size limit.
  BodyLengthInputStream(wxInputStream& source, const wxString& contentLength,
                        std::uint64_t maxBytes);

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  std::uint64_t maxBytes;
  bool lengthKnown = false;
  bool lengthValid = true;
  bool failed = false;
  std::uint64_t declared = 0;
  std::uint64_t received = 0;
};

}  // namespace TCP_IP
}  // namespace BBS
