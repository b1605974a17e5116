// kavenor-margin: how close the Fingerprints of one or two fingerprint
// files come to the matching tolerance, as a report, an exit status that
// gives the verdict, and a picture.
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "command/command_error.h"
#include "command/command_main.h"
#include "command/exit_status.h"
#include "command/output_file.h"
#include "command/terminal_text_output.h"
#include "margin/margin_arguments.h"
#include "margin/margin_input.h"
#include "margin/margin_picture_content.h"
#include "margin/margin_plot.h"
#include "margin/margin_report.h"
#include "margin/margin_verdict.h"
#include "match/fingerprint_margins.h"
#include "records/run_stop.h"
#include "runtime/report.h"

namespace kavenor {
namespace {

void writeOut(const std::string& text) { writeStandardOutput(shownOn(STDOUT_FILENO, text)); }

// The tables as kavenor reads them: the first file whole, its record count
// the count of the other file (of which only that many records are read).
// A first file without a Fingerprint is refused.
std::vector<FingerprintInput> loadInputs(const std::vector<std::string>& names) {
  std::vector<FingerprintInput> inputs;
  inputs.push_back(loadWholeFingerprintFile(names[0]));
  if (inputs[0].file_records == 0) throw CommandError::input(names[0], "holds no Fingerprints");
  if (names.size() == 2) {
    inputs.push_back(loadFirstFingerprints(names[1], inputs[0].file_records));
  }
  return inputs;
}

struct Analysis {
  std::string report;
  PictureContent picture;
  int status = kExitSuccess;
};

Analysis analyse(const std::vector<std::string>& names,
                 const std::vector<FingerprintInput>& inputs) {
  Analysis analysis{reportHeading(), {}, kExitSuccess};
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

// The input files as files this run reads, for the picture's same-file rule.
std::vector<ReadFile> readFiles(const std::vector<std::string>& names) {
  std::vector<ReadFile> files;
  for (const std::string& name : names) {
    if (std::optional<ReadFile> file = readFileNamed(name, name)) files.push_back(*file);
  }
  return files;
}

int margins(const MarginArguments& arguments) {
  const std::vector<ReadFile> inputs = readFiles(arguments.files);
  if (arguments.picture) refuseOutputOfThisRun(*arguments.picture, inputs);
  const Analysis analysis = analyse(arguments.files, loadInputs(arguments.files));
  writeOut(analysis.report);
  if (!arguments.picture) return analysis.status;
  const PictureOutcome drawn = drawGapPicture(analysis.picture, *arguments.picture, inputs);
  if (drawn.interrupt != 0) {
    reportLine("interrupted by signal " + std::to_string(drawn.interrupt) + ": no picture");
    return exitStatusOfSignal(drawn.interrupt);
  }
  if (!drawn.error.empty()) {
    throw CommandError::noOutput("picture", drawn.error);
  }
  writeOut("\npicture: " + *arguments.picture + "\n");
  return analysis.status;
}

int runMargins(const CommandLine& line) {
  const MarginArguments arguments = marginArguments(line);
  try {
    return margins(arguments);
  } catch (const std::bad_alloc&) {
    // The reading of the files and their analysis alike: the memory stop's
    // report, as kavenor gives it.
    throw slotlessStop(StopCode::kOutOfMemory);
  }
}

}  // namespace
}  // namespace kavenor

int main(int argc, char** argv) {
  using namespace kavenor;
  return runCommand(marginCommand(), argc, argv, ProgressRequests::kIgnored, runMargins);
}
