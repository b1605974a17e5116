// kavenor-margin: how close the Fingerprints of one or two fingerprint
// files come to the matching tolerance, as a report and a picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "margin/margin_arguments.h"
#include "margin/margin_input.h"
#include "margin/margin_plot.h"
#include "margin/margin_report.h"
#include "match/fingerprint_margins.h"
#include "runtime/report.h"
#include "runtime/run_end.h"

namespace kavenor {
namespace {

constexpr const char* kName = "kavenor-margin";

// Writes all of `text` to standard output; false when it cannot.
bool writeOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

int failure(const std::string& what) {
  reportLine(what);
  return 1;
}

struct Analysis {
  std::string report;
  std::vector<GapSeries> series;
  std::string title;
};

Analysis analyse(const std::vector<std::string>& names,
                 const std::vector<std::vector<double>>& tables) {
  Analysis analysis{reportHeading(), {}, "Fingerprint gaps: " + names[0]};
  // Every curve has a label of its own, also when one file is given twice.
  for (std::size_t k = 0; k < names.size(); ++k) {
    ListMargins margins = listMargins(tables[k], kReportedPairs);
    analysis.report += listSection(names[k], margins);
    analysis.series.push_back({"nearest neighbour in " + names[k] + (k == 1 ? " (other file)" : ""),
                               std::move(margins.nearest)});
  }
  if (names.size() == 2) {
    PairingMargins pairing = pairingMargins(tables[0], tables[1]);
    analysis.report += pairingSection(names[0], names[1], pairing);
    analysis.series.push_back({"second-nearest in the other file, per paired isomer",
                               std::move(pairing.runner_up_gaps)});
    analysis.title += " and " + names[1];
  }
  return analysis;
}

int runMargins(const MarginArguments& arguments) {
  std::vector<std::vector<double>> tables;
  try {
    for (const std::string& name : arguments.files) {
      tables.push_back(loadWholeFingerprintFile(name));
    }
  } catch (const RunStop& stop) {
    return finishWithStop(stop);
  }
  const Analysis analysis = analyse(arguments.files, tables);
  if (!writeOut(analysis.report)) {
    return failure(std::string("cannot write the report: ") + std::strerror(errno));
  }
  if (!arguments.picture) return 0;
  const std::string error = drawGapPicture(analysis.series, *arguments.picture, analysis.title);
  if (!error.empty()) return failure("no picture: " + error);
  return writeOut("\npicture: " + *arguments.picture + "\n") ? 0 : 1;
}

}  // namespace
}  // namespace kavenor

int main(int argc, char** argv) {
  using namespace kavenor;
  setReportTag(kName);
  const MarginArguments arguments =
      parseMarginArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (arguments.action) {
    case MarginAction::kHelp:
      return writeOut(marginUsage()) ? 0 : 1;
    case MarginAction::kVersion:
      return writeOut(std::string(kName) + " " + KAVENOR_VERSION + "\n") ? 0 : 1;
    case MarginAction::kUsageError:
      reportUsageError(arguments.error);
      return 2;
    case MarginAction::kReport:
      break;
  }
  try {
    return runMargins(arguments);
  } catch (const std::bad_alloc&) {
    // The reading of the files and their analysis alike.
    return finishWithStop(slotlessStop(StopCode::kOutOfMemory));
  }
}
