#include "bbs/tcp_ip/ResponseBodyStream.h"

#include <wx/sckstrm.h>
#include <wx/zstream.h>

#include "bbs/tcp_ip/BodyLengthInputStream.h"

namespace BBS {
namespace TCP_IP {

ResponseBodyStream::ResponseBodyStream(std::unique_ptr<wxInputStream> httpBody,
                                       wxSocketBase& socket, const wxString& contentLength,
                                       const wxString& contentEncoding)
    : httpBody(std::move(httpBody)),
      received(std::make_unique<wxSocketInputStream>(socket)),
      framed(std::make_unique<BodyLengthInputStream>(*received, contentLength)) {
  // Only the exact token: any other spelling or coding is stored as received.
  if (contentEncoding == "gzip")
    decoder = std::make_unique<wxZlibInputStream>(*framed, wxZLIB_GZIP);
}

ResponseBodyStream::~ResponseBodyStream() = default;

size_t ResponseBodyStream::OnSysRead(void* buffer, size_t size) {
  if (m_lasterror != wxSTREAM_NO_ERROR) return 0;
  wxInputStream& source = decoder ? static_cast<wxInputStream&>(*decoder) : *framed;
  source.Read(buffer, size);
  const size_t count = source.LastRead();
  switch (source.GetLastError()) {
    case wxSTREAM_NO_ERROR:
      break;
    case wxSTREAM_EOF:
      // The gzip data can end before the body does; the body must still arrive
      // whole, as the response announced it.
      m_lasterror = (!decoder || framed->skipToEnd()) ? wxSTREAM_EOF : wxSTREAM_READ_ERROR;
      break;
    default:
      m_lasterror = wxSTREAM_READ_ERROR;
  }
  if (count == 0 && m_lasterror == wxSTREAM_NO_ERROR) m_lasterror = wxSTREAM_READ_ERROR;
  return count;
}

}  // namespace TCP_IP
}  // namespace BBS
