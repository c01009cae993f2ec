/*
 * Folds text one character at a time: plain characters map to one folded character, and voiced
 * kana split into a base and a mark. Both fold() overloads run the same loop and differ only in
 * whether it records origins. Hiragana and katakana stay distinct, as no step turns one into the
 * other.
 */
#include "bbs/text/TextFold.h"

#include <array>

namespace BBS {

namespace {

// Half-width katakana U+FF66..U+FF9D as their full-width forms.
constexpr std::array<wchar_t, 0xFF9D - 0xFF66 + 1> halfWidthKatakana = {
    L'ヲ', L'ァ', L'ィ', L'ゥ', L'ェ', L'ォ', L'ャ', L'ュ', L'ョ', L'ッ', L'ー', L'ア', L'イ', L'ウ',
    L'エ', L'オ', L'カ', L'キ', L'ク', L'ケ', L'コ', L'サ', L'シ', L'ス', L'セ', L'ソ', L'タ', L'チ',
    L'ツ', L'テ', L'ト', L'ナ', L'ニ', L'ヌ', L'ネ', L'ノ', L'ハ', L'ヒ', L'フ', L'ヘ', L'ホ', L'マ',
    L'ミ', L'ム', L'メ', L'モ', L'ヤ', L'ユ', L'ヨ', L'ラ', L'リ', L'ル', L'レ', L'ロ', L'ワ', L'ン'};

constexpr wchar_t voicedMark = L'\u309B';      // ゛
constexpr wchar_t semiVoicedMark = L'\u309C';  // ゜

// Voiced full-width kana as their plain kana and mark, so that "ガ" and
// "ｶﾞ" fold alike: the voiced form sits one code point after its plain kana,
// the semi-voiced one two.
struct Voiced {
  // A base of 0 means the kana has no voiced form to split; foldOne then handles it.
  wchar_t base = 0;
  wchar_t mark = 0;
};
constexpr wchar_t kanaFirst = 0x3041;
constexpr wchar_t kanaLast = 0x30FA;

// Built on the first call and shared from then on; the index is the code point less kanaFirst.
const std::array<Voiced, kanaLast - kanaFirst + 1>& voicedKana() {
  static const auto table = [] {
    std::array<Voiced, kanaLast - kanaFirst + 1> voiced{};
    const std::wstring_view voicing = L"かきくけこさしすせそたちつてとはひふへほ";
    const std::wstring_view semiVoicing = L"はひふへほ";
    // Katakana lie 0x60 after the matching hiragana, so か (U+304B) also yields カ (U+30AB), and one
    // list serves both.
    for (const wchar_t katakanaOffset : {0, 0x60}) {
      for (const wchar_t plain : voicing) {
        const wchar_t base = plain + katakanaOffset;
        voiced[base + 1 - kanaFirst] = {base, voicedMark};
      }
      for (const wchar_t plain : semiVoicing) {
        const wchar_t base = plain + katakanaOffset;
        voiced[base + 2 - kanaFirst] = {base, semiVoicedMark};
      }
    }
    // ヴ (U+30F4) does not directly follow ウ (U+30A6), so the offset rule above cannot produce it.
    voiced[L'ヴ' - kanaFirst] = {L'ウ', voicedMark};
    return voiced;
  }();
  return table;
}

wchar_t foldOne(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return c - L'A' + L'a';
  if (c >= L'\uFF01' && c <= L'\uFF5E') {
    // Full-width ASCII.
    const wchar_t ascii = c - 0xFEE0;
    return ascii >= L'A' && ascii <= L'Z' ? ascii - L'A' + L'a' : ascii;
  }
  if (c == L'\u3000') return L' ';
  // For example, ｶ (U+FF76) gives index 16, which holds カ.
  if (c >= 0xFF66 && c <= 0xFF9D) return halfWidthKatakana[c - 0xFF66];
  // The mark must be the one voicedKana() uses, or ｶﾞ and ガ would fold differently.
  if (c == L'\uFF9E') return voicedMark;
  if (c == L'\uFF9F') return semiVoicedMark;
  if (c == L'\uFF61') return L'。';
  if (c == L'\uFF62') return L'「';
  if (c == L'\uFF63') return L'」';
  if (c == L'\uFF64') return L'、';
  if (c == L'\uFF65') return L'・';
  return c;
}

// Calls origin once for each character appended, with the index of its source, so the recorded
// origins stay in step with the folded text.
template <typename Origin>
std::wstring foldWith(std::wstring_view text, Origin origin) {
  std::wstring folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    const Voiced voiced = c >= kanaFirst && c <= kanaLast ? voicedKana()[c - kanaFirst] : Voiced();
    if (voiced.base != 0) {
      folded += voiced.base;
      folded += voiced.mark;
      origin(i);
      origin(i);
    } else {
      folded += foldOne(c);
      origin(i);
    }
  }
  return folded;
}

}  // namespace

std::wstring TextFold::fold(std::wstring_view text) {
  return foldWith(text, [](std::size_t) {});
}

// "ガA" folds to カ, ゛, a with origins 0, 0, 1, 2; the closing entry gives a match that reaches the
// end an original end position.
std::wstring TextFold::fold(std::wstring_view text, std::vector<std::size_t>& origins) {
  origins.clear();
  origins.reserve(text.size() + 1);
  std::wstring folded = foldWith(text, [&origins](std::size_t i) { origins.push_back(i); });
  origins.push_back(text.size());
  return folded;
}

// An empty what is found in every text.
bool TextFold::contains(std::wstring_view text, std::wstring_view what) {
  return fold(text).find(fold(what)) != std::wstring::npos;
}

}  // namespace BBS
