// kavenor: Fingerprints of fullerene isomers from their adjacency spectra,
// and the correspondence of isomers between two lists of them.
#include "app/dialogue.h"
#include "runtime/keyboard_interrupts.h"

int main() {
  kavenor::installKeyboardInterrupts();
  return kavenor::runDialogue();
}
