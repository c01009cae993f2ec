#pragma once
// The running program's ear for a later copy started in the same folder: a
// Unix-domain socket in the folder, on which the later copy asks the running
// one to bring its window forward before it ends itself. Only a process of
// the same user is heard, and peers are heard side by side, each for a short
// while, so that silent ones cannot keep a later copy from being answered.
// askToComeForward is the later copy's side.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/one_copy/UniqueFd.h"

class ComeForwardListener {
 public:
  // Listens on socketName, a name in the working folder (relative, so that
  // a long folder path does not matter), replacing a socket left by an
  // earlier run: the caller holds the folder's lock, so no other program
  // listens there. onRequest runs on the listener's own thread, once for
  // each request.
  ComeForwardListener(const std::string& socketName, std::function<void()> onRequest);
  // Stops listening and removes the socket.
  ~ComeForwardListener();
  ComeForwardListener(const ComeForwardListener&) = delete;
  ComeForwardListener& operator=(const ComeForwardListener&) = delete;

  bool listening() const { return socket.valid(); }

 private:
  void listen();
  static bool fromThisUser(int connection);
  // Takes what the peer sent; true when the conversation is over.
  bool hear(int connection, std::string& received);

  std::function<void()> onRequest;
  std::string socketPath;  // absolute, for removing it
  UniqueFd socket;
  UniqueFd wakeRead;
  UniqueFd wakeWrite;
  std::thread thread;
};

// Asks the program listening on socketName in the working folder to come
// forward; true when it answered within timeout.
bool askToComeForward(const std::string& socketName, std::chrono::milliseconds timeout);
