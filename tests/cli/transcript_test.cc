// Every folder of tests/cli/cases is one run of the built program checked
// against its written transcript; tests/cli/README.md describes the files
// of a case. The run takes place in a fresh temporary folder, and standard
// output, the report lines on standard error, the exit status and the
// files left in the folder are compared byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_compare.h"

namespace kavenor::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = KAVENOR_CLI_CASES;

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCases)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The words of each line of a list file of the case, without empty lines
// and lines starting with '#'; no lines when the file is not there.
std::vector<std::vector<std::string>> listLines(const fs::path& file) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> split;
    for (std::string word; words >> word;) split.push_back(word);
    if (!split.empty() && split[0][0] != '#') lines.push_back(split);
  }
  return lines;
}

// Limits the address space of the child to `bytes`.
std::function<void()> addressSpaceLimit(const std::string& bytes) {
  const rlim_t limit = std::stoull(bytes);
  return [limit] {
    rlimit both{limit, limit};
    ::setrlimit(RLIMIT_AS, &both);
  };
}

// The program that a case runs: kavenor, or a companion command.
std::optional<std::string> programNamed(const std::string& name) {
  const std::map<std::string, std::string> programs{{"kavenor", KAVENOR_BINARY},
                                                    {"kavenor-w0d", KAVENOR_W0D_BINARY},
                                                    {"kavenor-margin", KAVENOR_MARGIN_BINARY},
                                                    {"kavenor-exact", KAVENOR_EXACT_BINARY},
                                                    {"kavenor-names", KAVENOR_NAMES_BINARY}};
  const auto found = programs.find(name);
  if (found == programs.end()) return std::nullopt;
  return found->second;
}

// In the child, in the case's folder: the stream `stream` on the file
// `name` of the folder, read from its start (0) or written from empty (1,
// 2) as a shell's redirection does.
std::function<void()> redirected(int stream, const std::string& name) {
  return [stream, name] {
    const int fd = stream == 0 ? ::open(name.c_str(), O_RDONLY)
                               : ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::dup2(fd, stream) < 0) ::_exit(125);
    ::close(fd);
  };
}

// Adds `step` to what the child does before exec.
void inChild(ProgramOptions& options, std::function<void()> step) {
  std::function<void()> before = options.in_child;
  options.in_child = [before, step] {
    if (before) before();
    step();
  };
}

// Carries out one line of the setup file in `folder`; adds run options.
// Returns false for a case that does not apply to this build.
bool applySetup(const std::vector<std::string>& line, const TempFolder& folder,
                ProgramOptions& options) {
  const std::string& what = line[0];
  const std::size_t words = line.size();
  if (what == "copy" && (words == 2 || words == 3)) {
    folder.copyData(line[1], words == 3 ? line[2] : "");
  } else if (what == "mkdir" && words == 2) {
    fs::create_directory(folder / line[1]);
  } else if (what == "symlink" && words == 3) {
    fs::create_symlink(line[2], folder / line[1]);
  } else if (what == "address-space-limit" && words == 2) {
    inChild(options, addressSpaceLimit(line[1]));
  } else if (what == "program" && words == 2 && programNamed(line[1])) {
    options.binary = *programNamed(line[1]);
  } else if ((what == "stdin" || what == "stdout-to" || what == "stderr-to") && words == 2) {
    inChild(options, redirected(what == "stdin" ? 0 : what == "stdout-to" ? 1 : 2, line[1]));
  } else if (what == "arguments" && words >= 2) {
    options.arguments.assign(line.begin() + 1, line.end());
  } else if (what == "environment" && words == 2 && line[1].find('=') != std::string::npos) {
    const std::string name = line[1].substr(0, line[1].find('='));
    const std::string value = line[1].substr(line[1].find('=') + 1);
    inChild(options, [name, value] { ::setenv(name.c_str(), value.c_str(), 1); });
  } else if (what == "build-without-mpi" && words == 1) {
#ifdef KAVENOR_MPI_BUILD
    return false;
#endif
  } else {
    ADD_FAILURE() << "setup: no such line: " << ::testing::PrintToString(line);
  }
  return true;
}

// Fills `folder` as the case's setup and in/ say; returns the run options,
// or nothing for a case that does not apply to this build.
std::optional<ProgramOptions> prepare(const fs::path& case_folder, const TempFolder& folder) {
  ProgramOptions options;
  for (const auto& line : listLines(case_folder / "setup")) {
    if (!applySetup(line, folder, options)) return std::nullopt;
  }
  if (fs::is_directory(case_folder / "in")) {
    for (const fs::directory_entry& entry : fs::directory_iterator(case_folder / "in")) {
      folder.write(entry.path().filename().string(), readFile(entry.path()));
    }
  }
  return options;
}

// The bytes of a file of the case; "" when it is not there.
std::string caseText(const fs::path& file) {
  return fs::exists(file) ? readFile(file) : std::string();
}

void expectStreams(const fs::path& case_folder, const TempFolder& folder,
                   const ProgramResult& run) {
  EXPECT_TRUE(sameBytes("standard output", readFile(case_folder / "stdout"), run.out));
  if (fs::exists(case_folder / "stderr")) {
    EXPECT_TRUE(sameBytes("report lines on standard error",
                          inFolder(readFile(case_folder / "stderr"), folder),
                          reportLines(run.err)));
  } else {
    EXPECT_TRUE(sameBytes("standard error", "", run.err));
  }
  EXPECT_EQ(run.signal, 0) << "killed by a signal";
  EXPECT_EQ(run.status, std::stoi(readFile(case_folder / "status"))) << "exit status";
}

void expectFiles(const fs::path& case_folder, const TempFolder& folder,
                 const std::map<std::string, std::string>& before) {
  if (fs::is_directory(case_folder / "after")) {
    for (const fs::directory_entry& entry : fs::directory_iterator(case_folder / "after")) {
      const std::string name = entry.path().filename().string();
      if (!folder.exists(name)) {
        ADD_FAILURE() << name << " is not in the folder after the run";
        continue;
      }
      EXPECT_TRUE(sameBytes(name, readFile(entry.path()), folder.read(name)));
    }
  }
  for (const auto& line : listLines(case_folder / "absent")) {
    EXPECT_FALSE(folder.exists(line[0])) << line[0] << " must not be in the folder";
  }
  for (const auto& [name, bytes] : before) {
    if (!folder.exists(name)) {
      ADD_FAILURE() << name << " was removed, it must be left as it was";
      continue;
    }
    EXPECT_TRUE(sameBytes(name + " (to be left as it was)", bytes, folder.read(name)));
  }
}

class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, Matches) {
  const fs::path case_folder = kCases / GetParam();
  SCOPED_TRACE("case tests/cli/cases/" + GetParam());
  TempFolder folder;
  const std::optional<ProgramOptions> options = prepare(case_folder, folder);
  if (!options) GTEST_SKIP() << "the case is for the build without MPI";
  std::map<std::string, std::string> before;
  for (const auto& line : listLines(case_folder / "unchanged")) {
    before[line[0]] = folder.read(line[0]);
  }

  const ProgramResult run =
      runProgram(folder.path(), caseText(case_folder / "answers"), *options);

  expectStreams(case_folder, folder, run);
  expectFiles(case_folder, folder, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Transcript, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// A wrong case folder path would otherwise pass with no case run.
TEST(TranscriptCases, AreFound) { EXPECT_FALSE(caseNames().empty()) << kCases; }

}  // namespace
}  // namespace kavenor::testing
