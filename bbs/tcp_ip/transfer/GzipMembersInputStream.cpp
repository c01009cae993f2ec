#include "bbs/tcp_ip/transfer/GzipMembersInputStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace BBS {
namespace TCP_IP {

namespace {

constexpr size_t inputBytes = 64 * 1024;
// A window of 15 bits plus 16: the gzip wrapper only, not zlib or raw data.
constexpr int gzipWindowBits = 15 + 16;

}  // namespace

GzipMembersInputStream::GzipMembersInputStream(wxInputStream& source)
    : wxFilterInputStream(source), inflater(std::make_unique<z_stream>()), input(inputBytes) {
  if (inflateInit2(inflater.get(), gzipWindowBits) != Z_OK) {
    // Only when zlib has no memory; the stream then reads as failed.
    inflater.reset();
    m_lasterror = wxSTREAM_READ_ERROR;
  }
}

GzipMembersInputStream::~GzipMembersInputStream() {
  if (inflater) inflateEnd(inflater.get());
}

bool GzipMembersInputStream::refill() {
  m_parent_i_stream->Read(input.data(), input.size());
  const size_t count = m_parent_i_stream->LastRead();
  if (count == 0) {
    // The body may end only where a member ended.
    const bool cleanEnd = betweenMembers && m_parent_i_stream->GetLastError() == wxSTREAM_EOF;
    m_lasterror = cleanEnd ? wxSTREAM_EOF : wxSTREAM_READ_ERROR;
    return false;
  }
  inflater->next_in = input.data();
  inflater->avail_in = static_cast<uInt>(count);
  return true;
}

size_t GzipMembersInputStream::OnSysRead(void* buffer, size_t size) {
  if (m_lasterror != wxSTREAM_NO_ERROR || !inflater) return 0;
  size = std::min<size_t>(size, std::numeric_limits<uInt>::max());
  inflater->next_out = static_cast<Bytef*>(buffer);
  inflater->avail_out = static_cast<uInt>(size);
  // Returns as soon as something was decoded: the caller asks again.
  while (inflater->avail_out == size) {
    if (inflater->avail_in == 0 && !refill()) break;
    if (betweenMembers) {
      // More bytes after a member: they must be the next member's header.
      inflateReset(inflater.get());
      betweenMembers = false;
    }
    const int result = inflate(inflater.get(), Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      betweenMembers = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      m_lasterror = wxSTREAM_READ_ERROR;
      break;
    }
  }
  return size - inflater->avail_out;
}

}  // namespace TCP_IP
}  // namespace BBS
