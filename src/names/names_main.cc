// kavenor-names: names every fullerene isomer of an input by its canonical
// face spiral, its rank (the Atlas number of a complete set) and its point
// group.
#include <optional>
#include <string>
#include <vector>

#include "command/command_main.h"
#include "command/exit_status.h"
#include "command/output_file.h"
#include "exact/input_file.h"
#include "exact/worker_plan.h"
#include "names/isomer_names_pass.h"
#include "names/name_table.h"
#include "names/names_arguments.h"
#include "names/names_report.h"
#include "names_core/ranking.h"
#include "runtime/address_space.h"
#include "runtime/available_cores.h"
#include "runtime/report.h"
#include "runtime/worker_pool.h"

namespace kavenor::names {
namespace {

constexpr std::size_t kLinesPerWrite = 16384;

// Writes the table a stretch of lines at a time through `write`.
template <typename Write>
void writeTable(const NamedInput& named, const Ranking& ranking, const Write& write) {
  std::string text = nameTableHeader();
  for (std::size_t k = 0; k < named.names.size(); ++k) {
    appendNameLine(text, k + 1, named.names[k], ranking.ranks.general[k], ranking.ranks.ipr[k]);
    if ((k + 1) % kLinesPerWrite == 0) {
      write(text);
      text.clear();
    }
  }
  write(text);
}

int name(const NamesArguments& arguments) {
  std::vector<ReadFile> read;
  if (std::optional<ReadFile> file = operandFile(arguments.input)) read.push_back(*file);
  if (arguments.output) refuseOutputOfThisRun(*arguments.output, read);
  // The workers and read-ahead an address-space limit leaves room for.
  const exact::WorkerPlan plan = exact::planWorkers(availableCores(), addressSpaceLeft());
  WorkerPool pool(plan.workers);  // started while the input is opened
  exact::InputFile input(arguments.input);
  const NamedInput named = nameInput(input, pool, plan.reading);
  const Ranking ranking = rankIsomers(named.names, arguments.ipr_only);
  if (arguments.output) {
    OutputFile output(*arguments.output, read);
    writeTable(named, ranking, [&](const std::string& text) { output.write(text); });
    output.commit();
  } else {
    writeTable(named, ranking, [](const std::string& text) { writeStandardOutput(text); });
  }
  for (const std::string& line : namesReport(input.shownName(), named, ranking,
                                             arguments.ipr_only,
                                             arguments.output.value_or("standard output"))) {
    reportLine(line);
  }
  return kExitSuccess;
}

int run(const CommandLine& line) { return name(namesArguments(line)); }

}  // namespace
}  // namespace kavenor::names

int main(int argc, char** argv) {
  using namespace kavenor;
  return runCommand(names::namesCommand(), argc, argv, ProgressRequests::kIgnored, names::run);
}
