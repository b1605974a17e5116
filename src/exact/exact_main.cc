// kavenor-exact: pairs the isomers of two graph files exactly, by the
// canonical code of each isomer's plane embedding.
#include <sched.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command/command_main.h"
#include "command/exit_status.h"
#include "command/output_file.h"
#include "exact/exact_arguments.h"
#include "exact/exact_classes.h"
#include "exact/exact_pairing.h"
#include "exact/exact_report.h"
#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "exact/relation_check.h"
#include "exact/relation_output.h"
#include "exact/worker_pool.h"
#include "runtime/report.h"

namespace kavenor::exact {
namespace {

// One line of the report on standard error, under the program's tag.
void say(const std::string& line) { reportLine(line); }

// The cores this process may run on.
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string readWhole(InputFile& input) {
  std::string text;
  char part[1 << 16];
  for (std::size_t got; (got = input.readOn(part, sizeof part)) > 0;) text.append(part, got);
  return text;
}

// Checks the relation file; returns the exit status of the check.
int checkRelationFile(const std::string& name, const ExactClasses& classes,
                      const ExactPairing& pairing) {
  InputFile file(name);
  const RelationCheck check = checkRelation(readWhole(file), file.shownName(), classes, pairing);
  std::string listing;
  for (const std::string& finding : check.findings) listing += finding + "\n";
  writeStandardOutput(listing);
  say(checkSummary(file.shownName(), check));
  return check.wrong > 0 ? kExitDifference : kExitSuccess;
}

// A file named on the command line as a file this run reads.
std::optional<ReadFile> readFileOf(const std::string& name) {
  if (name != "-") return readFileNamed(name, name);
  const std::optional<FileIdentity> input = identityOfOpen(STDIN_FILENO);
  if (!input) return std::nullopt;
  return ReadFile{"standard input", *input};
}

// The inputs and the relation file to check, as files this run reads.
std::vector<ReadFile> filesRead(const ExactArguments& arguments) {
  std::vector<ReadFile> files;
  for (const std::string& name : {arguments.current, arguments.other}) {
    if (std::optional<ReadFile> file = readFileOf(name)) files.push_back(*file);
  }
  if (arguments.check) {
    if (std::optional<ReadFile> file = readFileOf(*arguments.check)) files.push_back(*file);
  }
  return files;
}

void requireIsomers(const InputFile& input, const FileDigests& digests) {
  if (digests.isomers.empty()) throw InputRefusal(input.shownName() + ": holds no isomers");
}

int pair(const ExactArguments& arguments) {
  const std::vector<ReadFile> read = filesRead(arguments);
  if (arguments.relation) refuseOutputOfThisRun(*arguments.relation, read);
  WorkerPool pool(usableCores());  // started while the inputs are opened
  InputFile current_input(arguments.current);
  std::optional<InputFile> opened_other;
  const auto [current, other] = digestInputs(current_input, arguments.other, opened_other, pool);
  const InputFile& other_input = *opened_other;
  requireIsomers(current_input, current);
  requireIsomers(other_input, other);
  const ExactClasses classes =
      classifyIsomers(current_input, current, other_input, other, pool);
  const ExactPairing pairing = pairByClasses(classes);
  if (arguments.relation) writeRelationFile(*arguments.relation, pairing, read, pool);
  for (const std::string& line :
       pairingReport(current_input.shownName(), current, other_input.shownName(), other, pairing,
                     arguments.relation.value_or("none (with --check only -o writes one)"))) {
    say(line);
  }
  say(confirmationLine(classes));
  if (arguments.check) return checkRelationFile(*arguments.check, classes, pairing);
  return pairing.oneToOne() ? kExitSuccess : kExitDifference;
}

int run(const CommandLine& line) { return pair(exactArguments(line)); }

}  // namespace
}  // namespace kavenor::exact

int main(int argc, char** argv) {
  using namespace kavenor;
  return runCommand(exact::exactCommand(), argc, argv, ProgressRequests::kIgnored, exact::run);
}
