// The limits of a shared batch node: too little address space or too few
// processes for every worker thread. The run goes on with the workers that
// could be started, down to one flow, and writes exactly what an unlimited
// run writes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "faults/fault_support.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

// A user of its own, so that the process limit counts this run's threads
// alone and not those of other tests running as nobody.
constexpr uid_t kLimitedUser = kNobody - 1;

const std::string kC60WithListing =
    answers({"C60.w0d", "60", std::to_string(kC60Isomers), "1", "result.txt", ""});

struct LimitCase {
  const char* name;
  bool unprivileged;  // the limit binds only a user other than root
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
  if (c.unprivileged) {
    std::string reason = whyUnprivilegedRunFails(nullptr, kLimitedUser);
    if (!reason.empty()) GTEST_SKIP() << reason;
    options.in_child = [limit = c.limit] {
      limit();
      if (::geteuid() == 0 && !becomeUser(kLimitedUser)) ::_exit(126);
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
        LimitCase{"address_space_of_100_MB_with_little_memory", false,
                  [] { setLimit(RLIMIT_AS, 100'000'000); }},
        LimitCase{"no_thread_beside_the_main_flow", true, [] { setLimit(RLIMIT_NPROC, 1); }},
        LimitCase{"one_thread_beside_the_main_flow", true, [] { setLimit(RLIMIT_NPROC, 2); }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavenor::testing
