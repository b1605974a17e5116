/*
 * Forks a child, redirects its three standard streams, execs the program and reaps it with wait4,
 * whose rusage gives that child's CPU time and peak memory. A failed setup step in the child ends
 * it with status 126 and a failed exec with 127, so callers learn of these only from Run::status,
 * while a failed fork or wait4 throws.
 */
#include "child_run.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "stopwatch.h"

namespace kavenor::bench {

namespace {

double secondsOfTime(const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; }

// Keeps the calling process on the first core it may run on; false when
// the affinity cannot be read or set.
bool keepToFirstCore() {
  cpu_set_t allowed{};
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t first{};
    CPU_ZERO(&first);
    CPU_SET(cpu, &first);
    return ::sched_setaffinity(0, sizeof first, &first) == 0;
  }
  return false;
}

}  // namespace

Run runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const std::string& input, bool one_core) {
  Run run;
  run.seconds = secondsOf([&] {
    // Shows what was printed so far before a possibly long run.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      // Changing folder comes first, so that relative names, the program's own included, resolve
      // inside `folder`.
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      if (one_core && !keepToFirstCore()) ::_exit(126);
      const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
      const int out = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv;
      for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
    // A child ended by a signal has no exit status and gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux reports ru_maxrss in KiB.
    run.peak_kib = usage.ru_maxrss;
    run.cpu_seconds = secondsOfTime(usage.ru_utime) + secondsOfTime(usage.ru_stime);
  });
  return run;
}

}  // namespace kavenor::bench
