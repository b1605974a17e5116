// kavenor-exact: pairs the isomers of two graph files exactly, by the
// canonical code of each isomer's plane embedding.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/command_main.h"
#include "command/exit_status.h"
#include "command/output_file.h"
#include "exact/classify_isomers.h"
#include "exact/exact_arguments.h"
#include "exact/exact_report.h"
#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "exact/relation_check.h"
#include "exact/relation_output.h"
#include "exact/worker_plan.h"
#include "isomer_code/exact_pairing.h"
#include "runtime/address_space.h"
#include "runtime/available_cores.h"
#include "runtime/report.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {
namespace {

// One line of the report on standard error, under the program's tag.
void say(const std::string& line) { reportLine(line); }

std::string readWhole(InputFile& input) {
  std::string text;
  char part[1 << 16];
  for (std::size_t got; (got = input.readOn(part, sizeof part)) > 0;) text.append(part, got);
  return text;
}

// Checks the relation file; returns the exit status of the check.
int checkRelationFile(const std::string& name, const std::string& current,
                      const ExactClasses& classes, const ExactPairing& pairing) {
  InputFile file(name);
  const RelationCheck check =
      checkRelation(readWhole(file), file.shownName(), current, classes, pairing);
  std::string listing;
  for (const std::string& finding : check.findings) listing += finding + "\n";
  writeStandardOutput(listing);
  say(checkSummary(file.shownName(), check));
  return check.wrong > 0 ? kExitDifference : kExitSuccess;
}

// The inputs and the relation file to check, as files this run reads.
std::vector<ReadFile> filesRead(const ExactArguments& arguments) {
  std::vector<ReadFile> files;
  for (const std::string& name : {arguments.current, arguments.other}) {
    if (std::optional<ReadFile> file = operandFile(name)) files.push_back(*file);
  }
  if (arguments.check) {
    if (std::optional<ReadFile> file = operandFile(*arguments.check)) files.push_back(*file);
  }
  return files;
}

void requireIsomers(const InputFile& input, const FileDigests& digests) {
  if (digests.isomers.size() == 0) throw InputRefusal(input.shownName() + ": holds no isomers");
}

// Opens the other input and reads both at once; when the other cannot be
// opened, the current input's refusal, if it has one, comes first.
std::pair<FileDigests, FileDigests> readInputs(InputFile& current_input,
                                               std::optional<InputFile>& other_input,
                                               const std::string& other_name, WorkerPool& pool,
                                               const ReadingPlan& plan) {
  try {
    other_input.emplace(other_name);
  } catch (const InputRefusal&) {
    digestInput(current_input, pool, plan);
    throw;
  }
  return digestInputs(current_input, *other_input, pool, plan);
}

int pair(const ExactArguments& arguments) {
  const std::vector<ReadFile> read = filesRead(arguments);
  if (arguments.relation) refuseOutputOfThisRun(*arguments.relation, read);
  const WorkerPlan plan = planWorkers(availableCores(), addressSpaceLeft());
  WorkerPool pool(plan.workers);  // the run's workers, for every pass
  InputFile current_input(arguments.current);
  std::optional<InputFile> opened_other;
  auto [current, other] =
      readInputs(current_input, opened_other, arguments.other, pool, plan.reading);
  const InputFile& other_input = *opened_other;
  requireIsomers(current_input, current);
  requireIsomers(other_input, other);
  ExactClasses classes = classifyIsomers(current_input, current, other_input, other, pool);
  // From here on the pairing needs the classes and their order alone.
  const InputCounts current_counts = countsOf(current);
  const InputCounts other_counts = countsOf(other);
  current.isomers.clear();
  other.isomers.clear();
  const ExactPairing pairing = pairByClasses(classes);
  classes.order = DigestOrder();
  if (arguments.relation) writeRelationFile(*arguments.relation, pairing, read, pool);
  for (const std::string& line :
       pairingReport(current_input.shownName(), current_counts, other_input.shownName(),
                     other_counts, pairing,
                     arguments.relation.value_or("none (with --check only -o writes one)"))) {
    say(line);
  }
  say(confirmationLine(classes));
  if (arguments.check) {
    return checkRelationFile(*arguments.check, current_input.shownName(), classes, pairing);
  }
  return pairing.oneToOne() ? kExitSuccess : kExitDifference;
}

int run(const CommandLine& line) { return pair(exactArguments(line)); }

}  // namespace
}  // namespace kavenor::exact

int main(int argc, char** argv) {
  using namespace kavenor;
  keepAllocatorLean();
  return runCommand(exact::exactCommand(), argc, argv, ProgressRequests::kIgnored, exact::run);
}
