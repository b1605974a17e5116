// The demo's verdict (examples/run-demo.sh, examples/demo-verdict.sh): a
// real demo run with this build's program says what computes the spectra
// (the program's own kernel, or DSYEV of the tuned solver library, or
// loudly of the system's LAPACK and why) and passes; the
// files of a good run, broken one way at a time, fail the verdict and say
// what broke.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = KAVENOR_EXAMPLES;

// The solver note of this build: "tuned", or "system" and the reason.
std::vector<std::string> solverNote() { return linesOf(readFile(KAVENOR_SOLVER_NOTE)); }

ProgramResult runScript(const fs::path& folder, std::vector<std::string> arguments) {
  ProgramOptions options;
  options.binary = "sh";
  options.arguments = std::move(arguments);
  return runProgram(folder, "", options);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The files that a good run of the demo leaves, made from the map itself:
// a pair record per line of the map, the end of a console, no report.
void writeGoodRun(const fs::path& demo) {
  fs::create_directory(demo);
  std::string relation;
  for (const std::string& line : linesOf(readFile(kExamples + "/C60-renumbered.map"))) {
    const std::size_t blank = line.find(' ');
    char record[32];
    std::snprintf(record, sizeof record, "%12d%12d\r\n", std::stoi(line.substr(0, blank)),
                  std::stoi(line.substr(blank + 1)));
    relation += record;
  }
  writeFile(demo / "relat.txt", relation);
  writeFile(demo / "console.txt",
            "Done! The relationship shown above has also been outputted to relat.txt in current "
            "folder\r\n Press Enter to exit\r\n (press Enter to continue)\r\n");
  writeFile(demo / "errors.txt",
            "== Fingerprints of the renumbered list (C60-renumbered.w0d) ==\n"
            "== The original list (C60.w0d) matched against them ==\n");
  writeFile(demo / "statuses.txt",
            "Fingerprints of the renumbered list (C60-renumbered.w0d): 0\n"
            "The original list (C60.w0d) matched against them: 0\n");
}

ProgramResult verdictOn(const TempFolder& folder) {
  return runScript(folder.path(), {kExamples + "/demo-verdict.sh", "demo",
                                   kExamples + "/C60-renumbered.map", KAVENOR_BINARY,
                                   KAVENOR_SOLVER_NOTE});
}

// The verdict's lines on what computed the spectra, for a program that
// calls DSYEV (`dsyev`) or computes with the kernel, in this build.
void expectSolverLines(const std::string& out, bool dsyev) {
  const std::vector<std::string> note = solverNote();
  ASSERT_FALSE(note.empty());
  const bool system = note[0] == "system";
  if (system) {
    ASSERT_EQ(note.size(), 2u);
  }
  if (!dsyev) {
    // The kernel loads no LAPACK library; a build whose solver library is
    // the system's says so, with the reason.
    EXPECT_TRUE(contains(out, "solver:    the program's own eigenvalue kernel (")) << out;
    EXPECT_EQ(contains(out, "note:      the build's solver library"), system) << out;
  } else if (!system) {
    EXPECT_TRUE(contains(out, "solver:    DSYEV of the tuned solver library, ")) << out;
  } else {
    // The fallback is said loudly, with the configure step's reason.
    EXPECT_TRUE(contains(out, "solver:    WARNING: DSYEV of the system's LAPACK (")) << out;
    EXPECT_TRUE(contains(out, "on the system's LAPACK (see solver)\n")) << out;
  }
  if (system) {
    EXPECT_TRUE(contains(out, note[1])) << out;
  }
  if (!dsyev || !system) {
    EXPECT_TRUE(contains(out, "verdict:   every isomer paired with its renumbered twin, no warning\n"))
        << out;
  }
}

ProgramResult demoOf(const TempFolder& folder, const std::string& binary) {
  return runScript(folder.path(), {kExamples + "/run-demo.sh", binary, (folder / "demo").string(),
                                   KAVENOR_SOLVER_NOTE});
}

#ifdef KAVENOR_SPECTRUM_BY_DSYEV
constexpr bool kProgramCallsDsyev = true;
#else
constexpr bool kProgramCallsDsyev = false;
#endif

TEST(DemoVerdict, AGoodRunPassesAndSaysWhatComputedTheSpectra) {
  TempFolder folder;
  const ProgramResult run = demoOf(folder, KAVENOR_BINARY);
  const std::string& out = run.out;
  ASSERT_EQ(run.status, 0) << out << run.err;
  EXPECT_EQ(run.err, "");
  // The console is in its file, not on the screen: only its last lines are.
  const std::string console = readFile(folder / "demo" / "console.txt");
  EXPECT_TRUE(contains(console, "        1812           -------->        1008\r\n")) << console;
  EXPECT_FALSE(contains(out, "-------->         203")) << out;  // isomer 1's pair
  EXPECT_TRUE(contains(out, "The last lines of the console:\n")) << out;
  EXPECT_TRUE(contains(out, "\n  Done! The relationship shown above")) << out;
  EXPECT_TRUE(contains(out, "runs:      both ended with status 0\n")) << out;
  EXPECT_TRUE(contains(out, "pairs:     1812 of 1812 isomers paired, 0 without partner\n")) << out;
  EXPECT_TRUE(contains(out, "the map:   every pair agrees with C60-renumbered.map\n")) << out;
  EXPECT_TRUE(contains(out, "warnings:  none\n")) << out;
  expectSolverLines(out, kProgramCallsDsyev);
}

// The program as a build that calls DSYEV: the verdict names the solver
// library it loads (in the fallback build, loudly, the system's LAPACK).
TEST(DemoVerdict, ABuildThatCallsDsyevNamesItsSolverLibrary) {
  TempFolder folder;
  const ProgramResult run = demoOf(folder, KAVENOR_BY_DSYEV_BINARY);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  expectSolverLines(run.out, true);
}

struct Breakage {
  const char* name;
  void (*change)(const fs::path& demo);
  std::vector<std::string> said;  // lines (parts of lines) the verdict must show
  friend void PrintTo(const Breakage& breakage, std::ostream* os) { *os << breakage.name; }
};

void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = readFile(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  writeFile(file, text);
}

const Breakage kBreakages[] = {
    {"TwoPairsSwapped",
     [](const fs::path& demo) {
       // Isomers 1 and 2 of the original list are 203 and 1120 there.
       replaceIn(demo / "relat.txt", "           1         203\r\n           2        1120\r\n",
                 "           1        1120\r\n           2         203\r\n");
     },
     {"the map:   1810 of 1812 pairs agree with C60-renumbered.map (first difference: isomer 1 "
      "paired with 1120, the map says 203)",
      "verdict:   the demo FAILED: the pairs differ from the map"}},
    {"AnIsomerWithoutPartnerAndItsWarning",
     [](const fs::path& demo) {
       replaceIn(demo / "relat.txt", "           3         354\r\n", "           3  ????????\r\n");
       replaceIn(demo / "console.txt", " Press Enter to exit",
                 "Warning: Cannot find connection for isomer           3 of current file\r\n Press Enter to exit");
     },
     {"pairs:     1811 of 1812 isomers paired, 1 without partner",
      "warnings:  1 warning or advice lines on the console, 0 report lines",
      "verdict:   the demo FAILED: the pairs differ from the map; warnings"}},
    {"ARunThatStopped",
     [](const fs::path& demo) {
       replaceIn(demo / "statuses.txt", "matched against them: 0", "matched against them: 24");
       writeFile(demo / "errors.txt", readFile(demo / "errors.txt") +
                                          "kavenor: severe (24): end-of-file during read, unit 10\n");
     },
     {"runs:      The original list (C60.w0d) matched against them: 24 (kavenor: severe (24): "
      "end-of-file during read, unit 10)",
      "warnings:  0 warning or advice lines on the console, 1 report lines",
      "verdict:   the demo FAILED: a run did not end with status 0; warnings"}},
    {"NoRelationFile", [](const fs::path& demo) { fs::remove(demo / "relat.txt"); },
     {"pairs:     no relat.txt", "verdict:   the demo FAILED: no relat.txt"}},
};

// The good run that the broken ones are made from passes.
TEST(DemoVerdict, TheFilesOfAGoodRunPass) {
  TempFolder folder;
  writeGoodRun(folder / "demo");
  const ProgramResult verdict = verdictOn(folder);
  EXPECT_EQ(verdict.status, 0) << verdict.out << verdict.err;
  EXPECT_TRUE(contains(verdict.out, "the map:   every pair agrees with C60-renumbered.map\n"))
      << verdict.out;
}

class BrokenDemo : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenDemo, FailsTheVerdictAndSaysWhat) {
  TempFolder folder;
  writeGoodRun(folder / "demo");
  GetParam().change(folder / "demo");
  const ProgramResult verdict = verdictOn(folder);
  EXPECT_EQ(verdict.status, 1) << verdict.out << verdict.err;
  for (const std::string& part : GetParam().said) {
    EXPECT_TRUE(contains(verdict.out, part)) << part << "\n---\n" << verdict.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenDemo, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavenor::testing
