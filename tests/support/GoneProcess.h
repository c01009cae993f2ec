#pragma once
// The id of a process that has ended and been reaped, as the replacement
// files of a download killed part-way name it.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

inline std::string goneProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return std::to_string(child);
}
