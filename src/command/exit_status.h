// The exit statuses of the companion commands (kavenor-w0d, kavenor-margin,
// kavenor-exact, ...): the same status for the same kind of ending in each.
// README's "Exit status" section and each man page show this table.
#pragma once

namespace kavenor {

// The command did its work; a command that gives a verdict found the
// inputs in agreement (kavenor-exact: one to one; kavenor-margin: safe).
inline constexpr int kExitSuccess = 0;
// The command did its work and the result says the inputs differ or
// collide (kavenor-exact: an isomer without partner or isomorphic to
// another of its input, a wrong link under --check; kavenor-margin:
// warnings).
inline constexpr int kExitDifference = 1;
// No result: bad usage, an input that cannot be read or is not valid, an
// output refused (one of the inputs, a standard stream's file) or not
// written whole (a full disk, a file-size limit), memory or a temporary
// file that cannot be had. An earlier output file is left as it was.
inline constexpr int kExitFailure = 2;
// 128 + N: ended by signal N (SIGINT 130, SIGHUP 129, SIGTERM 143,
// SIGXCPU 152) after removing what the command had begun to write.
inline constexpr int exitStatusOfSignal(int signal) { return 128 + signal; }

}  // namespace kavenor
