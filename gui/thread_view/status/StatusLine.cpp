/*
 * Keeps the last message in line, so that a link's target can cover it in the bar and be taken
 * away again. set() both stores and shows a text, while showLink() writes to the bar alone.
 * showThread() turns the result of a fetch into one message and hands it to set().
 */
#include "gui/thread_view/status/StatusLine.h"

#include <wx/datetime.h>
#include <wx/statusbr.h>

#include "app/Translate.h"
#include "bbs/links/LinkPolicy.h"
#include "bbs/thread_state/ThreadDetails.h"

StatusLine::StatusLine(wxStatusBar& statusBar) : bar(statusBar) {}

void StatusLine::set(const wxString& text) {
  line = text;
  bar.SetStatusText(text);
}

void StatusLine::showLink(const wxString& target) {
  bar.SetStatusText(target.empty() ? line : BBS::Links::shownLinkTarget(target));
}

void StatusLine::showThread(const BBS::ThreadDetails& details, bool reloaded) {
  // The first case that holds wins: a stored copy is reported before any count, and 3 new messages
  // are announced whether or not reloaded is set.
  if (details.storedCopy) {
    const wxString fetched = details.storedAt > 0
                                 ? wxDateTime(details.storedAt).Format("%Y/%m/%d %H:%M:%S")
                                 : tr("不明な日時");
    set(wxString::Format(tr("取得に失敗したため、保存してあるログ（%s に取得）を表示しています"),
                         fetched));
  } else if (details.shorterThanStored > 0) {
    set(wxString::Format(
        tr("サーバーのスレッドは保存していたものより短くなっています（%zu レス → %zu レス）"),
        details.shorterThanStored, details.messageCount));
  } else if (details.newMessages > 0) {
    set(wxString::Format(tr("新着レス %zu 件（全 %zu レス）"), details.newMessages,
                         details.messageCount));
  } else if (reloaded) {
    set(wxString::Format(tr("新着レスはありません（全 %zu レス）"), details.messageCount));
  } else if (details.messageCount > 0) {
    set(wxString::Format(tr("全 %zu レス"), details.messageCount));
  } else {
    set(wxEmptyString);
  }
}
