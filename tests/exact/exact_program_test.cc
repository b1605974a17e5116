// kavenor-exact end to end: the real binary in a temporary folder, the
// relation file's bytes, the report, the check of kavenor's own relation
// file, and the exit statuses.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "isomer_code/isomer_fixtures.h"
#include "faults/fault_support.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

ProgramResult runExact(const TempFolder& folder, std::vector<std::string> arguments,
                       const std::string& input = "") {
  ProgramOptions options;
  options.binary = KAVENOR_EXACT_BINARY;
  options.arguments = std::move(arguments);
  return runProgram(folder.path(), input, options);
}

// The relation records of the renumbering map (`original new` per line).
std::string recordsOfMap(const std::string& map) {
  std::istringstream lines(map);
  std::string records;
  for (int original, renumbered; lines >> original >> renumbered;) {
    records += pairRecord(original, renumbered);
  }
  return records;
}

TEST(ExactProgram, PairsASetWithItsRenumberedTwinAsTheRenumbering) {
  TempFolder folder;
  const ProgramResult r =
      runExact(folder, {dataPath("examples/C60.w0d"), dataPath("examples/C60-renumbered.w0d")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(folder.read("relat-exact.txt"), recordsOfMap(dataText("examples/C60-renumbered.map")));
  EXPECT_NE(r.err.find("kavenor-exact: paired: 1812 of 1812\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kavenor-exact: one to one; relation file: relat-exact.txt\n"),
            std::string::npos);
  EXPECT_NE(r.err.find("kavenor-exact: digest matches confirmed by the full codes: 3624 isomers, "
                       "0 digest collisions found\n"),
            std::string::npos)
      << r.err;
}

// The twin with every record's neighbours shuffled as well, read from
// standard input, written where -o says; planar code on the other side.
TEST(ExactProgram, PairsAShuffledTwinFromStandardInputWithPlanarCode) {
  TempFolder folder;
  std::mt19937 random(60);
  std::vector<Isomer> twin = isomersOf(dataText("examples/C60-renumbered.w0d"));
  for (Isomer& isomer : twin) isomer = shuffledNeighbours(isomer, random);
  const ProgramResult r =
      runExact(folder, {"-o", "pairs.txt", dataPath("tests/data/planar/C60.pc"), "-"},
               graphFileText(twin));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder.read("pairs.txt"), recordsOfMap(dataText("examples/C60-renumbered.map")));
  EXPECT_NE(r.err.find("kavenor-exact: standard input: 1812 isomers (1812 with a neighbour order"),
            std::string::npos)
      << r.err;
}

// C80 is read in several chunks; its twin, renumbered, in a shuffled order
// and with CR LF line ends, comes through a pipe.
TEST(ExactProgram, PairsTheC80SetWithATwinReadInChunks) {
  const std::vector<Isomer> c80 = isomersOf(completeSetText("C80"));
  ASSERT_EQ(c80.size(), 31924u);
  std::vector<std::size_t> order(c80.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::mt19937 random(80);
  std::shuffle(order.begin(), order.end(), random);
  std::vector<Isomer> twin;
  std::vector<int> position(c80.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    twin.push_back(relabelled(c80[order[k]], random));
    position[order[k]] = static_cast<int>(k + 1);
  }
  std::string twin_text;
  for (char c : graphFileText(twin)) twin_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TempFolder folder;
  folder.write("C80.w0d", graphFileText(c80));
  folder.write("twin.w0d", twin_text);
  ProgramOptions options;
  options.binary = "/bin/sh";
  options.arguments = {"-c", std::string("cat twin.w0d | '") + KAVENOR_EXACT_BINARY + "' C80.w0d -"};
  const ProgramResult r = runProgram(folder.path(), "", options);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string expected;
  for (std::size_t k = 0; k < c80.size(); ++k) expected += pairRecord(static_cast<int>(k + 1), position[k]);
  EXPECT_TRUE(folder.read("relat-exact.txt") == expected);
}

// Standard input from a file that the shell has already read a line of:
// the blocks are read again from where they lie in the file.
TEST(ExactProgram, ReadsStandardInputFromWhereItStands) {
  TempFolder folder;
  folder.write("late.w0d", "a line read before\n" + dataText("examples/C60.w0d"));
  folder.copyData("examples/C60-renumbered.w0d", "twin.w0d");
  ProgramOptions options;
  options.binary = "/bin/sh";
  options.arguments = {"-c", std::string("{ read -r line; '") + KAVENOR_EXACT_BINARY +
                                 "' - twin.w0d; } < late.w0d"};
  const ProgramResult r = runProgram(folder.path(), "", options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder.read("relat-exact.txt"), recordsOfMap(dataText("examples/C60-renumbered.map")));
}

// One core or all: the same relation file and the same report.
TEST(ExactProgram, OutputDoesNotDependOnTheCores) {
  TempFolder folder;
  std::mt19937 random(61);
  std::vector<Isomer> twin = isomersOf(dataText("examples/C60-renumbered.w0d"));
  twin.resize(900);
  for (Isomer& isomer : twin) isomer = shuffledNeighbours(isomer, random);
  folder.write("twin.w0d", graphFileText(twin));
  folder.copyData("examples/C60.w0d", "C60.w0d");
  std::vector<std::string> outputs;
  std::vector<std::string> reports;
  for (bool one_core : {true, false}) {
    ProgramOptions options;
    options.binary = KAVENOR_EXACT_BINARY;
    options.one_core = one_core;
    options.arguments = {"C60.w0d", "twin.w0d"};
    const ProgramResult r = runProgram(folder.path(), "", options);
    EXPECT_EQ(r.status, 1) << r.err;  // 912 isomers of C60 have no partner there
    outputs.push_back(folder.read("relat-exact.txt"));
    reports.push_back(r.err);
  }
  EXPECT_TRUE(outputs[0] == outputs[1]);
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_NE(reports[0].find("kavenor-exact: without partner: 912 in C60.w0d, 0 in twin.w0d\n"),
            std::string::npos)
      << reports[0];
}

// Under a process limit that leaves room for few threads (as an
// unprivileged user of its own when the suite runs as root, so that the
// limit counts this run alone; otherwise as the user who runs the suite)
// the pairing is computed with the workers that can be started: the same
// files and report as without the limit, for a graph file read by place
// and for planar code read as a stream.
TEST(ExactProgram, UnderAProcessLimitPairsWithTheWorkersItCanStart) {
  TempFolder folder;
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  if (std::string reason = whyUnprivilegedRunFails(nullptr, kNobody - 30); !reason.empty()) {
    GTEST_SKIP() << reason;
  }
  folder.copyData("examples/C60.w0d", "C60.w0d");
  folder.copyData("tests/data/planar/C60.pc", "C60.pc");
  for (const char* current : {"C60.w0d", "C60.pc"}) {
    const ProgramResult whole = runExact(folder, {current, "C60.w0d"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string relation = folder.read("relat-exact.txt");
    std::filesystem::remove(folder.path() / "relat-exact.txt");  // the user's to write
    for (rlim_t processes : {1, 2, 4}) {
      ProgramOptions options;
      options.binary = KAVENOR_EXACT_BINARY;
      options.arguments = {current, "C60.w0d"};
      options.in_child = [processes] {
        const rlimit limit{processes, processes};
        // Root becomes the user; any other user is one already.
        if (::setrlimit(RLIMIT_NPROC, &limit) != 0 ||
            (::geteuid() == 0 && !becomeUser(kNobody - 30))) {
          ::_exit(126);
        }
      };
      const ProgramResult limited = runProgram(folder.path(), "", options);
      const std::string what = std::string(current) + ", " + std::to_string(processes) + " processes";
      EXPECT_EQ(limited.status, 0) << what << ": " << limited.err;
      EXPECT_EQ(limited.err, whole.err) << what;
      EXPECT_TRUE(folder.read("relat-exact.txt") == relation) << what;
      std::filesystem::remove(folder.path() / "relat-exact.txt");
    }
  }
}

// Planar code without its header is planar code by its content: a first
// byte that cannot begin a graph file (C20: 20 vertices; the 2-byte form:
// 0), or the 0 that ends the first vertex's list (C60: '<', 60 vertices).
// It pairs as the same code with its header does.
TEST(ExactProgram, ReadsPlanarCodeWithoutItsHeaderByItsContent) {
  struct Headerless {
    const char* planar;
    const char* graph_file;
  };
  for (const Headerless& c : {Headerless{"tests/data/planar/C20.pc", "C20.w0d"},
                              Headerless{"tests/data/planar/C60.pc", "examples/C60.w0d"},
                              Headerless{"tests/data/planar/C40.twobyte-le.pc", "C40.w0d"}}) {
    TempFolder folder;
    const std::string code = dataText(c.planar);
    ASSERT_EQ(code.find(">>planar_code"), 0u) << c.planar;
    folder.write("with.pc", code);
    folder.write("without.pc", code.substr(code.find("<<") + 2));
    folder.copyData(c.graph_file, "set.w0d");
    const ProgramResult with = runExact(folder, {"-o", "with.txt", "with.pc", "set.w0d"});
    const ProgramResult without = runExact(folder, {"-o", "without.txt", "without.pc", "set.w0d"});
    ASSERT_EQ(with.status, 0) << c.planar << ": " << with.err;
    EXPECT_EQ(without.status, 0) << c.planar << ": " << without.err;
    EXPECT_TRUE(folder.read("without.txt") == folder.read("with.txt")) << c.planar;
  }
}

ProgramResult runShell(const TempFolder& folder, const std::string& script) {
  ProgramOptions options;
  options.binary = "/bin/sh";
  options.arguments = {"-c", script};
  options.timeout = std::chrono::seconds(60);
  return runProgram(folder.path(), "", options);
}

// Planar code from a second process through a pipe gives the relation file
// that the file gives; and both inputs are read at once: a current input
// whose writer first feeds the other input (a named pipe) to its end is
// read, where reading one input after the other would wait for ever.
TEST(ExactProgram, APipeGivesTheSameRelationFileAndNeverWaitsForTheOtherInput) {
  TempFolder folder;
  folder.copyData("tests/data/planar/C60.pc", "C60.pc");
  folder.copyData("examples/C60-renumbered.w0d", "twin.w0d");
  const std::string exact = std::string("'") + KAVENOR_EXACT_BINARY + "'";
  const ProgramResult file = runShell(folder, exact + " -o file.txt C60.pc twin.w0d");
  ASSERT_EQ(file.status, 0) << file.err;
  const ProgramResult piped =
      runShell(folder, "cat C60.pc | " + exact + " -o piped.txt - twin.w0d");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(folder.read("piped.txt") == folder.read("file.txt"));
  const ProgramResult both = runShell(
      folder, "mkfifo other.fifo && { cat twin.w0d > other.fifo; cat C60.pc; } | " + exact +
                  " -o both.txt - other.fifo");
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(folder.read("both.txt") == folder.read("file.txt"));
}

// An input rewritten in place while it is read (here the other input,
// turned again and again between two orders of the same isomers, every
// block the same length) is refused as changed, with status 2 and no
// relation file, unless a run read one order throughout: then its
// relation file is that order's. A run never reports a collision.
TEST(ExactProgram, AnInputRewrittenWhileItIsReadIsRefusedAsChanged) {
  const std::vector<Isomer> c80 = isomersOf(completeSetText("C80"));
  std::vector<Isomer> turned(c80.begin() + 1, c80.end());
  turned.push_back(c80.front());
  const std::string orders[2] = {graphFileText(c80), graphFileText(turned)};
  ASSERT_EQ(orders[0].size(), orders[1].size());
  TempFolder folder;
  folder.write("C80.w0d", orders[0]);
  folder.write("other.w0d", orders[0]);
  std::string relations[2];
  for (int k = 0; k < 2; ++k) {
    folder.write("other.w0d", orders[k]);
    ASSERT_EQ(runExact(folder, {"C80.w0d", "other.w0d"}).status, 0);
    relations[k] = folder.read("relat-exact.txt");
  }
  std::filesystem::remove(folder.path() / "relat-exact.txt");
  std::atomic<bool> done{false};
  std::thread rewriter([&] {
    const std::string path = (folder.path() / "other.w0d").string();
    for (int turn = 0; !done; turn = 1 - turn) {
      const int fd = ::open(path.c_str(), O_WRONLY);
      if (fd < 0) return;
      const std::string& bytes = orders[turn];
      for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t put = ::pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (put <= 0) break;
        at += static_cast<std::size_t>(put);
      }
      ::close(fd);
    }
  });
  int refused = 0;
  for (int run = 0; run < 60 && refused == 0; ++run) {
    const ProgramResult r = runExact(folder, {"C80.w0d", "other.w0d"});
    EXPECT_EQ(r.err.find("digest collision found"), std::string::npos) << r.err;
    if (r.status == 0) {
      const std::string relation = folder.read("relat-exact.txt");
      EXPECT_TRUE(relation == relations[0] || relation == relations[1]) << "run " << run;
      std::filesystem::remove(folder.path() / "relat-exact.txt");
      continue;
    }
    if (r.status == 2) {
      // Read again, an isomer differs from its first reading; or, read
      // while half rewritten, the first reading was no isomer at all.
      EXPECT_NE(r.err.find("kavenor-exact: other.w0d: isomer "), std::string::npos) << r.err;
      refused += r.err.find(" changed while it was read\n") != std::string::npos;
      EXPECT_FALSE(folder.exists("relat-exact.txt"));
      continue;
    }
    ADD_FAILURE() << "status " << r.status << ": " << r.err;
  }
  done = true;
  rewriter.join();
  EXPECT_GT(refused, 0) << "no run read the input while it changed";
}

// Under an address-space limit (ulimit -v) the pairing takes the workers
// and the read-ahead that fit, from a file and from a pipe: from 16 MiB on
// (C60) it pairs as without the limit; below, down to what the program's
// libraries need to load, it stops with status 2 saying it is out of
// memory; it never aborts.
TEST(ExactProgram, UnderAnAddressSpaceLimitPairsOrStopsClearly) {
  TempFolder folder;
  folder.copyData("examples/C60.w0d", "C60.w0d");
  folder.copyData("tests/data/planar/C60.pc", "C60.pc");
  const ProgramResult whole = runExact(folder, {"-o", "whole.txt", "C60.pc", "C60.w0d"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  for (const bool piped : {false, true}) {
    for (const rlim_t mib : {6, 8, 12, 16, 24, 32, 64}) {
      ProgramOptions options;
      options.binary = "/bin/sh";
      options.arguments = {"-c", std::string(piped ? "cat C60.pc | " : "") + "'" +
                                     KAVENOR_EXACT_BINARY + "' -o limited.txt " +
                                     (piped ? "-" : "C60.pc") + " C60.w0d"};
      options.in_child = [mib] {
        const rlimit limit{mib << 20, mib << 20};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
      };
      const ProgramResult r = runProgram(folder.path(), "", options);
      const std::string what = std::to_string(mib) + " MiB" + (piped ? ", piped" : "");
      if (mib >= 16) {
        EXPECT_EQ(r.status, 0) << what << ": " << r.err;
        EXPECT_TRUE(folder.read("limited.txt") == folder.read("whole.txt")) << what;
      } else if (r.status != 0) {
        EXPECT_EQ(r.status, 2) << what << ": " << r.err;
        EXPECT_NE(r.err.find("kavenor-exact: out of memory"), std::string::npos) << what << ": " << r.err;
      }
      std::filesystem::remove(folder.path() / "limited.txt");
    }
  }
}

// C28 holds two isomers A and B; A2 is A renumbered.
struct PairingCase {
  std::string name;
  std::vector<std::string> current;  // "A", "A2" or "B"
  std::vector<std::string> other;
  std::string records;
  int status;
  std::vector<std::string> report;  // lines the report must hold
  friend void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }
};

class ExactPairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(ExactPairingTest, WritesTheRecordsAndTheReport) {
  const std::vector<Isomer> c28 = isomersOf(completeSetText("C28"));
  ASSERT_EQ(c28.size(), 2u);
  std::mt19937 random(28);
  const Isomer a2 = relabelled(mirrored(c28[0]), random);
  const auto pick = [&](const std::vector<std::string>& names) {
    std::vector<Isomer> isomers;
    for (const std::string& name : names) isomers.push_back(name == "B" ? c28[1] : name == "A" ? c28[0] : a2);
    return graphFileText(isomers);
  };
  TempFolder folder;
  folder.write("current.w0d", pick(GetParam().current));
  folder.write("other.w0d", pick(GetParam().other));
  const ProgramResult r = runExact(folder, {"current.w0d", "other.w0d"});
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(folder.read("relat-exact.txt"), GetParam().records);
  for (const std::string& line : GetParam().report) {
    EXPECT_NE(r.err.find("kavenor-exact: " + line + "\n"), std::string::npos) << line << "\n" << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ExactPairingTest,
    ::testing::Values(
        PairingCase{"one_to_one", {"A", "B"}, {"B", "A2"}, pairRecord(1, 2) + pairRecord(2, 1), 0,
                    {"paired: 2 of 2", "without partner: 0 in current.w0d, 0 in other.w0d"}},
        PairingCase{"no_partner_here_and_there", {"A", "A2"}, {"B"},
                    noPartnerRecord(1) + noPartnerRecord(2), 1,
                    {"paired: 0 of 2", "without partner: 2 in current.w0d, 1 in other.w0d",
                     "isomorphic to each other in current.w0d: 1 group", "  1 = 2",
                     "not one to one; relation file: relat-exact.txt"}},
        PairingCase{"claimed_twice", {"B", "A", "A2"}, {"A", "B"},
                    pairRecord(1, 2) + pairRecord(2, 1) + linkedRecord(1, 2) + pairRecord(3, 1), 1,
                    {"paired: 3 of 3", "isomorphic to each other in current.w0d: 1 group", "  2 = 3"}},
        PairingCase{"twins_in_both", {"A2", "A"}, {"A", "B", "A2"},
                    pairRecord(1, 1) + pairRecord(2, 3), 1,
                    {"without partner: 0 in current.w0d, 1 in other.w0d", "  1 = 3"}}),
    [](const auto& info) { return info.param.name; });

// kavenor's own relation file for the four C100 isomers whose
// Fingerprints agree in pairs: the check names both wrong links.
TEST(ExactProgram, CheckListsTheCollisionsOfKavenorsRelationFile) {
  TempFolder folder;
  folder.copyData("C100-collisions.w0d");
  ProgramOptions options;
  options.arguments = {};
  const ProgramResult kavenor = runProgram(
      folder.path(), answers({"C100-collisions.w0d", "100", "4", "0", "result.txt", ""}), options);
  ASSERT_EQ(kavenor.status, 0) << kavenor.err;
  ASSERT_EQ(folder.read("relat.txt"), pairRecord(1, 1) + linkedRecord(1, 1) + pairRecord(2, 1) +
                                          pairRecord(3, 3) + linkedRecord(3, 3) + pairRecord(4, 3));
  const ProgramResult r = runExact(folder, {"--check", "relat.txt", "-o", "relat-exact.txt",
                                            "C100-collisions.w0d", "C100-collisions.w0d"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "wrong link: 2 -> 1: not isomorphic; exact partner of 2: 2\n"
            "already linked: 1 (other) to 1 and 2 (current): isomorphic to 1 only\n"
            "wrong link: 4 -> 3: not isomorphic; exact partner of 4: 4\n"
            "already linked: 3 (other) to 3 and 4 (current): isomorphic to 3 only\n");
  EXPECT_NE(r.err.find("kavenor-exact: relat.txt: 4 links checked, 2 wrong; 2 already-linked "
                       "pairs resolved; 0 isomers without partner there have an exact partner\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(folder.read("relat-exact.txt"),
            pairRecord(1, 1) + pairRecord(2, 2) + pairRecord(3, 3) + pairRecord(4, 4));
}

// kavenor's relation file cut by a real file-size limit of the kavenor run
// (it keeps whole records, so every record there holds): the check refuses
// it, says what is missing, and writes nothing.
TEST(ExactProgram, CheckRefusesARelationFileCutByAFileSizeLimit) {
  TempFolder folder;
  folder.copyData("C100-collisions.w0d");
  ProgramOptions options;
  options.in_child = [] {
    const rlimit limit{200, 200};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
  const ProgramResult kavenor = runProgram(
      folder.path(), answers({"C100-collisions.w0d", "100", "4", "0", "result.txt", ""}), options);
  ASSERT_EQ(kavenor.status, 38) << kavenor.err;
  ASSERT_EQ(folder.read("relat.txt"), pairRecord(1, 1) + linkedRecord(1, 1) + pairRecord(2, 1) +
                                          pairRecord(3, 3));
  const ProgramResult r = runExact(
      folder, {"--check", "relat.txt", "C100-collisions.w0d", "C100-collisions.w0d"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.ends_with("kavenor-exact: relat.txt: not one record per isomer of "
                              "C100-collisions.w0d (4) in order: 1 missing (the first: isomer 4)\n"))
      << r.err;
  EXPECT_FALSE(folder.exists("relat-exact.txt"));
}

TEST(ExactProgram, CheckNamesAMissedPartnerAndPassesRightLinks) {
  TempFolder folder;
  folder.copyData("C20.w0d");
  folder.copyData("C40.w0d");
  // Whole: one record per isomer, one with LF alone as line end.
  std::string relation = pairRecord(1, 1) + noPartnerRecord(2) + "           3           3\n";
  for (int k = 4; k <= 40; ++k) relation += pairRecord(k, k);
  folder.write("relat.txt", relation);
  const ProgramResult r = runExact(folder, {"--check=relat.txt", "C40.w0d", "C40.w0d"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "missed partner: 2 -> 2\n");
  folder.write("bad.txt", pairRecord(1, 1) + "           1          41\r\n");
  const ProgramResult bad = runExact(folder, {"--check", "bad.txt", "C40.w0d", "C40.w0d"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("kavenor-exact: bad.txt: line 2: isomer 41 is not one of the 40 of the "
                         "other input\n"),
            std::string::npos)
      << bad.err;
}

struct RefusedInput {
  std::string name;
  std::vector<std::string> arguments;
  std::string message;  // the line standard error must hold
  friend void PrintTo(const RefusedInput& c, std::ostream* os) { *os << c.name; }
};

class ExactRefusalTest : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(ExactRefusalTest, EndsWithTwoAndSaysWhy) {
  TempFolder folder;
  folder.copyData("C20.w0d");
  // Isomer 2 is K3,3, isomer 3 is not even a record.
  folder.write("k33.w0d", dataText("C20.w0d") +
                              "  1 4 5 6\n  2 4 5 6\n  3 4 5 6\n  4 1 2 3\n  5 1 2 3\n  6 1 2 3\n0\n"
                              "  1 x\n0\n");
  folder.write("word.w0d", ">>writegraph0d planar<<\n  1   2   3   T\n0\n");
  const ProgramResult r = runExact(folder, GetParam().arguments);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().message + "\n"), std::string::npos) << r.err;
  EXPECT_FALSE(folder.exists("relat-exact.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ExactRefusalTest,
    ::testing::Values(
        RefusedInput{"one_input", {"C20.w0d"},
                     "kavenor-exact: two inputs are needed (CURRENT and OTHER), 1 given"},
        RefusedInput{"unknown_option", {"-x", "C20.w0d", "C20.w0d"},
                     "kavenor-exact: unknown option '-x'"},
        RefusedInput{"output_without_name", {"C20.w0d", "C20.w0d", "-o"},
                     "kavenor-exact: -o needs a file name"},
        RefusedInput{"both_standard_input", {"-", "-"},
                     "kavenor-exact: only one input can be standard input"},
        RefusedInput{"missing_file", {"C20.w0d", "none.w0d"},
                     "kavenor-exact: none.w0d: cannot open it: No such file or directory"},
        RefusedInput{"folder", {".", "C20.w0d"}, "kavenor-exact: .: cannot read it: Is a directory"},
        RefusedInput{"not_planar", {"C20.w0d", "k33.w0d"}, "kavenor-exact: k33.w0d: isomer 2: not planar"},
        RefusedInput{"word_in_record", {"word.w0d", "C20.w0d"},
                     "kavenor-exact: word.w0d: isomer 1: line 1 of the block is not a record of "
                     "four integers"},
        // Both inputs faulty (read in one pass): the current one's refusal.
        RefusedInput{"current_refused_before_other", {"word.w0d", "k33.w0d"},
                     "kavenor-exact: word.w0d: isomer 1: line 1 of the block is not a record of "
                     "four integers"},
        RefusedInput{"current_refused_before_other_the_other_way", {"k33.w0d", "word.w0d"},
                     "kavenor-exact: k33.w0d: isomer 2: not planar"},
        RefusedInput{"current_refused_before_a_missing_other", {"word.w0d", "none.w0d"},
                     "kavenor-exact: word.w0d: isomer 1: line 1 of the block is not a record of "
                     "four integers"},
        RefusedInput{"relation_file_is_an_input", {"-o", "C20.w0d", "C20.w0d", "C20.w0d"},
                     "kavenor-exact: the output C20.w0d is the same file as the input C20.w0d; "
                     "nothing is written to it"},
        RefusedInput{"relation_file_is_the_checked_one",
                     {"-o", "./C20.w0d", "--check", "C20.w0d", "-", "C20.w0d"},
                     "kavenor-exact: the output ./C20.w0d is the same file as the input C20.w0d; "
                     "nothing is written to it"}),
    [](const auto& info) { return info.param.name; });

TEST(ExactProgram, HelpAndVersionGoToStandardOutput) {
  TempFolder folder;
  const ProgramResult help = runExact(folder, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: kavenor-exact [-o FILE] [--check RELATION] CURRENT OTHER\n"));
  EXPECT_EQ(help.err, "");
  const ProgramResult version = runExact(folder, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("kavenor-exact ") + KAVENOR_VERSION + "\n");
}

}  // namespace
}  // namespace kavenor::testing
