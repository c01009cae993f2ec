#pragma once
// Who is told when a kind of mark changes: each window that shows it
// subscribes while it exists, so that nothing keeps a copy of its own.

#include <functional>
#include <map>
#include <utility>

namespace BBS::Marks {

class MarkListeners {
 public:
  using Token = int;
  Token subscribe(std::function<void()> listener) {
    listeners.emplace(++lastToken, std::move(listener));
    return lastToken;
  }
  void unsubscribe(Token token) { listeners.erase(token); }
  void notify() const {
    // A listener may subscribe or unsubscribe while being told.
    const auto current = listeners;
    for (const auto& entry : current) entry.second();
  }

 private:
  std::map<Token, std::function<void()>> listeners;
  Token lastToken = 0;
};

}  // namespace BBS::Marks
