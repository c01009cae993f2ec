/*
 * Answers a post to a sample message board. answerPost decodes the form, looks up the thread's dat
 * and the board's subject list, and returns an error page, a confirmation page that sets a cookie,
 * or a success page. Form values stay in Shift_JIS bytes throughout, while Japanese literals in
 * the code are UTF-8 and are converted as they are put in. It stores nothing itself: a successful
 * post hands back new versions of both documents in the answer.
 */
#include "tools/sample_service/SampleBbsCgi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "tools/sample_service/ShiftJisEncoder.h"

namespace SampleService {

namespace {

constexpr long long japanOffset = 9 * 3600;

// Returns -1 for a character that is no hex digit, which percentDecoded uses as its test.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // "%82%A0" becomes the two bytes 0x82 0xA0. A percent sign without two hex digits after it
      // is kept as it stands, so "100%" comes through unchanged.
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "a=b&c=d" with "+" and "%XX" undone; the values stay as sent (Shift_JIS
// bytes). Names repeat in their order.
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& form) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t start = 0;
  while (start <= form.size()) {
    std::size_t end = form.find('&', start);
    if (end == std::string::npos) end = form.size();
    const std::string pair = form.substr(start, end - start);
    // Empty pieces are skipped and a name without "=" gets an empty value: "a=b&&c" gives a with
    // "b" and c with "". Only the first "=" splits, so "a=b=c" gives the value "b=c".
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      fields.emplace_back(
          percentDecoded(pair.substr(0, equals)),
          equals == std::string::npos ? std::string() : percentDecoded(pair.substr(equals + 1)));
    }
    start = end + 1;
  }
  return fields;
}

// The first field of that name wins; a missing field reads the same as an empty one.
std::string field(const std::vector<std::pair<std::string, std::string>>& fields,
                  const std::string& name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return {};
}

// Board keys are letters, thread keys digits: nothing else names a document.
bool isKey(const std::string& text, bool digits) {
  // Takes 1 to 32 characters. Slashes and dots fail, so a key stays a single segment of the
  // document path built from it.
  return !text.empty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), [&](char c) {
    return digits ? (c >= '0' && c <= '9') : ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  });
}

// Shift_JIS second bytes are 0x40 and above, so these ASCII characters are
// always characters of their own and can be replaced byte by byte.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A name or mail stays on one line of the dat.
std::string oneLine(const std::string& text) {
  // Escaping also breaks up the angle brackets that separate the fields of a dat line, so a name
  // cannot add a field.
  std::string out = escaped(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The service wraps each ">>N" a poster wrote (N a number, a range or a list)
// in its link to the message on its web reader, as today's service does.
std::string withReplyLinks(const std::string& text, const std::string& board,
                           const std::string& key) {
  // The text arrives already escaped, so the marks are searched for in their escaped form.
  static const std::string marks = "&gt;&gt;";
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(marks); at != std::string::npos; at = text.find(marks, at)) {
    std::size_t end = at + marks.size();
    // A dash or comma counts only between digits: ">>1-3,5" is taken whole, ">>1-" gives just 1
    // with the dash left as text, and ">>-1" gives nothing.
    while (end < text.size() &&
           (isAsciiDigit(text[end]) ||
            ((text[end] == '-' || text[end] == ',') && end + 1 < text.size() &&
             isAsciiDigit(text[end + 1]) && end > at + marks.size()))) {
      ++end;
    }
    // Marks without a number stay as text. The search moves past them, while copied stays put so
    // that they are written out later.
    if (end == at + marks.size()) {
      at = end;
      continue;
    }
    const std::string numbers = text.substr(at + marks.size(), end - at - marks.size());
    out += text.substr(copied, at - copied);
    out += "<a href=\"../test/read.cgi/" + board + "/" + key + "/" + numbers +
           "\" target=\"_blank\">&gt;&gt;" + numbers + "</a>";
    // Everything before copied is already in out, so the next search starts after the number just
    // linked.
    copied = at = end;
  }
  return out + text.substr(copied);
}

// The message's line breaks (CR LF, LF or CR) as the dat writes them, its
// reply anchors linked.
std::string datBody(const std::string& message, const std::string& board, const std::string& key) {
  // Escaping comes before the links and line breaks are added; done afterwards it would turn their
  // tags into visible text.
  const std::string text = withReplyLinks(escaped(message), board, key);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR LF is stepped over as a pair, so it gives one break and not two.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += " <br> ";
    } else {
      out += text[i];
    }
  }
  return out;
}

