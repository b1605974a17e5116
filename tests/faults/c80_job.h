// The C80 graph file (31,924 isomers, 6,605-byte listing blocks) and the
// files of one uninterrupted run on it with the listing on, made once per
// test program: what the tests of runs that were stopped, killed or resumed
// compare against.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "faults/fault_support.h"

namespace kavenor::testing {

inline constexpr int kC80Isomers = 31924;
inline constexpr const char* kC80Graph = "C80.w0d";
// The heading record of a block and its 80 rows, each with CR LF.
inline constexpr std::size_t kC80BlockLength = (43 + 2) + 80 * (80 + 2);

// The answers of the compute branch on C80 with the listing on, then the
// matching against its own result.txt and the final line.
inline std::string c80Answers() {
  return answers({kC80Graph, "80", std::to_string(kC80Isomers), "1", "result.txt", ""});
}

struct C80Job {
  TempFolder folder;  // holds C80.w0d, and the full run's result.txt and isomat.txt
  std::string graph;
  std::string result;
  std::string console;  // the full run's standard output

  C80Job() {
    graph = unpackedGraph();
    folder.write(kC80Graph, graph);
    ProgramResult run = runProgram(folder.path(), c80Answers());
    EXPECT_EQ(run.status, 0) << run.err;
    result = folder.read("result.txt");
    console = run.out;
  }

  // The block of isomer `isomer` (from 1) of the full run's isomat.txt.
  std::string block(std::size_t isomer) const {
    std::FILE* file = std::fopen((folder / "isomat.txt").c_str(), "rb");
    std::string bytes(kC80BlockLength, '\0');
    if (file == nullptr) return "";
    std::fseek(file, static_cast<long>((isomer - 1) * kC80BlockLength), SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
  }

  // Copies the graph file into `into`, for a run of its own.
  void copyGraphTo(const TempFolder& into) const { into.write(kC80Graph, graph); }

 private:
  static std::string unpackedGraph() {
    const std::string command =
        std::string("xz -dc '") + KAVENOR_SOURCE_DIR + "/bench/data/C80.w0d.xz'";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) bytes.append(buffer, n);
    EXPECT_GT(bytes.size(), 0u) << command;
    return bytes;
  }
};

// What standard output shows once the record of `isomer` (from 1) begins.
inline std::string recordShown(int isomer) {
  const std::string number = std::to_string(isomer);
  return crlf("\n") + std::string(12 - number.size(), ' ') + number + " ";
}

// The one full run of a test program.
inline const C80Job& c80Job() {
  static const C80Job job;
  return job;
}

// Holds when `listing` is whole blocks only, as many as `records` or one
// more (a block is written before its record), the last one equal to the
// full run's block at its place.
inline ::testing::AssertionResult wholeBlocks(const std::string& listing, std::size_t records,
                                              const C80Job& job) {
  if (listing.size() % kC80BlockLength != 0) {
    return ::testing::AssertionFailure()
           << listing.size() << " bytes of isomat.txt are not whole blocks: "
           << listing.size() % kC80BlockLength << " bytes of a block are left over";
  }
  const std::size_t blocks = listing.size() / kC80BlockLength;
  if (blocks != records && blocks != records + 1) {
    return ::testing::AssertionFailure() << blocks << " blocks for " << records << " records";
  }
  if (blocks > 0 && listing.compare((blocks - 1) * kC80BlockLength, kC80BlockLength,
                                    job.block(blocks)) != 0) {
    return ::testing::AssertionFailure() << "block " << blocks << " differs from the full run's";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kavenor::testing
