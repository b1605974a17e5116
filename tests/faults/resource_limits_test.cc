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

}  // namespace
}  // namespace kavenor::testing