// Counts the breaks as datBody does, plus one: an empty message has 1 line, "a\r\nb" has 2, and
// "a\n" has 2 as well.
std::size_t lineCount(const std::string& message) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
    if (message[i] == '\r' || message[i] == '\n') ++lines;
  }
  return lines;
}

// Whether one of the "Cookie" header's pairs is cookie.
bool hasCookie(const std::string& header, const std::string& cookie) {
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find(';', start);
    if (end == std::string::npos) end = header.size();
    const std::size_t first = header.find_first_not_of(' ', start);
    // The whole pair must match: looking for "b=2" in "a=1; b=2" succeeds after the space is
    // skipped, but "b=22" does not match. The test against end also covers a header that ends in
    // spaces, where first is npos.
    if (first < end && header.compare(first, end - first, cookie) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Empty text is blank too. Only ASCII white space counts, so a full-width space makes the text
// non-blank.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// "2024/05/01(水) 12:00:00.00 ID:xxxxxxxx" in Japan's time; the ID is the
// same for one writer on one board and day, as the service's is.
std::string dateAndId(long long now, const std::string& board, const std::string& cookie) {
  static const char* const days[] = {"日", "月", "火", "水", "木", "金", "土"};
  // Shifting the time first and then using gmtime_r gives Japan's clock whatever the machine's
  // time zone: now = 0 prints 1970/01/01(木) 09:00:00.00. The day number in the ID therefore
  // changes at midnight in Japan.
  const std::time_t local = static_cast<std::time_t>(now + japanOffset);
  std::tm parts{};
  gmtime_r(&local, &parts);
  char date[64];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d(%s) %02d:%02d:%02d.00", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, days[parts.tm_wday], parts.tm_hour, parts.tm_min,
                parts.tm_sec);
  std::uint32_t hash = 2166136261u;
  for (const char c : board + cookie + std::to_string(local / 86400)) {
    // The cast keeps bytes of 0x80 and above from being sign-extended where char is signed.
    // Unsigned overflow wraps, so equal input gives an equal ID.
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  for (int i = 0; i < 8; ++i) {
    id += letters[hash % 62];
    // A 32-bit value has at most six digits in base 62, so dividing alone would leave the last of
    // the eight characters always A; the added term keeps them varied.
    hash = hash / 62 + 2654435761u * static_cast<std::uint32_t>(i + 1);
  }
  return toShiftJis(date) + " ID:" + id;
}

std::string pageHead(const char* kind, const char* title) {
  // The kind in the marker tells the pages apart: "error", "true" or "cookie". Only the title
  // needs converting, as the rest is ASCII and the same in both encodings.
  return "<html>\n<!-- 2ch_X:" + std::string(kind) +
         " -->\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=Shift_JIS\">\n<title>" +
         toShiftJis(title) + "</title>\n</head>\n";
}

std::string errorPage(const char* reason) {
  return pageHead("error", "ＥＲＲＯＲ！") + "<body>\n<b>" +
         toShiftJis(std::string("ＥＲＲＯＲ：") + reason) + "</b>\n<br><br>\n" +
         toShiftJis("ブラウザの戻るボタンで戻ってください。") + "\n</body>\n</html>\n";
}

std::string successPage() {
  return pageHead("true", "書きこみました。") + "<body>\n" +
         toShiftJis("書きこみが終わりました。<br><br>画面を切り替えるまでしばらくお待ち下さい。") +
         "\n</body>\n</html>\n";
}

// Every field sent comes back as a hidden field, with one the service adds,
// and the button that confirms.
std::string confirmationPage(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string page =
      pageHead("cookie", "■ 書き込み確認 ■") + "<body>\n<font size=+1 color=#FF0000><b>" +
      toShiftJis("書きこみ＆クッキー確認") + "</b></font>\n<br><br>\n" +
      toShiftJis(
          "投稿確認<br>・投稿者は、投稿に関して発生する責任が全て投稿者に帰すことを承諾します。<br>"
          "・この掲示板は試験のためのサンプルです。書き込みは次の起動で消えます。") +
      "\n<br><br>\n<form method=POST action=\"../test/bbs.cgi\">\n";
  for (const auto& [name, value] : fields) {
    // The page has a submit button of its own, so the one sent is not repeated.
    if (name == "submit") continue;
    // Values are escaped but not converted, being Shift_JIS already. Sending this form repeats the
    // post, now with the cookie, so answerPost can accept it.
    page += "<input type=hidden name=\"" + escaped(name) + "\" value=\"" + escaped(value) + "\">\n";
  }
  // answerPost does not look at this field; the cookie alone decides whether a post is confirmed.
  page += "<input type=hidden name=\"yuki\" value=\"akari\">\n";
  page += "<input type=submit value=\"" + toShiftJis("上記全てを承諾して書き込む") +
          "\" name=\"submit\">\n</form>\n</body>\n</html>\n";
  return page;
}

}  // namespace

BbsCgiAnswer answerPost(
    const std::string& form, const std::string& cookieHeader, const std::string& cookie,
    const std::function<std::shared_ptr<const SampleDocument>(const std::string&)>& documentAt,
    long long now) {
  const auto fields = parseForm(form);
  const std::string board = field(fields, "bbs");
  const std::string key = field(fields, "key");
  const std::string message = field(fields, "MESSAGE");
  BbsCgiAnswer answer;
  const std::string datPath = "/" + board + "/dat/" + key + ".dat";
  const std::string subjectPath = "/" + board + "/subject.txt";
  // The keys are checked before the path is looked up, and the subject list is fetched only when
  // the thread exists.
  const auto dat = isKey(board, false) && isKey(key, true) ? documentAt(datPath) : nullptr;
  const auto subject = dat ? documentAt(subjectPath) : nullptr;
  if (!dat || !subject) {
    answer.page = errorPage("該当する板かスレッドがありません。");
  } else if (blank(message)) {
    answer.page = errorPage("本文がありません！");
  } else if (message.size() > maxMessageBytes) {
    answer.page = errorPage("本文が長すぎます！");
  } else if (lineCount(message) > maxMessageLines) {
    answer.page = errorPage("改行が多すぎます！");
  } else if (!hasCookie(cookieHeader, cookie)) {
    // Nothing is changed at this point; the writer has to post again with the cookie set here.
    answer.page = confirmationPage(fields);
    answer.setCookie = cookie + "; path=/";
  } else {
    std::string name = oneLine(field(fields, "FROM"));
    if (blank(name)) name = toShiftJis("名無しさん");
    // One message is one line: name, mail, date with ID, body, and an empty last field. Breaks
    // within the message are already tags, so the only newline is the one at the end.
    const std::string line = name + "<>" + oneLine(field(fields, "mail")) + "<>" +
                             dateAndId(now, board, cookieHeader) + "<> " + datBody(message, board, key) +
                             " <>\n";
    // The new version is a separate object, so whoever still holds the old dat goes on reading it
    // unchanged.
    const auto grown = std::make_shared<const SampleDocument>(withLineAppended(*dat, line, now));
    // Each message ends in one newline, so the newlines give the thread's new message count: a dat
    // of 2 lines now gives 3.
    const auto count =
        static_cast<std::size_t>(std::count(grown->body.begin(), grown->body.end(), '\n'));
    answer.changed.emplace_back(datPath, grown);
    // The subject list goes back together with the dat, so that its count for the thread agrees
    // with the messages there.
    answer.changed.emplace_back(subjectPath, std::make_shared<const SampleDocument>(
                                                 withThreadCount(*subject, key, count, now)));
    answer.page = successPage();
  }
  return answer;
}

}  // namespace SampleService
