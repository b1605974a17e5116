// What the tests of kavenor-w0d share: running it, and the shipped files.
#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {

// Runs kavenor-w0d in `folder` with `input` on standard input.
inline ProgramResult runW0d(const TempFolder& folder, std::vector<std::string> arguments,
                            const std::string& input = "") {
  ProgramOptions options;
  options.binary = KAVENOR_W0D_BINARY;
  options.arguments = std::move(arguments);
  return runProgram(folder.path(), input, options);
}

// Runs a shell script in `folder`; its $1 is kavenor-w0d, $2 kavenor.
inline ProgramResult runScript(const TempFolder& folder, const std::string& script,
                               const std::string& input = "") {
  ProgramOptions options;
  options.binary = "/bin/sh";
  options.arguments = {"-c", script, "sh", KAVENOR_W0D_BINARY, KAVENOR_BINARY};
  return runProgram(folder.path(), input, options);
}

// A planar code file of the generators, from tests/data/planar.
inline std::string planarFile(const std::string& name) {
  return dataText("tests/data/planar/" + name);
}

// The bytes of a shipped graph file: from tests/data, tests/data/planar
// (C50 kept compressed there) or examples.
inline std::string shippedGraphFile(const std::string& name) {
  if (name == "C50.w0d") {
    TempFolder folder;
    ProgramOptions options;
    options.binary = "/bin/sh";
    options.arguments = {"-c", "xz -dc \"$1\"", "sh",
                         dataPath("tests/data/planar/C50.w0d.xz").string()};
    return runProgram(folder.path(), "", options).out;
  }
  return dataText(name == "C20.w0d" || name == "C40.w0d" || name == "C60.w0d"
                      ? name
                      : "tests/data/planar/" + name);
}

}  // namespace kavenor::testing
