// The console streams: standard output and standard input as record
// sink and source, for the whole run.
#pragma once

#include "records/record_sink.h"
#include "records/record_source.h"

namespace kavenor {

// Units and names that reports print for the console streams.
inline constexpr int kConsoleInputUnit = -4;
inline constexpr int kConsoleOutputUnit = -1;
inline constexpr const char* kConsoleInputName = "CONIN$";
inline constexpr const char* kConsoleOutputName = "CONOUT$";

RecordSink& consoleOutput();
RecordSource& consoleInput();

}  // namespace kavenor
