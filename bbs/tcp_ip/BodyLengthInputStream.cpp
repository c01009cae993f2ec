/*
 * Passes reads through to the source while counting the bytes in received, which decides how much
 * the next read may ask for and how an end of the source is judged. A bad length found in the
 * constructor is not reported there but by the first read. Once a read has failed, failed keeps
 * every later one failing.
 */
#include "bbs/tcp_ip/BodyLengthInputStream.h"

#include <algorithm>

namespace BBS {
namespace TCP_IP {

namespace {

// Digits only: a sign, a space or a second value is no length we can trust.
bool parseLength(const wxString& text, std::uint64_t& value) {
  // Nineteen digits give at most 9,999,999,999,999,999,999, which fits in 64 bits, so the sum
  // below cannot overflow.
  if (text.empty() || text.length() > 19) return false;
  value = 0;
  for (const wxUniChar c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c.GetValue() - '0');
  }
  return true;
}

}  // namespace

BodyLengthInputStream::BodyLengthInputStream(wxInputStream& source, const wxString& contentLength,
                                             std::uint64_t maxBytes)
    : wxFilterInputStream(source), maxBytes(maxBytes), lengthKnown(!contentLength.empty()) {
  if (lengthKnown) lengthValid = parseLength(contentLength, declared) && declared <= maxBytes;
}

size_t BodyLengthInputStream::OnSysRead(void* buffer, size_t size) {
  if (failed || !lengthValid) {
    m_lasterror = wxSTREAM_READ_ERROR;
    return 0;
  }
  if (m_lasterror != wxSTREAM_NO_ERROR) return 0;
  if (lengthKnown) {
    // Ends without touching the source, which could block on a connection the server keeps open.
    if (received == declared) {
      m_lasterror = wxSTREAM_EOF;
      return 0;
    }
    // With 1000 declared and 900 received, a read of 4096 asks for 100.
    size = static_cast<size_t>(std::min<std::uint64_t>(size, declared - received));
  } else {
    // One byte past the limit is enough to know the body is over it.
    size = static_cast<size_t>(std::min<std::uint64_t>(size, maxBytes + 1 - received));
  }
  m_parent_i_stream->Read(buffer, size);
  const size_t count = m_parent_i_stream->LastRead();
  received += count;
  switch (m_parent_i_stream->GetLastError()) {
    case wxSTREAM_NO_ERROR:
      break;
    case wxSTREAM_EOF:
      if (lengthKnown && received < declared) {
        // An early end is an error even when this read brought bytes; those are dropped by the
        // return of 0 below.
        m_lasterror = wxSTREAM_READ_ERROR;
      } else if (count == 0) {
        m_lasterror = wxSTREAM_EOF;
      }
      break;
    default:
      m_lasterror = wxSTREAM_READ_ERROR;
  }
  // Nothing read and no error would leave a caller looping, so it counts as a failure.
  if (count == 0 && m_lasterror == wxSTREAM_NO_ERROR) m_lasterror = wxSTREAM_READ_ERROR;
  if (received > maxBytes) m_lasterror = wxSTREAM_READ_ERROR;
  failed = m_lasterror == wxSTREAM_READ_ERROR;
  return failed ? 0 : count;
}

}  // namespace TCP_IP
}  // namespace BBS
