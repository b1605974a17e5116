// The limits of a shared batch node: too little address space or too few
// processes for every worker thread. The run goes on with the workers that
// could be started, down to one flow, and writes exactly what an unlimited
// run writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "faults/fault_support.h"
#include "runtime/available_cores.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

// Users of their own, one per case, so that a process limit counts the
// threads of one run alone and not those of other tests running at the same
// time.
constexpr uid_t kFirstLimitedUser = kNobody - 1;
constexpr uid_t kSecondLimitedUser = kNobody - 2;

const std::string kC60WithListing =
    answers({"C60.w0d", "60", std::to_string(kC60Isomers), "1", "result.txt", ""});

struct LimitCase {
  const char* name;
  uid_t user;  // 0: as the tests run; else the user the limit binds (not root)
  std::function<void()> limit;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

void setLimit(int resource, rlim_t value) {
  rlimit limit{value, value};
  if (::setrlimit(resource, &limit) != 0) ::_exit(125);
}

struct RunFiles {
  ProgramResult run;
  std::string result, listing, relation;
};

RunFiles runC60(const ProgramOptions& options) {
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);
  folder.copyData("C60.w0d");
  RunFiles files{runProgram(folder.path(), kC60WithListing, options), "", "", ""};
  files.result = folder.read("result.txt");
  files.listing = folder.read("isomat.txt");
  files.relation = folder.read("relat.txt");
  return files;
}

class ResourceLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ResourceLimit, RunWritesWhatAnUnlimitedRunWrites) {
  const LimitCase& c = GetParam();
  ProgramOptions options;
  if (c.user != 0) {
    std::string reason = whyUnprivilegedRunFails(nullptr, c.user);
    if (!reason.empty()) GTEST_SKIP() << reason;
    options.in_child = [limit = c.limit, user = c.user] {
      limit();
      if (::geteuid() == 0 && !becomeUser(user)) ::_exit(126);
    };
  } else {
    options.in_child = c.limit;
  }
  static const RunFiles unlimited = runC60({});
  ASSERT_EQ(unlimited.run.status, 0) << unlimited.run.err;

  RunFiles limited = runC60(options);

  EXPECT_EQ(limited.run.signal, 0) << "the program died of a signal";
  EXPECT_EQ(limited.run.status, 0) << limited.run.err;
  EXPECT_EQ(limited.run.err, "");
  EXPECT_EQ(limited.run.out, unlimited.run.out);
  EXPECT_EQ(limited.result, unlimited.result);
  EXPECT_EQ(limited.listing, unlimited.listing);
  EXPECT_EQ(limited.relation, unlimited.relation);
}

