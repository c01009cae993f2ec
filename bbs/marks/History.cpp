/*
 * Holds one list of threads and mirrors it in a file. The constructor takes the file's order as it
 * stands; add keeps the newest in front. Both add and a rekeying that moved something save first
 * and then notify.
 */
#include "bbs/marks/History.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <ctime>

namespace BBS::Marks {

History::History(const wxString& path) : file(path, "history") {
  file.load([this](const wxXmlNode& node) {
    ThreadMark thread;
    // The size is tested first, so a longer file costs no more parsing or searching once 200
    // entries are held.
    if (threads.size() >= maxEntries || !MarksFile::readThread(node, thread)) return;
    const bool known = std::any_of(threads.begin(), threads.end(),
                                   [&](const ThreadMark& t) { return t.sameThread(thread); });
    if (!known) threads.push_back(thread);
  });
}

void History::add(ThreadMark thread) {
  if (thread.time == 0) thread.time = std::time(nullptr);
  threads.erase(std::remove_if(threads.begin(), threads.end(),
                               [&](const ThreadMark& t) { return t.sameThread(thread); }),
                threads.end());
  threads.insert(threads.begin(), thread);
  // A new thread on 200 entries makes 201 and the last is dropped; a reopened one was erased
  // above, so it pushes none out.
  if (threads.size() > maxEntries) threads.resize(maxEntries);
  saveAndNotify();
}

void History::rekeyBoard(const BoardAddress& from, const BoardAddress& to) {
  if (Marks::rekeyBoard(threads, from, to)) saveAndNotify();
}

void History::saveAndNotify() {
  std::vector<wxXmlNode*> elements;
  for (const ThreadMark& t : threads) elements.push_back(MarksFile::threadElement(t));
  file.save(elements);
  changed.notify();
}

}  // namespace BBS::Marks
