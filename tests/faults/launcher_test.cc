// The build without MPI started by a real launcher with the tests' task
// count (KAVENOR_TEST_RANKS, tests/CMakeLists.txt): every task refuses
// before the dialogue with the line that names the MPI build (unless
// mpirun ended it first), and nothing is opened.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// The launcher's path from PATH, or "" when there is none.
std::string findLauncher(const std::string& name) {
  std::istringstream path(::getenv("PATH") != nullptr ? ::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

TEST(PlainBuildUnderALauncher, EveryTaskRefuses) {
#ifdef KAVENOR_MPI_BUILD
  GTEST_SKIP() << "the MPI build runs under a launcher";
#endif
  const std::string mpirun = findLauncher("mpirun");
  if (mpirun.empty()) GTEST_SKIP() << "no mpirun on PATH";
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
  ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
  TempFolder folder;
  folder.copyData("C20.w0d");
  ProgramOptions options;
  options.binary = mpirun;
  options.arguments = {"-q", "-n", std::to_string(KAVENOR_TEST_RANKS), "--oversubscribe",
                       KAVENOR_BINARY};
  options.timeout = std::chrono::seconds(60);
  options.timeout_signal = SIGTERM;
  ProgramResult run =
      runProgram(folder.path(), answers({"C20.w0d", "20", "1", "1", "result.txt", ""}), options);
  const std::string line =
      "kavenor: started as one of several tasks of a parallel launcher, but this build runs as "
      "one process: use the MPI build (make mpi) for a job of several tasks, or start one task\n";
  // Every task that writes anything writes the refusal; mpirun ends the
  // other tasks once the first has ended with its status, so some may be
  // ended before they write.
  bool refused = false;
  std::string lines;
  for (int task = 1; task <= KAVENOR_TEST_RANKS; ++task) {
    lines += line;
    refused = refused || run.err == lines;
  }
  EXPECT_TRUE(refused) << run.err;
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "");
  for (const char* file : {"result.txt", "isomat.txt", "relat.txt"}) {
    EXPECT_FALSE(folder.exists(file)) << file;
  }
}

}  // namespace
}  // namespace kavenor::testing
