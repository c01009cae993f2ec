#pragma once
// Messages taken out of a translated thread page, as a page of their own, for
// the pop-up that shows the message a reply link names. The page is the
// translator's: each message starts with its link target and runs up to the
// next one, so a message's markup is taken whole, as it was rendered.

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace BBS::Coe {

// A page holding the messages numbered numbers of page, in that order; those
// the page does not hold are left out. Empty when it holds none of them.
// Bounded as a pop-up is (see PopupExcerpt); namedInAll, when larger than
// the numbers given, counts the messages the link named that are not among
// them, and the page says they were left out.
wxString messageExcerpt(const wxString& page, const std::vector<std::size_t>& numbers,
                        std::size_t namedInAll = 0);

}  // namespace BBS::Coe
