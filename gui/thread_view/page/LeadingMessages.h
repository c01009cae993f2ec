#pragma once
// The first messages of a thread page as a page of their own, so that a view
// can show the top of a long thread before the toolkit has laid out the rest.

#include <wx/string.h>

// The page's head and its whole messages up to the first message that starts
// at or after minLength characters, closed like the page. Empty when that
// would be the whole page or the page has no message to cut before.
wxString leadingMessages(const wxString& page, size_t minLength);
