#include "bbs/coe/Translator.h"

#include <wx/filename.h>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "bbs/text/MarkupSearch.h"
#include "bbs/coe/ReplyAnchorRemover.h"
#include "bbs/text/ShiftJisBlockReader.h"

namespace BBS::Coe {

namespace {

using namespace std::string_view_literals;

constexpr auto none = std::wstring_view::npos;
constexpr std::wstring_view separator = L"<>";

const wchar_t* const pageHead =
    L"<html> \n<head> \n"
    L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"> \n<title>";
const wchar_t* const headEnd = L"</title> \n</head>  \n<body>   \n";
const wchar_t* const pageTail = L"</body> \n</html> \n";

std::wstring_view view(const wxString& text) {
  return std::wstring_view(text.wx_str(), text.length());
}

void append(wxString& out, std::wstring_view text) { out.append(text.data(), text.size()); }

std::wstring widen(const char* ascii) {
  return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The text without any occurrence of what; text itself when there is none,
// otherwise a view of scratch.
std::wstring_view removeAll(std::wstring_view text, std::wstring_view what, wxString& scratch) {
  std::size_t found = findMarkup(text, what);
  if (found == none) return text;
  scratch.clear();
  scratch.reserve(text.size());
  std::size_t copied = 0;
  for (; found != none; found = findMarkup(text, what, copied)) {
    append(scratch, text.substr(copied, found - copied));
    copied = found + what.size();
  }
  append(scratch, text.substr(copied));
  return view(scratch);
}

// Characters an address may hold after its "://": printable ASCII except the
// ones that end it in HTML text and attributes.
bool isAddressCharacter(wchar_t c) {
  return c > L' ' && c <= L'~' && c != L'<' && c != L'>' && c != L'"';
}

bool endsWith(std::wstring_view text, std::size_t end, std::wstring_view what) {
  return end >= what.size() && text.substr(end - what.size(), what.size()) == what;
}

// Where the address whose "://" is at position at starts, and whether its
// scheme was written without the leading "h"; false when it has no scheme.
bool findAddressStart(std::wstring_view text, std::size_t at, std::size_t& start, bool& lacksH) {
  static constexpr std::array<std::pair<std::wstring_view, bool>, 4> schemes{
      {{L"https", false}, {L"ttps", true}, {L"http", false}, {L"ttp", true}}};
  for (const auto& [scheme, withoutH] : schemes) {
    if (endsWith(text, at, scheme)) {
      start = at - scheme.size();
      lacksH = withoutH;
      return true;
    }
  }
  return false;
}

bool contains(std::wstring_view text, std::wstring_view what) { return text.find(what) != none; }

UrlClass classify(std::wstring_view url) {
  static const std::wstring threadMarker =
      L"." + widen(Settings::serviceDomain) + L"/test/read.cgi/";
  static const std::vector<std::wstring> videoMarkers = [] {
    std::vector<std::wstring> markers;
    for (const char* marker : Settings::videoMarkers) markers.push_back(widen(marker));
    return markers;
  }();
  static constexpr std::array<std::wstring_view, 5> imageMarkers{L".jpg", L".png", L".gif", L".tif",
                                                                 L".tiff"};
  if (contains(url, threadMarker)) return UrlClass::threadLink;
  for (const auto& marker : videoMarkers) {
    if (contains(url, marker)) return UrlClass::video;
  }
  for (const auto& marker : imageMarkers) {
    if (contains(url, marker)) return UrlClass::image;
  }
  return UrlClass::other;
}

std::wstring_view fontOpening(UrlClass urlClass) {
  switch (urlClass) {
    case UrlClass::threadLink:
      return L"<font color=\"#663333\">";
    case UrlClass::image:
      return L"<font color=\"#CC6600\">";
    case UrlClass::video:
      return L"<font color=\"#FF3300\">";
    case UrlClass::other:
      break;
  }
  return {};
}

// Each address is linked once, where it stands, scanning left to right, so
// text already inside a link made here is never looked at again.
void appendLinked(std::wstring_view text, wxString& out) {
  std::size_t copied = 0;
  std::size_t at = findMarkup(text, L"://");
  while (at != none) {
    std::size_t start = 0;
    bool lacksH = false;
    // The scheme is checked before the address is measured, so a "://" with
    // none costs nothing and each character is scanned once.
    if (!findAddressStart(text, at, start, lacksH) || start < copied) {
      at = findMarkup(text, L"://", at + 3);
      continue;
    }
    std::size_t end = at + 3;
    while (end < text.size() && isAddressCharacter(text[end])) ++end;
    // A scheme with nothing after it names no place to go, so it stays text
    // rather than becoming a link that leads nowhere.
    if (end == at + 3) {
      at = findMarkup(text, L"://", at + 3);
      continue;
    }
    const std::wstring_view url = text.substr(start, end - start);
    const UrlClass urlClass = classify(url);
    append(out, text.substr(copied, start - copied));
    append(out, lacksH ? L"<a href=\"h"sv : L"<a href=\""sv);
    append(out, url);
    append(out, L"\">"sv);
    append(out, fontOpening(urlClass));
    append(out, url);
    if (urlClass != UrlClass::other) append(out, L"</font>"sv);
    append(out, L"</a>"sv);
    copied = end;
    at = findMarkup(text, L"://", end);
  }
  append(out, text.substr(copied));
}

// Everything one translate call reuses from line to line.
struct LineRenderer {
  ReplyAnchorRemover anchors;
  wxString withoutBoldEnd, withoutBold, withoutAnchors, mail;
  std::vector<std::size_t> separators;

  // Appends the rendered message; a line with fewer than three separators
  // has no date and body to show and is left out.
  void render(std::wstring_view line, wxString& page) {
    line = removeAll(line, L"</b>", withoutBoldEnd);
    line = removeAll(line, L"<b>", withoutBold);
    line = anchors.remove(line, withoutAnchors);

    separators.clear();
    for (std::size_t at = findMarkup(line, separator); at != none;
         at = findMarkup(line, separator, at + separator.size())) {
      separators.push_back(at);
    }
    if (separators.size() < 3) return;

    // The fields are linked one by one: the text put between them holds no
    // address and ends any address before it, except the "]" after the mail
    // field, which an address there takes in as it would in the whole line.
    append(page, L"<b><font color=\"#006600\">"sv);
    std::size_t fieldStart = 0;
    for (std::size_t i = 0; i < separators.size(); ++i) {
      const std::wstring_view field = line.substr(fieldStart, separators[i] - fieldStart);
      if (i == 1) {
        mail.clear();
        append(mail, field);
        append(mail, L"]"sv);
        appendLinked(view(mail), page);
      } else {
        appendLinked(field, page);
      }
      if (i == 0) {
        append(page, L"</font></b> ["sv);
      } else {
        if (i == 2) append(page, L"<br>"sv);
        if (i == separators.size() - 1) append(page, L"<br><br>"sv);
        append(page, L" "sv);
      }
      fieldStart = separators[i] + separator.size();
    }
    appendLinked(line.substr(fieldStart), page);
  }
};

}  // namespace

Translator::Translator() = default;

Translator::~Translator() = default;

const wxString& Translator::translate(const wxString& datPath, wxString& page) {
  title.clear();
  page.clear();
  page.append(pageHead);
  ShiftJisBlockReader reader(datPath);
  // Room for the usual page, a quarter larger than the file, so that it is
  // seldom copied while it grows; no more than a download can bring, since
  // the size is only a hint.
  if (const wxULongLong size = wxFileName::GetSize(datPath); size != wxInvalidSize) {
    const auto bytes = std::min<std::size_t>(size.GetValue(), Settings::maxDatBytes);
    page.reserve(bytes + bytes / 4 + 1024);
  }
  LineRenderer renderer;
  std::vector<wxString> lines;
  bool first = true;
  while (reader.next(lines)) {
    for (const auto& text : lines) {
      const std::wstring_view line = view(text);
      if (first) {
        first = false;
        const std::size_t last = line.rfind(separator);
        if (last != none) append(title, line.substr(last + separator.size()));
        page.append(title);
        page.append(headEnd);
      }
      renderer.render(line, page);
    }
  }
  if (reader.failed()) {
    // What was read before the failure is no thread: show none.
    title.clear();
    page = pageHead;
  }
  page.append(pageTail);
  return title;
}

void Translator::linkUrls(const wxString& text, wxString& out) { appendLinked(view(text), out); }

UrlClass Translator::classifyUrl(const wxString& url) { return classify(view(url)); }

}  // namespace BBS::Coe
