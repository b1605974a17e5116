/*
 * Wraps descriptors 1 and 0 as one shared sink and one shared source, each built on first use and
 * reused afterwards.
 */
#include "runtime/console.h"

#include <unistd.h>

#include "records/console_input.h"
#include "records/descriptor_sink.h"

namespace kavenor {

RecordSink& consoleOutput() {
  static DescriptorSink sink(STDOUT_FILENO, kConsoleOutputUnit,
                             kConsoleOutputName);
  return sink;
}

RecordSource& consoleInput() {
  static ConsoleInput source(STDIN_FILENO, kConsoleInputUnit, kConsoleInputName);
  return source;
}

}  // namespace kavenor
