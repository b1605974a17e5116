// A real program run by a benchmark as a child process, with its wall
// time, CPU time and peak memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavenor::bench {

struct Run {
  int status = -1;
  long peak_kib = 0;
  double seconds = 0.0;
  double cpu_seconds = 0.0;  // user and system time of the child
};

// Runs `arguments` (the program first) in `folder`, standard input from
// `input` (or /dev/null), standard output to console.txt and standard
// error to errors.txt there; with `one_core`, on the first core the
// benchmark may use alone.
Run runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const std::string& input, bool one_core = false);

}  // namespace kavenor::bench
