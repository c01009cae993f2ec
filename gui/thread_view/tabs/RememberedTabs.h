#pragma once
// The thread view's tabs as the session remembers them at quit and takes
// them back at the next start: the board and thread tabs in order with the
// ones in front, each thread with the message at the top of its view and
// when it was last in front. Placeholders and pages of no known thread are
// not remembered.

#include <cstddef>
#include <optional>

namespace Config {
struct Session;
}
class ThreadTabs;
class ksMessageView;
class ksGuiMgr;

class RememberedTabs {
 public:
  RememberedTabs(ThreadTabs& threadTabs, ksGuiMgr& guiManager);

  // Writes the tabs into session; with a limit, only that many threads are
  // kept: the ones in front most recently.
  void rememberIn(Config::Session& session, std::optional<std::size_t> limit) const;
  // Reopens the remembered tabs from the stored copies, without a
  // download, with the same tabs in front and each view at its remembered
  // message. A thread without a stored copy is left out. A tab's stored
  // copy is read when the tab first comes to the front, so that the
  // window is ready at once however many tabs there are.
  void restore(const Config::Session& session);
  // Shows view's thread from its stored copy.
  void readStoredPage(ksMessageView& view);

 private:
  ThreadTabs& tabs;
  ksGuiMgr& manager;
};
