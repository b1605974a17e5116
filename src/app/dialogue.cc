#include "app/dialogue.h"

#include <cstdint>
#include <new>
#include <string>

#include "app/isomer_loop.h"
#include "app/messages.h"
#include "app/run_arrays.h"
#include "app/pairing_output.h"
#include "app/resumed_files.h"
#include "match/pairing.h"
#include "spectra/fingerprint_file.h"
#include "runtime/console.h"
#include "runtime/file_slots.h"
#include "records/free_form_read.h"
#include "runtime/routine_stack.h"
#include "runtime/run_end.h"
#include "records/text_field.h"
#include "spectra/solver_concurrency.h"

namespace kavenor {
namespace {

constexpr std::size_t kFileNameWidth = 80;

void say(const char* text) { consoleOutput().writeFreeForm({FreeText{text}}); }
void sayLong(const char* text) { consoleOutput().writeFixedLayout({TextField{text}}); }

std::int32_t askInteger(const char* prompt) {
  say(prompt);
  std::int32_t value = 0;
  readFreeForm(consoleInput(), value);
  return value;
}

std::string askFileName(const char* prompt) {
  say(prompt);
  return readTextField(consoleInput(), kFileNameWidth);
}

void writeBanner() {
  say(messages::kTitle);
  sayLong(messages::kDescription);
  say(messages::kAuthorLine);
  consoleOutput().writeFreeForm();
}

// Resumed, the output files keep what an earlier run of the job left, and
// the loop goes on after the isomers that are whole in them.
void computeBranch(RunArrays& arrays, OutsideFlows* outside, bool resume) {
  ActiveRoutine active("app");
  bool listing = askInteger(messages::kAskListing) == 1;
  const OpenStatus output = resume ? OpenStatus::kKeep : OpenStatus::kReplace;
  if (listing) openSlot(Slot::kListing, messages::kListingFile, output);
  openSlot(Slot::kResult, messages::kResultFile, output);
  say(messages::kPleaseWait);
  const IsomerFiles files{slotSource(Slot::kInput),
                          listing ? &slotSink(Slot::kListing) : nullptr, consoleOutput(),
                          slotSink(Slot::kResult)};
  IsomerLoop loop(files, arrays, outside);
  if (resume) resumeFromFiles(loop, arrays, listing);
  loop.run(usableSolverThreads());
  closeSlot(Slot::kInput);
  closeSlot(Slot::kListing);
  closeSlot(Slot::kResult);
  sayLong(messages::kResultsDone);
  if (listing) sayLong(messages::kListingDone);
  consoleOutput().writeFreeForm();
}

// Pairs the current table with the other one on the console and in the
// relation file, then closes it and gives the closing message and advice.
void matchTables(RunArrays& arrays) {
  ActiveRoutine active("app");
  openSlot(Slot::kRelation, messages::kRelationFile, OpenStatus::kReplace);
  say(messages::kPairingHeading);
  say(messages::kPairingColumns);
  // The other table is not needed after the pairing: the search sorts it in
  // place, and the lines are written as they are found.
  RecordSink& relation = slotSink(Slot::kRelation);
  Pairing pairing = pairFingerprintsInPlace(
      arrays.current.span(), arrays.other.span(), arrays.link.span(),
      [&relation](std::int32_t isomer, const PairingLine& line) {
        writePairingLine(isomer, line, consoleOutput(), relation);
      });
  closeSlot(Slot::kRelation);
  sayLong(messages::kRelationDone);
  if (pairing.claimed_twice) say(messages::kAdviceTighten);
  if (pairing.unpaired) say(messages::kAdviceLower);
}

void runSteps(OutsideFlows* outside, bool resume) {
  ActiveRoutine active("app");
  writeBanner();
  std::string name = askFileName(messages::kAskFileName);
  openSlot(Slot::kInput, name, OpenStatus::kOld);
  const bool load = textEquals(name, messages::kResultFile);
  if (load) say(messages::kLoadingResults);
  std::int32_t atoms = askInteger(messages::kAskAtoms);
  std::int32_t isomers = askInteger(messages::kAskIsomers);
  RunArrays arrays(atoms, isomers);
  if (load) {
    loadFingerprintTable(slotSource(Slot::kInput), arrays.current.span());
    closeSlot(Slot::kInput);
  } else {
    computeBranch(arrays, outside, resume);
  }
  name = askFileName(messages::kAskOtherFile);
  openSlot(Slot::kInput, name, OpenStatus::kOld);
  loadFingerprintTable(slotSource(Slot::kInput), arrays.other.span());
  closeSlot(Slot::kInput);
  matchTables(arrays);
  say(messages::kPressEnter);
  waitForLine(messages::kContinue);
}

}  // namespace

int runDialogue(OutsideFlows* outside, bool resume) {
  try {
    runSteps(outside, resume);
  } catch (const RunStop& stop) {
    return finishWithStop(stop);
  } catch (const std::bad_alloc&) {
    return finishWithStop(slotlessStop(StopCode::kOutOfMemory));
  }
  return endRun();
}

}  // namespace kavenor
