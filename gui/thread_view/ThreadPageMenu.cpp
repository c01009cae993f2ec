/*
 * The constructor builds the entries once, all greyed out, and binds their handlers to the menu
 * itself. prepareFor then reads the view under the click and stores the selected text, the link
 * and the message number; the handlers work from these stored values and do not ask the view
 * again. It therefore has to run before each popup, or the entries act on what the previous call
 * left.
 */
#include "gui/thread_view/ThreadPageMenu.h"

#include "app/Translate.h"
#include "gui/shared/ClipboardText.h"
#include "gui/thread_view/page/ksMessageView.h"

const long ThreadPageMenu::ID_COPY_SELECTION = wxNewId();
const long ThreadPageMenu::ID_COPY_URL = wxNewId();
const long ThreadPageMenu::ID_OPEN_IN_BROWSER = wxNewId();
const long ThreadPageMenu::ID_FAVOURITE = wxNewId();
const long ThreadPageMenu::ID_WRITE = wxNewId();
const long ThreadPageMenu::ID_REPLY = wxNewId();

// The three callbacks are called without a test for being empty, so each has to be set: an empty
// std::function throws when called.
ThreadPageMenu::ThreadPageMenu(std::function<void(const wxString&)> onOpenLink,
                               std::function<void()> onToggleFavourite,
                               std::function<void(const wxString&)> onWrite)
    : openLink(std::move(onOpenLink)),
      toggleFavourite(std::move(onToggleFavourite)),
      write(std::move(onWrite)) {
  Append(ID_COPY_SELECTION, tr("選択されたテキストをコピー"), wxEmptyString, wxITEM_NORMAL)
      ->Enable(false);
  Append(ID_COPY_URL, tr("このURLをコピー"), wxEmptyString, wxITEM_NORMAL)->Enable(false);
  AppendSeparator();
  Append(ID_OPEN_IN_BROWSER, tr("指定したブラウザで開く..."), wxEmptyString, wxITEM_NORMAL)
      ->Enable(false);
  AppendSeparator();
  Append(ID_FAVOURITE, tr("お気に入りに追加"), wxEmptyString, wxITEM_NORMAL)->Enable(false);
  AppendSeparator();
  Append(ID_WRITE, tr("このスレに書き込む"), wxEmptyString, wxITEM_NORMAL)->Enable(false);
  Append(ID_REPLY, tr("このレスに返信"), wxEmptyString, wxITEM_NORMAL)->Enable(false);
  // A popup menu's events come to the menu before its window.
  Bind(wxEVT_MENU, &ThreadPageMenu::OnCopySelection, this, ID_COPY_SELECTION);
  Bind(wxEVT_MENU, &ThreadPageMenu::OnCopyUrl, this, ID_COPY_URL);
  Bind(wxEVT_MENU, &ThreadPageMenu::OnOpenInBrowser, this, ID_OPEN_IN_BROWSER);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { this->toggleFavourite(); }, ID_FAVOURITE);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { this->write(wxString()); }, ID_WRITE);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        // message is read when the entry is chosen, not when the handler is bound, so it is the
        // number found by the latest prepareFor: 12 gives ">>12" and a line break.
        if (message > 0) this->write(wxString::Format(">>%zu\n", message));
      },
      ID_REPLY);
}

void ThreadPageMenu::prepareFor(ksMessageView& view, const wxPoint& point, Favourite favourite) {
  selection = view.SelectionToText();
  link = view.linkAt(point);
  Enable(ID_COPY_SELECTION, !selection.empty());
  Enable(ID_COPY_URL, !link.empty());
  Enable(ID_OPEN_IN_BROWSER, !link.empty());
  // Set on every call, since the menu may still carry the wording of an earlier one. With noThread
  // the adding text is shown, greyed out.
  SetLabel(ID_FAVOURITE, favourite == Favourite::kept ? tr("お気に入りから削除")
                                                      : tr("お気に入りに追加"));
  Enable(ID_FAVOURITE, favourite != Favourite::noThread);
  // Without a thread the view is not asked for a message, and the 0 keeps the reply entry
  // disabled.
  message = favourite == Favourite::noThread ? 0 : view.messageAt(point);
  Enable(ID_WRITE, favourite != Favourite::noThread);
  Enable(ID_REPLY, message > 0);
}

void ThreadPageMenu::OnCopySelection(wxCommandEvent&) {
  if (!selection.empty()) copyTextToClipboard(selection);
}

void ThreadPageMenu::OnCopyUrl(wxCommandEvent&) {
  if (!link.empty()) copyTextToClipboard(link);
}

void ThreadPageMenu::OnOpenInBrowser(wxCommandEvent&) {
  if (!link.empty()) openLink(link);
}