// The address-space cases cannot run under AddressSanitizer, whose shadow
// memory alone exceeds the limit; their names mark them for exclusion.
INSTANTIATE_TEST_SUITE_P(
    BatchNode, ResourceLimit,
    ::testing::Values(
        LimitCase{"address_space_of_100_MB_with_little_memory", 0,
                  [] { setLimit(RLIMIT_AS, 100'000'000); }},
        LimitCase{"no_thread_beside_the_main_flow", kFirstLimitedUser,
                  [] { setLimit(RLIMIT_NPROC, 1); }},
        LimitCase{"one_thread_beside_the_main_flow", kSecondLimitedUser,
                  [] { setLimit(RLIMIT_NPROC, 2); }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// `isomers` random cubic graphs of `atoms` atoms (no loops, no double
// edges) in the graph file format, the same bytes on every platform.
std::string randomCubicGraphs(int atoms, int isomers, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string text = ">>writegraph0d planar<<\n";
  for (int isomer = 0; isomer < isomers; ++isomer) {
    std::vector<std::vector<int>> neighbours;
    bool simple = false;
    while (!simple) {
      std::vector<int> ends;
      for (int atom = 0; atom < 3 * atoms; ++atom) ends.push_back(atom / 3);
      for (std::size_t i = ends.size() - 1; i > 0; --i) std::swap(ends[i], ends[random() % (i + 1)]);
      neighbours.assign(static_cast<std::size_t>(atoms), {});
      simple = true;
      for (std::size_t i = 0; simple && i < ends.size(); i += 2) {
        auto& of_first = neighbours[static_cast<std::size_t>(ends[i])];
        simple = ends[i] != ends[i + 1] &&
                 std::find(of_first.begin(), of_first.end(), ends[i + 1]) == of_first.end();
        of_first.push_back(ends[i + 1]);
        neighbours[static_cast<std::size_t>(ends[i + 1])].push_back(ends[i]);
      }
    }
    for (int atom = 0; atom < atoms; ++atom) {
      text += std::to_string(atom + 1);
      for (int other : neighbours[static_cast<std::size_t>(atom)]) {
        text += ' ';
        text += std::to_string(other + 1);
      }
      text += "\n";
    }
    text += "0\n";
  }
  return text;
}

// Address-space limits from too little for any run up to room for every
// worker, with the listing on: each limit either ends the run with the
// memory stop (or the loader refuses it: too little even for one flow) or
// lets it write exactly what an unlimited run writes, and no limit above
// one that let a run through stops it. Workers take memory only after the
// main flow has its own.
TEST(AddressSpaceRange, MoreMemoryNeverDoesWorse_with_little_memory) {
  constexpr int kAtoms = 200;
  constexpr int kIsomers = 60;
  constexpr rlim_t kStep = 1024 * 1024;
  const std::string graph = randomCubicGraphs(kAtoms, kIsomers, 20);
  const std::string input = answers(
      {"cubic.w0d", std::to_string(kAtoms), std::to_string(kIsomers), "1", "result.txt", ""});
  auto run = [&](rlim_t limit) {
    TempFolder folder;
    folder.write("cubic.w0d", graph);
    ProgramOptions options;
    if (limit != 0) options.in_child = [limit] { setLimit(RLIMIT_AS, limit); };
    RunFiles files{runProgram(folder.path(), input, options), "", "", ""};
    if (folder.exists("result.txt")) files.result = folder.read("result.txt");
    if (folder.exists("isomat.txt")) files.listing = folder.read("isomat.txt");
    return files;
  };
  const RunFiles unlimited = run(0);
  ASSERT_EQ(unlimited.run.status, 0) << unlimited.run.err;

  // Per worker a stack of 1 MiB and a scratch of a little over 300 KiB.
  const rlim_t lowest = 12 * 1024 * 1024;
  const rlim_t highest = lowest + (availableCores() + 8) * 2 * 1024 * 1024;
  rlim_t first_through = 0;
  for (rlim_t limit = lowest; limit <= highest; limit += kStep) {
    RunFiles limited = run(limit);
#ifdef KAVENOR_MPI_BUILD
    // Open MPI's own start-up dies of SIGSEGV in a band just below the
    // lowest limit that lets the MPI build through (measured: 20 MB; 18 MB
    // the loader refuses, 24 MB runs); above it, deaths count.
    if (first_through == 0 && limited.run.signal == SIGSEGV) continue;
#endif
    ASSERT_EQ(limited.run.signal, 0) << "at " << limit << " bytes";
    const bool through = limited.run.status == 0 && limited.result == unlimited.result &&
                         limited.listing == unlimited.listing &&
                         limited.run.out == unlimited.run.out;
    if (through && first_through == 0) first_through = limit;
    if (first_through != 0) {
      EXPECT_TRUE(through) << "at " << limit << " bytes, after " << first_through
                           << " let the run through: status " << limited.run.status << "\n"
                           << reportLines(limited.run.err);
    } else {
      // Too little for one flow: the memory stop, or the loader's refusal.
      EXPECT_TRUE(limited.run.status == 41 || limited.run.status == 127)
          << "at " << limit << " bytes: status " << limited.run.status << "\n"
          << limited.run.err;
    }
  }
  EXPECT_NE(first_through, 0u) << "no limit up to " << highest << " bytes let the run through";
}

}  // namespace
}  // namespace kavenor::testing
