// kavenor-margin: how close the Fingerprints of one or two fingerprint
// files come to the matching tolerance, as a report, an exit status that
// gives the verdict, and a picture.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "margin/margin_arguments.h"
#include "margin/margin_input.h"
#include "margin/margin_picture_content.h"
#include "margin/margin_plot.h"
#include "margin/margin_report.h"
#include "margin/margin_terminal_text.h"
#include "margin/margin_verdict.h"
#include "match/fingerprint_margins.h"
#include "runtime/report.h"
#include "runtime/run_end.h"

namespace kavenor {
namespace {

constexpr const char* kName = "kavenor-margin";

bool writeOut(const std::string& text) { return writeShown(STDOUT_FILENO, text); }

int failure(const std::string& what) {
  reportLine(shownOn(STDERR_FILENO, what));
  return kMarginFailure;
}

// The tables as kavenor reads them: the first file whole, its record count
// the count of the other file (of which only that many records are read).
std::vector<FingerprintInput> loadInputs(const std::vector<std::string>& names) {
  std::vector<FingerprintInput> inputs;
  inputs.push_back(loadWholeFingerprintFile(names[0]));
  if (names.size() == 2) {
    inputs.push_back(loadFirstFingerprints(names[1], inputs[0].file_records));
  }
  return inputs;
}

struct Analysis {
  std::string report;
  PictureContent picture;
  int status = kMarginSafe;
};

Analysis analyse(const std::vector<std::string>& names,
                 const std::vector<FingerprintInput>& inputs) {
  Analysis analysis{reportHeading(), {}, kMarginSafe};
  std::vector<ListMargins> lists;
  for (std::size_t k = 0; k < names.size(); ++k) {
    lists.push_back(listMargins(inputs[k].table, kReportedPairs));
    analysis.report += listSection(names[k], lists.back(), inputs[k].file_records);
  }
  std::optional<PairingMargins> pairing;
  if (names.size() == 2) {
    pairing = pairingMargins(inputs[0].table, inputs[1].table);
    analysis.report +=
        pairingSection(names[0], names[1], inputs[0].file_records, *pairing);
  }
  analysis.status = marginStatus(lists, pairing ? &*pairing : nullptr);
  analysis.picture =
      pictureContent(names, lists, pairing ? &*pairing : nullptr, analysis.status);
  return analysis;
}

int runMargins(const MarginArguments& arguments) {
  std::vector<FingerprintInput> inputs;
  try {
    inputs = loadInputs(arguments.files);
  } catch (const RunStop& stop) {
    finishWithStop(stop);
    return kMarginFailure;
  }
  const Analysis analysis = analyse(arguments.files, inputs);
  if (!writeOut(analysis.report)) {
    return failure(std::string("cannot write the report: ") + std::strerror(errno));
  }
  if (!arguments.picture) return analysis.status;
  const PictureOutcome drawn = drawGapPicture(analysis.picture, *arguments.picture);
  if (drawn.interrupt != 0) {
    failure("interrupted by signal " + std::to_string(drawn.interrupt) + ": no picture");
    return 128 + drawn.interrupt;
  }
  if (!drawn.error.empty()) return failure("no picture: " + drawn.error);
  return writeOut("\npicture: " + *arguments.picture + "\n") ? analysis.status : kMarginFailure;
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
      return writeOut(marginUsage()) ? 0 : kMarginFailure;
    case MarginAction::kVersion:
      return writeOut(std::string(kName) + " " + KAVENOR_VERSION + "\n") ? 0 : kMarginFailure;
    case MarginAction::kUsageError:
      reportUsageError(shownOn(STDERR_FILENO, arguments.error));
      return kMarginFailure;
    case MarginAction::kReport:
      break;
  }
  try {
    return runMargins(arguments);
  } catch (const std::bad_alloc&) {
    // The reading of the files and their analysis alike: the memory stop's
    // report, and the status of a command that could not give its verdict.
    finishWithStop(slotlessStop(StopCode::kOutOfMemory));
    return kMarginFailure;
  }
}
