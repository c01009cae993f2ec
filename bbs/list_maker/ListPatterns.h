#pragma once
// The patterns that pick the parts out of a line of "subject.txt" or of the
// board-list page. Each gives the whole match of its POSIX extended pattern
// (the leftmost, and of those the longest) on a line of Unicode characters,
// as the decoder makes them, or nothing when the pattern does not match. They are written out by
// hand rather than run through a regular-expression engine: each costs one pass over the line,
// which keeps a list of ten thousand threads quick to read, and the tests hold every one to the
// toolkit's regular expression on the same lines.

#include <optional>
#include <string_view>

namespace BBS::ListMaker::ListPatterns {

using Match = std::optional<std::wstring_view>;

// "<>.*\(": from the first "<>" of the line to the last "(" after it.
Match title(std::wstring_view line);
// "\([0-9]+\)", taking the last match of the line rather than the first: the
// count follows the title, which may hold such a group itself ("Part (2)").
Match lastCount(std::wstring_view line);
// "[0-9]+\.dat<>": the thread key and the separator after it.
Match key(std::wstring_view line);

// "<B>([^>]+)</B>": a category's name in bold.
Match category(std::wstring_view line);
// "http://([^>]+)/": a board's address, up to the last slash before any ">".
Match address(std::wstring_view line);
// ">([^>]+)</A>": the text of a link.
Match name(std::wstring_view line);

}  // namespace BBS::ListMaker::ListPatterns
