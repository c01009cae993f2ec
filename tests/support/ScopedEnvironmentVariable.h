#pragma once
// Sets an environment variable for the lifetime of the object and puts back
// what was there before (or nothing).

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string variable, const std::string& value)
      : name(std::move(variable)) {
    if (const char* old = std::getenv(this->name.c_str())) previous = old;
    setenv(this->name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironmentVariable() {
    if (previous) {
      setenv(name.c_str(), previous->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  std::string name;
  std::optional<std::string> previous;
};
