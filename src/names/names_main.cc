// kavenor-names: names every fullerene isomer of an input by its canonical
// face spiral, its rank (the Atlas number of a complete set) and its point
// group.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "exact/input_file.h"
#include "exact/worker_pool.h"
#include "names/isomer_names_pass.h"
#include "names/name_table.h"
#include "names/names_arguments.h"
#include "names/names_report.h"
#include "names/table_output.h"
#include "names_core/ranking.h"
#include "runtime/available_cores.h"
#include "runtime/report.h"

namespace kavenor::names {
namespace {

constexpr const char* kName = "kavenor-names";
constexpr std::size_t kLinesPerWrite = 16384;

bool writeOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

void writeTable(const NamedInput& named, const Ranking& ranking, TableOutput& output) {
  std::string text = nameTableHeader();
  for (std::size_t k = 0; k < named.names.size(); ++k) {
    appendNameLine(text, k + 1, named.names[k], ranking.ranks.general[k], ranking.ranks.ipr[k]);
    if ((k + 1) % kLinesPerWrite == 0) {
      output.write(text);
      text.clear();
    }
  }
  output.write(text);
  output.commit();
}

int run(const NamesArguments& arguments) {
  if (arguments.output && isSameFile(arguments.input, *arguments.output)) {
    reportUsageError("the output " + *arguments.output + " is the input");
    return 2;
  }
  exact::WorkerPool pool(availableCores());
  exact::InputFile input(arguments.input);
  const NamedInput named = nameInput(input, pool);
  const Ranking ranking = rankIsomers(named.names, arguments.ipr_only);
  TableOutput output(arguments.output);
  writeTable(named, ranking, output);
  for (const std::string& line :
       namesReport(input.shownName(), named, ranking, arguments.ipr_only, output.shownName())) {
    reportLine(line);
  }
  return 0;
}

}  // namespace
}  // namespace kavenor::names

int main(int argc, char** argv) {
  using namespace kavenor::names;
  kavenor::setReportTag(kName);
  const NamesArguments arguments =
      parseNamesArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (arguments.action) {
    case NamesAction::kHelp:
      return writeOut(namesUsage()) ? 0 : 2;
    case NamesAction::kVersion:
      return writeOut(std::string(kName) + " " + KAVENOR_VERSION + "\n") ? 0 : 2;
    case NamesAction::kUsageError:
      kavenor::reportUsageError(arguments.error);
      return 2;
    case NamesAction::kName:
      break;
  }
  try {
    return run(arguments);
  } catch (const kavenor::exact::InputRefusal& refusal) {
    kavenor::reportLine(refusal.what());
  } catch (const OutputFailure& failure) {
    kavenor::reportLine(failure.what());
  } catch (const std::bad_alloc&) {
    kavenor::reportLine("out of memory");
  }
  return 2;
}
