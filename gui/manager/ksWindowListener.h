#pragma once
// What the window owner tells the windows: each window hears what happened
// elsewhere and brings itself up to date, answering only what concerns it.
// No window reaches another one; they all hear through this.

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/thread_state/ThreadDetails.h"

class ksWindowListener {
 public:
  virtual ~ksWindowListener() = default;

  // A thread was fetched and shown; details tell how much of it is stored.
  virtual void threadRead(const BBS::ThreadAddress&, const BBS::ThreadDetails&) {}
  // A message was posted to the thread.
  virtual void threadWritten(const BBS::ThreadAddress&) {}
  // The reader's settings were put in effect.
  virtual void settingsApplied() {}
  // The board at from lives at to now.
  virtual void boardMoved(const BBS::BoardAddress& /*from*/, const BBS::BoardAddress& /*to*/) {}
  // The program is quitting: false keeps it running (canRefuse is false
  // when the quit cannot be refused).
  virtual bool mayQuit(bool /*canRefuse*/) { return true; }

 protected:
  ksWindowListener() = default;
  ksWindowListener(const ksWindowListener&) = default;
  ksWindowListener& operator=(const ksWindowListener&) = default;
};
