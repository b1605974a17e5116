// The whole run, from the banner to the final wait.
#pragma once

namespace kavenor {

// Runs the dialogue on the console and returns the exit status: 0 after the
// final wait, or the number of the run-time stop that ended it.
int runDialogue();

}  // namespace kavenor
