/*
 * Each stream is a function-local static, built at the first call and shared by all later callers.
 */
#include "textio/console.h"

#include <unistd.h>

#include "textio/run_stop.h"

namespace kavenor {

RecordSink& consoleOutput() {
  static DescriptorSink sink(STDOUT_FILENO, kConsoleOutputUnit,
                             kConsoleOutputName);
  return sink;
}

RecordSource& consoleInput() {
  static ConsoleInput source(STDIN_FILENO);
  return source;
}

}  // namespace kavenor
