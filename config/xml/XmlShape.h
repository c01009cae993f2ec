#pragma once
// A look at an XML file of ours before the toolkit reads it into a tree. The
// toolkit copies, frees and writes a tree by recursion, so a file nested
// deeper than any of ours would overflow the stack at start or at quit; and
// it hands the parser the file in small pieces, so one huge tag or run of
// text is parsed again with every piece, which takes minutes. Our files are
// a few levels deep and hold short values: anything past these limits is
// not ours.

#include <wx/string.h>

#include <cstddef>
#include <string_view>

namespace Config {

struct XmlShapeLimits {
  // Elements nested in one another, the root counting as one.
  int maxDepth = 32;
  // The longest tag (with its attributes), comment or run of text.
  std::size_t maxPieceBytes = 64 * 1024;
};

// Why bytes cannot be one of our files (too deep, a piece too long, or no
// XML at all); empty when they may be read. One pass, in time linear in
// the bytes, with memory bounded by the limits.
wxString xmlShapeProblem(std::string_view bytes, const XmlShapeLimits& limits = {});

}  // namespace Config
