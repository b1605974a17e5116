// The console streams: standard output and standard input as record
// sink and source, for the whole run.
#pragma once

#include "textio/record_sink.h"
#include "textio/record_source.h"

namespace kavenor {

RecordSink& consoleOutput();
RecordSource& consoleInput();

}  // namespace kavenor
