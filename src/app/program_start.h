// What the program does before and around the dialogue, with MPI
// (mpi_main.cc) and without (main.cc).
#pragma once

#include "pipeline/isomer_feed.h"

namespace kavenor {

// Sets the report tag and answers the command line (program_arguments.h):
// the exit status when it ends the program (--help, --version, a usage
// error), or -1 when the dialogue follows, resumed when `resume` is set.
int answerCommandLine(int argc, char** argv, bool& resume);

// Installs the keyboard interrupts and the progress request, then runs the
// dialogue (dialogue.h) and returns its exit status.
int runDialogueProgram(bool resume, OutsideFlows* outside = nullptr);

}  // namespace kavenor
