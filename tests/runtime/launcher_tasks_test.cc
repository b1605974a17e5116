// The launcher's variables: one list read by both questions, each case the
// variables a launcher sets for one process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "runtime/launcher_tasks.h"

namespace kavenor::testing {
namespace {

// Asks the two launcher questions under a made-up environment for each case. SetUp saves and
// clears these names, so a test run itself started by mpirun or srun gets the same answers; the
// test then sets its case's variables, and TearDown restores what was there. A variable used in a
// case must be in this list, or it would leak into later cases.
const char* const kAll[] = {"OMPI_COMM_WORLD_SIZE", "OMPI_COMM_WORLD_RANK", "PMI_SIZE",
                            "PMI_RANK",             "PMIX_RANK",            "SLURM_PROCID",
                            "SLURM_STEP_NUM_TASKS", "SLURM_NTASKS"};

struct Case {
  const char* what;
  std::vector<std::pair<const char*, const char*>> set;
  bool several;
  bool mpi;
};

class LauncherTasks : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    for (const char* name : kAll) {
      // The value is copied into a string before unsetenv, which may invalidate the pointer from
      // getenv.
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    // Clearing comes first because a name that was unset before the test has no entry in saved_
    // and would otherwise keep the case's value.
    for (const char* name : kAll) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(LauncherTasks, TellsSeveralTasksAndAnMpiLauncherApart) {
  for (const auto& [name, value] : GetParam().set) ::setenv(name, value, 1);
  EXPECT_EQ(startedAsOneOfSeveralTasks(), GetParam().several) << GetParam().what;
  EXPECT_EQ(startedByMpiLauncher(), GetParam().mpi) << GetParam().what;
}

// A count above 1 or a rank above 0 is enough for several tasks. SLURM variables do not make an
// MPI launcher, and SLURM_NTASKS is not taken as a task count. "4x" gives no count, yet PMI_SIZE
// being set still tells of MPI.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherTasks,
    ::testing::Values(
        Case{"no launcher", {}, false, false},
        Case{"mpirun, one task", {{"OMPI_COMM_WORLD_SIZE", "1"}, {"OMPI_COMM_WORLD_RANK", "0"}}, false, true},
        Case{"mpirun, rank 0 of 3", {{"OMPI_COMM_WORLD_SIZE", "3"}, {"OMPI_COMM_WORLD_RANK", "0"}}, true, true},
        Case{"a PMI rank above 0", {{"PMI_RANK", "2"}}, true, true},
        Case{"PMIx, rank 0 alone", {{"PMIX_RANK", "0"}}, false, true},
        Case{"srun, task 1", {{"SLURM_PROCID", "1"}}, true, false},
        Case{"srun, task 0 of 4", {{"SLURM_PROCID", "0"}, {"SLURM_STEP_NUM_TASKS", "4"}}, true, false},
        Case{"a step count without SLURM_PROCID", {{"SLURM_STEP_NUM_TASKS", "4"}}, false, false},
        Case{"a batch script's job count", {{"SLURM_NTASKS", "8"}, {"SLURM_PROCID", "0"}}, false, false},
        Case{"a count that is not a number", {{"PMI_SIZE", "4x"}}, false, true}));

}  // namespace
}  // namespace kavenor::testing
