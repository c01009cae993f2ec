/*
 * Builds the ordered name and value pairs of a post and turns them into the bytes of the request
 * body. A first post goes from firstPostFields straight to encodeForm; a confirmed one passes
 * through confirmedPostFields in between, which merges the first fields with those of the page.
 * encodeForm runs each name and value through encodeValue, which converts characters to CP932
 * under a lock and then escapes the bytes, so the "&" and "=" that encodeForm puts between them
 * stay unescaped.
 */
#include "bbs/post/PostForm.h"

#include <iconv.h>

#include <memory>
#include <mutex>

namespace BBS::Post {

namespace {

// One character in CP932, or empty when CP932 has no form for it.
class Cp932Encoder {
 public:
  Cp932Encoder() : cd(iconv_open("CP932", "WCHAR_T")) {}
  ~Cp932Encoder() {
    if (cd != invalid()) iconv_close(cd);
  }
  Cp932Encoder(const Cp932Encoder&) = delete;
  Cp932Encoder& operator=(const Cp932Encoder&) = delete;

  std::string encode(wchar_t c) {
    if (cd == invalid()) return {};
    // Puts the converter back into its initial state, so that a character that failed earlier
    // leaves nothing behind for this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    wchar_t in[1] = {c};
    char out[8];
    char* inBytes = reinterpret_cast<char*>(in);
    std::size_t inLeft = sizeof in;
    char* outBytes = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &inBytes, &inLeft, &outBytes, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
      return {};
    }
    return std::string(out, outBytes);
  }

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t cd;
};

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '*';
}

void appendPercentEncoded(const std::string& bytes, std::string& out) {
  static const char hex[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    // char may be signed: without the cast a byte from 0x80 up could be negative, and its shifted
    // value would index outside hex.
    const auto c = static_cast<unsigned char>(byte);
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
}

// What the reader typed, and the board and thread the reader writes to: a
// page never changes them.
bool isReaders(const wxString& name) {
  return name == "FROM" || name == "mail" || name == "MESSAGE" || name == "bbs" || name == "key";
}

}  // namespace

FormFields firstPostFields(const PostDraft& draft, std::time_t now) {
  return {{"bbs", draft.boardKey},
          {"key", draft.threadKey},
          {"time", wxString::Format("%lld", static_cast<long long>(now))},
          {"FROM", draft.name},
          {"mail", draft.mail},
          {"MESSAGE", draft.message},
          {"submit", wxString::FromUTF8("書き込む")}};
}

FormFields confirmedPostFields(const FormFields& first, const FormFields& pageHidden,
                               const wxString& pageSubmit) {
  FormFields fields;
  for (const auto& [name, value] : first) {
    // Left out here because the one submit field is appended last, after what the page added.
    if (name == "submit") continue;
    wxString sent = value;
    if (!isReaders(name)) {
      for (const auto& [hiddenName, hiddenValue] : pageHidden) {
        // No break, so when the page repeats a name its last value is sent.
        if (hiddenName == name) sent = hiddenValue;
      }
    }
    fields.emplace_back(name, sent);
  }
  for (const auto& hidden : pageHidden) {
    // Starting as known keeps the page's own submit out of the added fields. Since fields grows
    // inside the loop, a new name the page holds twice is added once, with its first value.
    bool known = hidden.first == "submit";
    for (const auto& field : fields) known = known || field.first == hidden.first;
    if (!known) fields.push_back(hidden);
  }
  fields.emplace_back("submit", pageSubmit.empty() ? wxString::FromUTF8("書き込む") : pageSubmit);
  return fields;
}

std::string encodeValue(const wxString& value) {
  // iconv is not safe for use by two threads at once; posts are rare.
  static std::mutex lock;
  static Cp932Encoder encoder;
  std::string bytes;
  {
    const std::lock_guard<std::mutex> locked(lock);
    const std::wstring text = value.ToStdWstring();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const wchar_t c = text[i];
      if (c == L'\r') {
        // CR LF and a lone CR are one line break each.
        bytes += "\r\n";
        if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        continue;
      }
      if (c == L'\n') {
        bytes += "\r\n";
        continue;
      }
      std::string encoded = c < 0x80 ? std::string(1, static_cast<char>(c)) : encoder.encode(c);
      if (encoded.empty()) {
        // With 128512 this gives "&#128512;", which the escaping below turns into
        // "%26%23128512%3B". If the converter could not be opened, each character from 0x80 up
        // takes this way.
        encoded = "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
      }
      bytes += encoded;
    }
  }
  std::string out;
  appendPercentEncoded(bytes, out);
  return out;
}

std::string encodeForm(const FormFields& fields) {
  std::string form;
  for (const auto& [name, value] : fields) {
    if (!form.empty()) form += '&';
    form += encodeValue(name);
    form += '=';
    form += encodeValue(value);
  }
  return form;
}

}  // namespace BBS::Post
