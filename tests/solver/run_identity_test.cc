// Whole runs of the program on the C60, C70 and C80 sets write the same
// bytes (console, result.txt, isomat.txt, relat.txt) as the program built to
// call DSYEV, whichever solver build the dynamic loader gives that one: the
// system's LAPACK (found first through LD_LIBRARY_PATH), the tuned baseline
// build (the loader told to skip the x86-64-v3 folder) and the tuned
// x86-64-v3 build (the loader's own choice). Each DSYEV run's loader report
// names the file that was loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "solver_libraries.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {
namespace {

// What a run leaves behind, and the solver file the loader took.
struct Outcome {
  ProgramResult run;
  std::string result;
  std::string listing;
  std::string relation;
  std::string loaded;
};

// The solver file named in the loader's report of a run in `folder`.
std::string loadedSolver(const std::filesystem::path& folder) {
  const std::string mark = "calling init: ";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
    const std::string report = readFile(entry.path());
    for (std::size_t at = report.find(mark); at != std::string::npos;
         at = report.find(mark, at + 1)) {
      const std::size_t end = report.find('\n', at);
      const std::string file = report.substr(at + mark.size(), end - at - mark.size());
      if (file.find("libkavenor-lapack") != std::string::npos) return file;
    }
  }
  return "";
}

// The whole compute branch on `set` with the listing on, matched against
// the result it has just written: by the program itself (no variant), or by
// the program built to call DSYEV with `variant` as the solver; the
// system's LAPACK is put in front of the tuned library under its name.
Outcome runWith(const IsomerSet& set, const SolverVariant* variant, bool system) {
  TempFolder folder;
  std::filesystem::create_symlink(set.graph, folder / "graph.w0d");
  ProgramOptions options;
  options.timeout = std::chrono::seconds(900);
  std::string library_path;
  if (variant != nullptr) options.binary = KAVENOR_BY_DSYEV_BINARY;
  if (variant != nullptr && system) {
    std::filesystem::create_directory(folder / "system");
    std::filesystem::create_symlink(variant->file, folder / "system" / "libkavenor-lapack.so");
    library_path = (folder / "system").string();
  }
  if (variant != nullptr && !variant->loader_options.empty()) {
    options.binary = dynamicLoader();
    options.arguments = variant->loader_options;
    options.arguments.push_back(KAVENOR_BY_DSYEV_BINARY);
  }
  const std::string report = (folder / "loader").string();
  options.in_child = [library_path, report] {
    ::setenv("LD_DEBUG", "libs", 1);
    ::setenv("LD_DEBUG_OUTPUT", report.c_str(), 1);
    if (!library_path.empty()) ::setenv("LD_LIBRARY_PATH", library_path.c_str(), 1);
  };
  Outcome outcome;
  outcome.run = runProgram(folder.path(),
                           answers({"graph.w0d", std::to_string(set.atoms),
                                    std::to_string(set.isomers), "1", "result.txt", ""}),
                           options);
  outcome.result = folder.read("result.txt");
  outcome.listing = folder.read("isomat.txt");
  outcome.relation = folder.read("relat.txt");
  outcome.loaded = loadedSolver(folder.path());
  if (system && outcome.loaded == (folder / "system" / "libkavenor-lapack.so").string()) {
    outcome.loaded = variant->file.string();
  }
  return outcome;
}

void expectSameRun(const IsomerSet& set, const std::string& name, const Outcome& expected,
                   const Outcome& actual) {
  const std::string what = set.name + " with " + name + ": ";
  EXPECT_EQ(actual.run.status, 0) << what << actual.run.err;
  EXPECT_TRUE(sameBytes(what + "console", expected.run.out, actual.run.out));
  EXPECT_TRUE(sameBytes(what + "standard error", expected.run.err, actual.run.err));
  EXPECT_TRUE(sameBytes(what + "result.txt", expected.result, actual.result));
  EXPECT_TRUE(sameBytes(what + "isomat.txt", expected.listing, actual.listing));
  EXPECT_TRUE(sameBytes(what + "relat.txt", expected.relation, actual.relation));
}

class RunIdentity : public ::testing::TestWithParam<std::string> {};

// The program and the build of it that calls DSYEV of each solver library.
TEST_P(RunIdentity, EverySolverBuildWritesTheSameBytes) {
  IsomerSet set;
  for (const IsomerSet& shipped : shippedIsomerSets()) {
    if (shipped.name == GetParam()) set = shipped;
  }
  ASSERT_EQ(set.name, GetParam());
  const std::vector<SolverVariant> variants = referenceSolvers();
  const SolverVariant& reference = variants.front();
#if defined(KAVENOR_SOLVER_BASELINE)
  const Outcome expected = runWith(set, &reference, true);
  ASSERT_EQ(expected.loaded, reference.file.string()) << "the loader took another solver";
#else
  // The system's LAPACK is linked, the only one there is.
  const Outcome expected = runWith(set, &reference, false);
#endif
  ASSERT_EQ(expected.run.status, 0) << expected.run.err;
  for (std::size_t k = 1; k < variants.size(); ++k) {
    const Outcome actual = runWith(set, &variants[k], false);
    EXPECT_EQ(actual.loaded, variants[k].file.string()) << "the loader took another solver";
    expectSameRun(set, variants[k].name + " (DSYEV)", expected, actual);
  }
  expectSameRun(set, "the program", expected, runWith(set, nullptr, false));
}

INSTANTIATE_TEST_SUITE_P(WholeSets, RunIdentity, ::testing::Values("C60", "C70", "C80"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kavenor::testing
