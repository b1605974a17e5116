// kavenor-exact: pairs the isomers of two graph files exactly, by the
// canonical code of each isomer's plane embedding.
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact_arguments.h"
#include "exact/classify_isomers.h"
#include "isomer_code/exact_pairing.h"
#include "exact/exact_report.h"
#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "exact/relation_check.h"
#include "exact/relation_output.h"
#include "exact/worker_plan.h"
#include "runtime/address_space.h"
#include "runtime/available_cores.h"
#include "runtime/report.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {
namespace {

constexpr const char* kName = "kavenor-exact";

// One line of the report on standard error, under the program's tag.
void say(const std::string& line) { reportLine(line); }

bool writeOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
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
  if (!writeOut(listing)) {
    say("cannot write the findings to standard output");
    return 2;
  }
  say(checkSummary(file.shownName(), check));
  return check.wrong > 0 ? 1 : 0;
}

// Opens both inputs; when the other cannot be opened, the current input's
// refusal, if it has one, comes first.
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

int run(const ExactArguments& arguments) {
  const WorkerPlan plan = planWorkers(availableCores(), addressSpaceLeft());
  WorkerPool pool(plan.workers);  // the run's workers, for every pass
  InputFile current_input(arguments.current);
  std::optional<InputFile> opened_other;
  auto [current, other] =
      readInputs(current_input, opened_other, arguments.other, pool, plan.reading);
  const InputFile& other_input = *opened_other;
  ExactClasses classes = classifyIsomers(current_input, current, other_input, other, pool);
  // From here on the pairing needs the classes and their order alone.
  const InputCounts current_counts = countsOf(current);
  const InputCounts other_counts = countsOf(other);
  current.isomers.clear();
  other.isomers.clear();
  const ExactPairing pairing = pairByClasses(classes);
  classes.order = DigestOrder();
  std::vector<std::string> keep{arguments.current, arguments.other};
  if (arguments.check) keep.push_back(*arguments.check);
  writeRelationFile(arguments.relation, pairing, keep, pool);
  for (const std::string& line :
       pairingReport(current_input.shownName(), current_counts, other_input.shownName(),
                     other_counts, pairing, arguments.relation)) {
    say(line);
  }
  say(confirmationLine(classes));
  if (arguments.check) return checkRelationFile(*arguments.check, classes, pairing);
  return pairing.oneToOne() ? 0 : 1;
}

}  // namespace
}  // namespace kavenor::exact

int main(int argc, char** argv) {
  using namespace kavenor::exact;
  kavenor::setReportTag(kName);
  kavenor::keepAllocatorArenasFew();
  const ExactArguments arguments =
      parseExactArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (arguments.action) {
    case ExactAction::kHelp:
      return writeOut(exactUsage()) ? 0 : 2;
    case ExactAction::kVersion:
      return writeOut(std::string(kName) + " " + KAVENOR_VERSION + "\n") ? 0 : 2;
    case ExactAction::kUsageError:
      kavenor::reportUsageError(arguments.error);
      return 2;
    case ExactAction::kPair:
      break;
  }
  try {
    return run(arguments);
  } catch (const InputRefusal& refusal) {
    say(refusal.what());
  } catch (const std::bad_alloc&) {
    say("out of memory");
  }
  return 2;
}
