#include "bbs/tcp_ip/ResponseHeadReader.h"

#include <wx/strconv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bbs/tcp_ip/TcpConnection.h"

namespace BBS {
namespace TCP_IP {

namespace {

constexpr std::size_t readBytes = 16 * 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// "HTTP/1.x", a space, exactly three digits, then a space and the reason or
// nothing. Anything looser lets a broken or hostile status pass for another
// one ("0200", or a number that wraps round to 200).
int statusOf(const std::string& line) {
  if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || !isDigit(line[7]) ||
      line[8] != ' ' || !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]) ||
      (line.size() > 12 && line[12] != ' ')) {
    return -1;
  }
  return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

// Header bytes outside ASCII have no agreed encoding; Latin-1 keeps each one.
wxString text(const std::string& bytes, std::size_t from, std::size_t to) {
  while (from < to && isBlank(bytes[from])) ++from;
  while (to > from && isBlank(bytes[to - 1])) --to;
  return wxString(bytes.data() + from, wxConvISO8859_1, to - from);
}

}  // namespace

ResponseHeadReader::ResponseHeadReader(TcpConnection& connection, const DownloadDeadline& deadline)
    : connection(connection), deadline(deadline) {}

ResponseHead ResponseHeadReader::read() {
  afterHead.clear();
  ResponseHead head;
  std::string received;
  std::vector<char> buffer(readBytes);
  std::size_t lineStart = 0;
  bool statusRead = false;
  int status = 0;
  for (;;) {
    for (std::size_t end; (end = received.find("\r\n", lineStart)) != std::string::npos;) {
      const std::string line = received.substr(lineStart, end - lineStart);
      lineStart = end + 2;
      // A lone CR or LF would end the line for some readers and not others.
      if (line.find_first_of("\r\n") != std::string::npos) return ResponseHead();
      if (!statusRead) {
        status = statusOf(line);
        if (status < 0) return ResponseHead();
        statusRead = true;
      } else if (line.empty()) {
        afterHead = received.substr(lineStart);
        head.status = status;
        return head;
      } else if (isBlank(line[0])) {
        head.continueLast(text(line, 0, line.size()));
      } else {
        const std::size_t colon = line.find(':');
        // A line without a name and a colon carries no header.
        if (colon != std::string::npos && colon > 0) {
          head.add(text(line, 0, colon), text(line, colon + 1, line.size()));
        }
      }
    }
    if (received.size() >= maxHeadBytes) return ResponseHead();
    wxStreamError state;
    const std::size_t count = connection.readSome(
        buffer.data(), std::min(buffer.size(), maxHeadBytes - received.size()), deadline, state);
    // Closed, reset, timed out or past the deadline before the head ended.
    if (count == 0) return ResponseHead();
    received.append(buffer.data(), count);
  }
}

}  // namespace TCP_IP
}  // namespace BBS
