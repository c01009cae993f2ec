#pragma once
// A gzip body decoded with zlib: every member of it, since members written
// one after another are one valid gzip file that is stored whole. It ends
// with wxSTREAM_EOF only when the source ended right after a complete
// member; bad data, a cut-off member and any byte after the last member that
// does not start another one end it with wxSTREAM_READ_ERROR.
//
// The toolkit's zlib stream stops at the end of the first member and hands
// back whatever follows, so it cannot tell a second member from trailing
// garbage.

#include <wx/stream.h>

#include <memory>
#include <vector>

struct z_stream_s;

namespace BBS {
namespace TCP_IP {

class GzipMembersInputStream : public wxFilterInputStream {
 public:
  // Reads from source (not owned).
  explicit GzipMembersInputStream(wxInputStream& source);
  ~GzipMembersInputStream() override;

 protected:
  size_t OnSysRead(void* buffer, size_t size) override;

 private:
  // Takes the next bytes from the source into the decoder; sets the end or
  // the error when there are none.
  bool refill();

  std::unique_ptr<z_stream_s> inflater;
  std::vector<unsigned char> input;
  bool betweenMembers = false;  // a member ended and no other has begun yet
};

}  // namespace TCP_IP
}  // namespace BBS
