// The whole run, from the banner to the final wait.
#pragma once

#include "pipeline/isomer_feed.h"

namespace kavenor {

// Runs the dialogue on the console and returns the exit status: 0 after the
// final wait, or the number of the run-time stop that ended it. `outside`,
// when not null, are flows of other processes (the compute ranks of a
// cluster job) that compute Fingerprints in the compute branch too. With
// `resume` the compute branch goes on from the files of an earlier run of
// the same job (see resumed_files.h) instead of emptying them.
int runDialogue(OutsideFlows* outside = nullptr, bool resume = false);

}  // namespace kavenor
