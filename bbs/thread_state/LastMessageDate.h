#pragma once
// The date of a thread's last stored message, as the service wrote it in the
// dat file's third field, without the poster's ID that may follow it. Read
// from the end of the file, so a thread of any length costs one short read.

#include <wx/string.h>

namespace BBS::LastMessageDate {

// Empty when the file cannot be read or its last line has no date field.
wxString read(const wxString& datPath);
// The date part of a dat line's date field ("2024/05/01(水) 12:00:00.00
// ID:abc" gives "2024/05/01(水) 12:00:00.00").
wxString ofDateField(const wxString& field);

}  // namespace BBS::LastMessageDate
