#include "bbs/tcp_ip/transfer/ResponseHeadParser.h"

#include <wx/strconv.h>

#include <string>

namespace BBS {
namespace TCP_IP {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// "HTTP/1.x", a space, exactly three digits, then a space and the reason or
// nothing.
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

ResponseHeadParser::Verdict ResponseHeadParser::feed(const char* data, std::size_t size) {
  if (broken || complete) {
    broken = true;
    return Verdict::broken;
  }
  bytes += size;
  const std::string received(data, size);
  // Ended by CR LF, with no other CR or LF in it.
  if (bytes > maxHeadBytes || size < 2 || received.compare(size - 2, 2, "\r\n") != 0 ||
      received.find_first_of("\r\n") != size - 2) {
    broken = true;
    return Verdict::broken;
  }
  const std::string line = received.substr(0, size - 2);
  if (status < 0) {
    status = statusOf(line);
    if (status < 0) {
      broken = true;
      return Verdict::broken;
    }
  } else if (line.empty()) {
    parsed.status = status;
    complete = true;
    return Verdict::complete;
  } else if (isBlank(line[0])) {
    parsed.continueLast(text(line, 0, line.size()));
  } else {
    const std::size_t colon = line.find(':');
    // A line without a name and a colon carries no header.
    if (colon != std::string::npos && colon > 0) {
      parsed.add(text(line, 0, colon), text(line, colon + 1, line.size()));
    }
  }
  return Verdict::more;
}

void ResponseHeadParser::restart() { *this = ResponseHeadParser(); }

}  // namespace TCP_IP
}  // namespace BBS
