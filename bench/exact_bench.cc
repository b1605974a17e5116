/*
 * Measures the kavenor-exact program as a child process: against the compute branch on one file,
 * on two large files of renumbered isomers, and on planar code against the same isomers as text.
 * Each benchmark works in its own subfolder, reads the files the runs left there, and removes the
 * folder once its figures are taken. In the large benchmark a block is known by an index whose
 * remainder by the set size names the isomer; writeCopies uses this to choose what to write and
 * rightPairs to judge the pairs found.
 */
#include "exact_bench.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "child_run.h"
#include "isomer_code/graph_block_text.h"
#include "planar/graph_runs.h"
#include "planar/planar_header.h"
#include "stopwatch.h"

namespace kavenor::bench {
namespace {

constexpr int kCopies = 53;

constexpr int kRatioPasses = 3;

// Gives an empty string for a file that cannot be opened; it does not throw.
std::string textOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The neighbours of every isomer of a graph file (three per vertex, from 1).
std::vector<std::vector<std::int32_t>> isomersOf(const std::string& path) {
  const std::string text = textOf(path);
  std::vector<std::vector<std::int32_t>> isomers;
  std::size_t next = 0;
  exact::lineAt(text, 0, next);  // the header
  std::size_t begin = next;
  std::string error;
  // `at` walks line by line while `begin` stays at the start of the current block. A separator
  // line closes the block, whose text is [begin, at), so an isomer is added only once its
  // separator is reached.
  for (std::size_t at = begin; at < text.size(); at = next) {
    if (!exact::isSeparatorLine(exact::lineAt(text, at, next))) continue;
    isomers.emplace_back();
    if (!exact::parseGraphBlock(std::string_view(text).substr(begin, at - begin), isomers.back(),
                                error)) {
      throw std::runtime_error(path + ": " + error);
    }
    // The next block starts on the line after the separator.
    begin = next;
  }
  return isomers;
}

// Appends `value` right-aligned in `width` columns.
void appendNumber(std::string& out, std::int32_t value, int width) {
  // Digits come out last first and are then written backwards: 47 in width 3 stores '7', '4', adds
  // one space and gives " 47". The do-while gives 0 its one digit. `value` must not be negative; a
  // number wider than `width` is written in full.
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int pad = count; pad < width; ++pad) out += ' ';
  while (count > 0) out += digits[--count];
}

// Appends the block of `isomer` renumbered by a permutation drawn from `random`.
void appendRenumbered(std::string& out, const std::vector<std::int32_t>& isomer,
                      std::mt19937& random, std::vector<std::int32_t>& to,
                      std::vector<std::int32_t>& rows) {
  // `to` and `rows` belong to the caller only so that their memory is reused from block to block.
  const std::size_t n = isomer.size() / 3;
  to.resize(n);
  // The permutation runs from 1, as vertices are numbered in the file; to[v] is the new number of
  // the vertex at index v.
  std::iota(to.begin(), to.end(), 1);
  std::shuffle(to.begin(), to.end(), random);
  rows.assign(isomer.size(), 0);
  for (std::size_t v = 0; v < n; ++v) {
    // Moves the row and renames its entries in one step. With to = {3, 1, 2, ...}, the first
    // vertex becomes 3, so its neighbours land in rows[6] to rows[8], and a neighbour 2 among them
    // is written as 1. The order of the neighbours within a row is kept.
    for (int i = 0; i < 3; ++i) rows[3 * (to[v] - 1) + i] = to[isomer[3 * v + i] - 1];
  }
  for (std::size_t v = 0; v < n; ++v) {
    appendNumber(out, static_cast<std::int32_t>(v + 1), 3);
    for (int i = 0; i < 3; ++i) {
      // A space of its own keeps numbers apart even when one fills its three columns.
      out += ' ';
      appendNumber(out, rows[3 * v + i], 3);
    }
    out += '\n';
  }
  // The separator record that ends each block.
  out += "0\n";
}

// Writes the blocks `order` names (indices into `isomers`, each isomer
// of the set once per copy) renumbered, to `path`.
void writeCopies(const std::filesystem::path& path,
                 const std::vector<std::vector<std::int32_t>>& isomers,
                 const std::vector<std::uint32_t>& order, std::uint32_t seed) {
  std::ofstream out(path, std::ios::binary);
  std::string buffer = ">>writegraph0d planar<<\n";
  // A fixed seed makes the file the same on every run; the two files get different seeds, so
  // copies of an isomer are numbered independently in each.
  std::mt19937 random(seed);
  std::vector<std::int32_t> to, rows;
  for (std::uint32_t item : order) {
    // With a set of 1000 isomers, item 2345 is a copy of the isomer at index 345.
    appendRenumbered(buffer, isomers[item % isomers.size()], random, to, rows);
    // Writes in pieces of about 8 MiB, so that the whole file is never held in memory; clear()
    // drops the header too, which is therefore written once.
    if (buffer.size() > (std::size_t{8} << 20)) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  // Flushes before the check, so that a failure to write the stream's last buffered bytes is
  // caught as well.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Counts the pair records of `relation` whose two isomers are copies of
// the same isomer; the rest are wrong.
std::size_t rightPairs(const std::filesystem::path& relation, std::size_t set_size,
                       const std::vector<std::uint32_t>& current, const std::vector<std::uint32_t>& other,
                       std::size_t& records) {
  std::ifstream in(relation);
  std::size_t right = 0;
  records = 0;
  for (std::string line; std::getline(in, line);) {
    // Each line counts, even one that cannot be read as a pair, so a malformed line leaves
    // `records` above the number of right pairs.
    ++records;
    long long isomer = 0, partner = 0;
    // Record numbers are positions in the two files, counted from 1; the range check keeps the
    // lookups below inside the vectors.
    if (std::sscanf(line.c_str(), "%lld %lld", &isomer, &partner) != 2 || isomer < 1 ||
        partner < 1 || static_cast<std::size_t>(isomer) > current.size() ||
        static_cast<std::size_t>(partner) > other.size()) {
      continue;
    }
    // With set_size 4, record "6 9" is right if current[5] and other[8] leave the same remainder,
    // as 5 and 13 do (both 1).
    right += current[isomer - 1] % set_size == other[partner - 1] % set_size;
  }
  return right;
}

// runProgram changes folder before it calls execv, so a relative path here would be looked up in
// the benchmark's folder.
std::string exactBinary() { return KAVENOR_EXACT_BINARY; }

}  // namespace

void runExactRatioBench(const std::string& path, const GraphShape& shape,
                        const std::string& work, Summary& summary) {
  std::printf("\n== kavenor-exact against the compute branch on %s (%d atoms, %d isomers) ==\n",
              path.c_str(), shape.atoms, shape.isomers);
  const std::filesystem::path folder = std::filesystem::path(work) / "exact-ratio";
  std::filesystem::create_directories(folder);
  const std::string answers = (folder / "answers.txt").string();
  // Becomes kavenor's standard input, one answer a line with an empty last one. The temporary
  // stream closes at the end of the statement, so the file is complete before the first run.
  std::ofstream(answers) << path << "\n" << shape.atoms << "\n" << shape.isomers << "\n0\nresult.txt\n\n";
  // The fastest of three passes of each, one after the other, on a machine
  // that others share.
  Run kavenor, exact;
  for (int pass = 0; pass < kRatioPasses; ++pass) {
    const Run k = runProgram({KAVENOR_BINARY}, folder, answers);
    const Run e = runProgram({exactBinary(), path, path}, folder, "");
    std::printf("pass %d: kavenor %.2f s (CPU %.2f s, status %d), kavenor-exact %.2f s (CPU %.2f s, status %d)\n",
                pass + 1, k.seconds, k.cpu_seconds, k.status, e.seconds, e.cpu_seconds, e.status);
    // The whole Run is replaced, so the CPU time and status reported below belong to the fastest
    // pass.
    if (pass == 0 || k.seconds < kavenor.seconds) kavenor = k;
    if (pass == 0 || e.seconds < exact.seconds) exact = e;
  }
  // Microseconds per isomer: 30 s for 30,000 isomers gives 1000. Both programs are divided by the
  // same count, so the ratio below equals that of their wall times.
  const double per_kavenor = kavenor.seconds / shape.isomers * 1e6;
  const double per_exact = exact.seconds / shape.isomers * 1e6;
  std::printf("kavenor (Fingerprints, then matched with itself): %.1f us per isomer\n", per_kavenor);
  std::printf("kavenor-exact (the file paired with itself):       %.1f us per isomer\n", per_exact);
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  const double ratio = per_kavenor / per_exact;
  summary.addFigure("kavenor / kavenor-exact: us per isomer (fastest of 3)",
                    fixed(per_kavenor, 1) + " / " + fixed(per_exact, 1));
  summary.addFigure("kavenor / kavenor-exact: CPU seconds (those runs)",
                    fixed(kavenor.cpu_seconds, 2) + " / " + fixed(exact.cpu_seconds, 2));
  summary.addTarget("kavenor-exact: faster per isomer than the compute branch, x", fixed(ratio, 1),
                    ">= 20", ratio >= 20.0 && kavenor.status == 0 && exact.status == 0);
}

void runExactLargeBench(const std::string& c80_path, const std::string& work, Summary& summary) {
  const std::vector<std::vector<std::int32_t>> isomers = isomersOf(c80_path);
  const std::size_t size = isomers.size();
  const std::size_t total = size * kCopies;
  std::printf("\n== kavenor-exact on %d renumbered copies of %s: %zu isomers on each side ==\n",
              kCopies, c80_path.c_str(), total);
  const std::filesystem::path folder = std::filesystem::path(work) / "exact-large";
  std::filesystem::create_directories(folder);
  std::vector<std::uint32_t> current(total);
  std::iota(current.begin(), current.end(), 0u);
  std::vector<std::uint32_t> other(current);
  // Both sides hold the same indices, `current` in rising order and `other` shuffled, so a
  // partner's position says nothing about the isomer. The fixed seed repeats the order on every
  // run.
  std::shuffle(other.begin(), other.end(), std::mt19937(120));
  const double writing = secondsOf([&] {
    writeCopies(folder / "current.w0d", isomers, current, 1);
    writeCopies(folder / "other.w0d", isomers, other, 2);
  });
  const auto bytes = std::filesystem::file_size(folder / "current.w0d");
  std::printf("two graph files of %.2f GB each written in %.1f s\n", bytes / 1e9, writing);
  // No output name is given; the pairs are read back from relat-exact.txt in the same folder.
  const Run run = runProgram({exactBinary(), "current.w0d", "other.w0d"}, folder, "");
  std::size_t records = 0;
  const std::size_t right = rightPairs(folder / "relat-exact.txt", size, current, other, records);
  // Spread over the isomers of both files: a peak of 200,000 KiB with 1,000,000 isomers on each
  // side gives 204,800,000 / 2,000,000 = 102.4 bytes.
  const double per_isomer_bytes = run.peak_kib * 1024.0 / (2.0 * total);
  std::printf("kavenor-exact: %.2f s (CPU %.1f s), status %d (1: each file holds every isomer %d "
              "times), peak resident memory %.1f MiB (%.0f bytes per isomer of both files)\n",
              run.seconds, run.cpu_seconds, run.status, kCopies, run.peak_kib / 1024.0,
              per_isomer_bytes);
  std::printf("relation file: %zu records, %zu pairs of copies of one isomer\n", records, right);
  // runProgram sends the program's standard error to errors.txt, which must be read before the
  // folder is removed.
  std::istringstream report(textOf(folder / "errors.txt"));
  std::printf("report (first lines, cut at 100 characters):\n");
  int shown = 0;
  for (std::string line; shown < 7 && std::getline(report, line); ++shown) {
    std::printf("%s\n", line.substr(0, 100).c_str());
  }
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  // Speed alone does not pass: the status must be 1, the one expected for files with repeated
  // isomers, and there must be one record per isomer of a side, each joining copies of the same
  // isomer.
  summary.addTarget("kavenor-exact: 2 x " + std::to_string(total) + " isomers paired, s",
                    fixed(run.seconds, 2), "< 20",
                    run.seconds < 20.0 && run.status == 1 && records == total && right == total);
  summary.addFigure("kavenor-exact: 2 x " + std::to_string(total) + " isomers, CPU seconds",
                    fixed(run.cpu_seconds, 1));
  summary.addTarget("kavenor-exact: peak memory per isomer, bytes", fixed(per_isomer_bytes, 0),
                    "<= 200", per_isomer_bytes <= 200.0);
}

namespace {

// Writes the header and the first `count` graphs of the planar code at
// `path` to `out`, cut at graph boundaries; gives how many it wrote.
std::size_t writeFirstGraphs(const std::string& path, const std::filesystem::path& out,
                             std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::ofstream to(out, std::ios::binary | std::ios::trunc);
  // `held` is the part of the file read but not yet written out, filled up to 16 MiB at a time.
  std::string held(std::size_t{16} << 20, '\0');
  in.read(held.data(), static_cast<std::streamsize>(held.size()));
  // Cuts the buffer to what was really read, as a small file fills only part of it.
  held.resize(static_cast<std::size_t>(in.gcount()));
  const planar::PlanarHeader header = planar::startOfPlanarCode(held);
  to.write(held.data(), static_cast<std::streamsize>(header.length));
  held.erase(0, header.length);
  std::size_t written = 0;
  while (written < count && !held.empty()) {
    // Takes whole graphs only, and no more than are still wanted. A graph cut by the end of a
    // piece stays at the front of `held` and is completed by the next read.
    const planar::GraphRun run = planar::wholeGraphs(held, header.order, count - written);
    // Without a whole graph in `held` nothing would be written or erased, and the loop could go
    // round for ever.
    if (run.graphs == 0) break;
    to.write(held.data(), static_cast<std::streamsize>(run.end));
    written += run.graphs;
    held.erase(0, run.end);
    std::string more(std::size_t{16} << 20, '\0');
    // Past the end of the file this reads 0 bytes, so `held` only shrinks and the loop ends.
    in.read(more.data(), static_cast<std::streamsize>(more.size()));
    held.append(more.data(), static_cast<std::size_t>(in.gcount()));
  }
  return written;
}

// `isomers` is the count over both files of the run.
std::string exactFigures(const Run& run, std::size_t isomers) {
  return fixed(run.seconds, 2) + " s, CPU " + fixed(run.cpu_seconds, 1) + " s, " +
         fixed(run.peak_kib / 1024.0, 1) + " MiB (" +
         fixed(run.peak_kib * 1024.0 / static_cast<double>(isomers), 1) + " B per isomer)";
}

}  // namespace

void runExactPlanarBench(const std::string& planar_path, const std::string& work,
                         Summary& summary) {
  const std::filesystem::path folder = std::filesystem::path(work) / "exact-planar";
  std::filesystem::create_directories(folder);
  std::printf("\n== kavenor-exact: planar code %s against the same isomers as text ==\n",
              planar_path.c_str());
  const Run conversion = runProgram({KAVENOR_W0D_BINARY, "-o", "set.w0d", planar_path}, folder, "");
  if (conversion.status != 0) throw std::runtime_error("kavenor-w0d could not convert " + planar_path);
  std::string count_line;
  // The converter's report on standard error gives the number of isomers; all per-isomer figures
  // below rest on it.
  std::getline(std::istringstream(textOf(folder / "errors.txt")), count_line);
  std::printf("%s\n", count_line.c_str());
  // Takes the number after the first ": ", so a line of the form "x: 1812 y" gives 1812; stoul
  // stops at the first character that is no digit and throws if no number is there.
  const std::size_t per_file = std::stoul(count_line.substr(count_line.find(": ") + 2));
  const std::size_t isomers = 2 * per_file;
  // All cores, alternated: planar code, text, twice.
  Run planar;
  Run text;
  for (int pass = 0; pass < 2; ++pass) {
    // The two forms write to different files, which are compared with each other and with the
    // piped run's further down.
    const Run p = runProgram({exactBinary(), "-o", "planar.txt", planar_path, planar_path}, folder, "");
    const Run t = runProgram({exactBinary(), "-o", "text.txt", "set.w0d", "set.w0d"}, folder, "");
    std::printf("all cores, pass %d: planar code %s; text %s\n", pass + 1,
                exactFigures(p, isomers).c_str(), exactFigures(t, isomers).c_str());
    if (pass == 0 || p.seconds < planar.seconds) planar = p;
    if (pass == 0 || t.seconds < text.seconds) text = t;
  }
  // Output to /dev/null leaves the cost of writing a file out of the one-core figures and keeps
  // planar.txt for the comparison.
  const Run planar_one = runProgram({exactBinary(), "-o", "/dev/null", planar_path, planar_path},
                                    folder, "", true);
  const Run text_one =
      runProgram({exactBinary(), "-o", "/dev/null", "set.w0d", "set.w0d"}, folder, "", true);
  std::printf("one core: planar code %s; text %s\n", exactFigures(planar_one, isomers).c_str(),
              exactFigures(text_one, isomers).c_str());
  // The shell's status is that of the last command in the pipeline, kavenor-exact. The CPU time
  // covers the shell and the children it waited for, cat included.
  const Run piped = runProgram({"/bin/sh", "-c",
                                "cat '" + planar_path + "' | '" + exactBinary() +
                                    "' -o piped.txt - '" + planar_path + "'"},
                               folder, "");
  const bool same = textOf(folder / "piped.txt") == textOf(folder / "planar.txt") &&
                    textOf(folder / "text.txt") == textOf(folder / "planar.txt");
  std::printf("through a pipe from a second process: %s; relation files %s\n",
              exactFigures(piped, isomers).c_str(), same ? "identical" : "DIFFERENT");
  std::fflush(stdout);
  summary.addTarget("kavenor-exact: planar code / text, wall seconds (all cores, best of 2)",
                    fixed(planar.seconds, 2) + " / " + fixed(text.seconds, 2), "planar <= text",
                    planar.seconds <= text.seconds && planar.status == 0 && text.status == 0);
  summary.addFigure("kavenor-exact: planar code / text, CPU seconds on one core",
                    fixed(planar_one.cpu_seconds, 1) + " / " + fixed(text_one.cpu_seconds, 1));
  // The growth per isomer: against the pairing of the set's first half
  // on the same workers, whose fixed part is the same; the fixed part is
  // what the whole set's peak holds beyond it.
  const std::size_t half = writeFirstGraphs(planar_path, folder / "half.pc", per_file / 2);
  const Run halved = runProgram({exactBinary(), "-o", "/dev/null", "half.pc", "half.pc"}, folder, "");
  // Peaks of 300 MiB for 2,000,000 isomers and 200 MiB for 1,000,000 give 104,857,600 / 1,000,000
  // = 104.9 bytes per isomer, and below a fixed part of 300 - 200 = 100 MiB.
  const double growth = (static_cast<double>(planar.peak_kib) - halved.peak_kib) * 1024.0 /
                        static_cast<double>(isomers - 2 * half);
  const double fixed_part = planar.peak_kib * 1024.0 - growth * static_cast<double>(isomers);
  std::printf("the first half (%zu isomers) paired with itself: %s; beyond a fixed part of "
              "%.1f MiB, %.1f bytes per isomer of both files\n",
              half, exactFigures(halved, 2 * half).c_str(), fixed_part / (1 << 20), growth);
  summary.addTarget("kavenor-exact: peak bytes per isomer of both files beyond the fixed part",
                    fixed(growth, 1), "<= 24", growth <= 24.0 && halved.status == 0);
  summary.addFigure("kavenor-exact: the fixed part, MiB", fixed(fixed_part / (1 << 20), 1));
  summary.addTarget("kavenor-exact: a pipe gives the same relation file", same ? "yes" : "no",
                    "yes", same && piped.status == 0);
  std::filesystem::remove_all(folder);
}

}  // namespace kavenor::bench
