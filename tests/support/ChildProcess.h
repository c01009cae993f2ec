#pragma once
// A program started in a folder of the test's choosing, killed and reaped
// when the object goes, so no test leaves a process behind.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& workingDirectory,
               const std::map<std::string, std::string>& extraEnvironment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return child; }
  // The exit status once the process has ended within timeout, else nothing.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  bool running();
  void stop();

 private:
  pid_t child = -1;
  std::optional<int> status;
};

// Runs a shell command and returns what it printed on standard output.
std::string commandOutput(const std::string& command);
