#include "app/dialogue.h"

#include <cstdint>
#include <new>
#include <string>

#include "app/isomer_loop.h"
#include "app/messages.h"
#include "app/run_arrays.h"
#include "match/match_fingerprints.h"
#include "spectra/fingerprint_file.h"
#include "textio/console.h"
#include "textio/file_slots.h"
#include "textio/free_form_read.h"
#include "textio/routine_stack.h"
#include "textio/run_end.h"
#include "textio/text_field.h"

namespace kavenor {
namespace {

constexpr int kInputSlot = 10;
constexpr int kListingSlot = 11;
constexpr int kResultSlot = 12;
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

void computeBranch(std::int32_t atoms, std::int32_t isomers, RunArrays& arrays) {
  ActiveRoutine active("app");
  bool listing = askInteger(messages::kAskListing) == 1;
  if (listing) openSlot(kListingSlot, messages::kListingFile, OpenStatus::kReplace);
  openSlot(kResultSlot, messages::kResultFile, OpenStatus::kReplace);
  say(messages::kPleaseWait);
  IsomerLoop loop{slotSource(kInputSlot),
                  listing ? &slotSink(kListingSlot) : nullptr,
                  consoleOutput(),
                  slotSink(kResultSlot),
                  atoms,
                  isomers,
                  arrays.matrix,
                  arrays.spectrum.data(),
                  arrays.current.data()};
  computeIsomers(loop, usableWorkers());
  closeSlot(kInputSlot);
  closeSlot(kListingSlot);
  closeSlot(kResultSlot);
  sayLong(messages::kResultsDone);
  if (listing) sayLong(messages::kListingDone);
  consoleOutput().writeFreeForm();
}

void runSteps() {
  ActiveRoutine active("app");
  writeBanner();
  std::string name = askFileName(messages::kAskFileName);
  openSlot(kInputSlot, name, OpenStatus::kOld);
  const bool load = textEquals(name, messages::kResultFile);
  if (load) say(messages::kLoadingResults);
  std::int32_t atoms = askInteger(messages::kAskAtoms);
  std::int32_t isomers = askInteger(messages::kAskIsomers);
  RunArrays arrays(atoms, isomers);
  if (load) {
    loadFingerprintTable(slotSource(kInputSlot), isomers, arrays.current.data());
    closeSlot(kInputSlot);
  } else {
    computeBranch(atoms, isomers, arrays);
  }
  name = askFileName(messages::kAskOtherFile);
  openSlot(kInputSlot, name, OpenStatus::kOld);
  loadFingerprintTable(slotSource(kInputSlot), isomers, arrays.other.data());
  closeSlot(kInputSlot);
  matchFingerprints(consoleOutput(), arrays.current.data(), arrays.other.data(),
                    isomers, arrays.link.data());
  say(messages::kPressEnter);
  waitForLine();
}

}  // namespace

int runDialogue() {
  try {
    runSteps();
  } catch (const RunStop& stop) {
    return finishWithStop(stop);
  } catch (const std::bad_alloc&) {
    return finishWithStop(slotlessStop(StopCode::kOutOfMemory));
  }
  return endRun();
}

}  // namespace kavenor
