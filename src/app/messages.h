// The texts of the dialogue.
#pragma once

namespace kavenor::messages {

// The tag that begins every report line of the program.
inline constexpr const char* kReportTag = "kavenor";

inline constexpr const char* kTitle = "Kavenor";
// Adjacent literals join into one text, so the blank that ends a piece belongs to the message.
inline constexpr const char* kDescription =
    "Read adjacent matrix of vertices of fullrene outputted by CaGe (.w0d) and "
    "calculate eigenvalues then generate fingerprints";
inline constexpr const char* kAuthorLine =
    "Written by the kavenor developers, 2026";
inline constexpr const char* kAskFileName = "Input filename";
// The file name is written out here and in the closing texts below, apart from kResultFile,
// kListingFile and kRelationFile; renaming an output file means changing both.
inline constexpr const char* kLoadingResults =
    "The fingerprints will be loaded from result.txt directly";
inline constexpr const char* kAskAtoms = "Input number of atoms";
inline constexpr const char* kAskIsomers =
    "Input number of isomers recorded in this file";
inline constexpr const char* kAskListing =
    "If also output reformatted adjacent matrix? 0/1=no/yes";
inline constexpr const char* kPleaseWait = "Please wait...";
inline constexpr const char* kResultsDone =
    "Done! The results shown above have also been outputted to result.txt in "
    "current folder";
inline constexpr const char* kListingDone =
    "Reformatted adjacent matrix has been outputted to isomat.txt in current "
    "folder";
inline constexpr const char* kAskOtherFile =
    "Make connection for the result with which file?";
inline constexpr const char* kPressEnter = "Press Enter to exit";
// The final wait's own prompt, after kPressEnter.
inline constexpr const char* kContinue = "(press Enter to continue)";

// The matching.
inline constexpr const char* kPairingHeading =
    "The connection between isomers recorded in the two files";
inline constexpr const char* kPairingColumns =
    "     Current file                   Another file";
// Stands between the two number fields of a pair's line; the leading blanks are the gap after the
// first number.
inline constexpr const char* kPairArrow = "           -------->";
// writePairingLine sets the isomer's number between this and kNoPartnerAfter, which therefore
// brings its own leading blank.
inline constexpr const char* kNoPartnerBefore = "Warning: Cannot find connection for isomer";
inline constexpr const char* kNoPartnerAfter = " of current file";
// The relation file's records, and the already-linked warning the console
// shows as they are: relation/relation_texts.h.
inline constexpr const char* kRelationDone =
    "Done! The relationship shown above has also been outputted to relat.txt "
    "in current folder";
inline constexpr const char* kAdviceTighten =
    "You may need to tighten the criteria for comparison";
inline constexpr const char* kAdviceLower = "You may need to lower the criteria for comparison";

inline constexpr const char* kResultFile = "result.txt";
inline constexpr const char* kListingFile = "isomat.txt";
inline constexpr const char* kRelationFile = "relat.txt";

// The refusals of a resumed compute branch, each followed by the isomer's
// number (where there is one) and the reason's end.
inline constexpr const char* kResumeTooMany =
    "the file holds more records than the isomers of this run, so it is kept as it is";
// wholeRecords adds a blank, the number and then the end: for record 7, "the file's record 7 is
// not that isomer's, so the file is kept as it is".
inline constexpr const char* kResumeMisnumbered = "the file's record";
inline constexpr const char* kResumeMisnumberedEnd =
    " is not that isomer's, so the file is kept as it is";
// Joined in the same way by requireSame, for a difference in either result.txt or isomat.txt; the
// number is that of the isomer computed again.
inline constexpr const char* kResumeDiffers = "the file does not belong to this graph file: isomer";
inline constexpr const char* kResumeDiffersEnd =
    " computed again differs from the file's, so the files are kept as they are";

// The progress line: "kavenor: 1200 of 31924 isomers done, 2500.0 isomers/s,
// 0:00:01 elapsed, about 0:00:12 remaining".
inline constexpr const char* kProgressOf = " of ";
inline constexpr const char* kProgressDone = " isomers done, ";
inline constexpr const char* kProgressRate = " isomers/s, ";
// Ends in "about " so that either a clock time with kProgressRemaining or kProgressNoEstimate can
// follow.
inline constexpr const char* kProgressElapsed = " elapsed, about ";
inline constexpr const char* kProgressRemaining = " remaining";
// Used while the rate is zero, when the remaining time would need a division by zero; the question
// mark takes the clock time's place.
inline constexpr const char* kProgressNoEstimate = "? remaining";

// The command line, and the reports outside the dialogue.
inline constexpr const char* kUsage = "usage: kavenor [--resume | --help | --version]";
// usageErrorLine adds the argument in quotes, a semicolon and kUsage: for -x, "unknown argument
// '-x'; usage: kavenor ...".
inline constexpr const char* kUnknownArgument = "unknown argument";
// Chosen when there is more than one argument and no unknown one was found to name, as for --help
// --version.
inline constexpr const char* kOneArgumentOnly = "one argument at most";
// Written as it stands, so each line carries its own line end. The first line repeats kUsage, and
// the status for bad usage repeats kUsageStatus; a change to either has to be made here too.
inline constexpr const char* kHelp =
    "usage: kavenor [--resume | --help | --version]\n"
    "\n"
    "Computes the Fingerprint of every isomer of a graph file (result.txt, and\n"
    "isomat.txt on request) and pairs the isomers of two fingerprint files\n"
    "(relat.txt). It asks its questions on standard input and answers on\n"
    "standard output; the output files are written in the current folder.\n"
    "\n"
    "  --resume   the same dialogue, with the same answers; the compute branch\n"
    "             keeps the whole records of the result.txt (and isomat.txt)\n"
    "             of an earlier run of the same job that stopped, and goes on\n"
    "             from the next isomer\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "kill -USR1 writes the compute branch's progress to standard error.\n"
    "Exit status: 0 at a normal end, 2 for bad usage, 143 after SIGTERM,\n"
    "otherwise the number of the stop that ended the run (see kavenor(1)).\n";
// main returns kUsageStatus after reporting this, before any dialogue starts.
inline constexpr const char* kPlainBuildUnderLauncher =
    "started as one of several tasks of a parallel launcher, but this build runs "
    "as one process: use the MPI build (make mpi) for a job of several tasks, or start one "
    "task";

}  // namespace kavenor::messages
