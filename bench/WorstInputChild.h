#pragma once
// The part of the worst-input benchmark that runs in a child process of its
// own, so that its peak memory is its own: the benchmark binary runs it when
// started as "kestrune_bench --worst-input-child <kind> <stage> <file>".

inline constexpr const char* worstInputChildSwitch = "--worst-input-child";

// Serves the file on loopback, runs the stage on it and prints "<peak KiB>
// <seconds> <result>" on standard output. Returns the process's exit code.
int runWorstInputChild(int argc, char** argv);
