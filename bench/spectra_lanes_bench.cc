/*
 * Measures solvers against each other on one set of graphs. A way of computing is a ShareMaker:
 * timeOf calls it once per thread, and the Share it returns holds the buffers that this thread
 * overwrites. runSpectraLanesBench runs the ways in turn, keeps the fastest time of each and
 * compares it with the first, so the order of the list matters. The makers refer to the set
 * without copying it, so it has to outlive them.
 */
#include "spectra_lanes_bench.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "spectra/lapack.h"
#include "spectra/solver_concurrency.h"
#include "spectra/spectrum.h"
#include "spectra/spectrum_batch.h"
#include "stopwatch.h"

namespace kavenor::bench {
namespace {

using Dsyev = decltype(&dsyev_);

// Processor time of the calling thread alone: time spent descheduled is left out, and so is work
// on other threads.
double threadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Computes isomers [first, first + count) of `set`; one object per thread.
using Share = std::function<void(std::int32_t first, std::int32_t count)>;
using ShareMaker = std::function<Share()>;

// std::function needs a copyable callable, so the buffers sit behind shared pointers. Copies of a
// Share use the same buffers, so each thread needs one from its own call of the maker.
ShareMaker byDsyev(const GraphSet& set, Dsyev dsyev) {
  return [&set, dsyev] {
    auto matrix = std::make_shared<AdjacencyMatrix>(set.atoms);
    auto w = std::make_shared<std::vector<double>>(static_cast<std::size_t>(set.atoms));
    auto work = std::make_shared<std::vector<double>>(static_cast<std::size_t>(3 * set.atoms - 1));
    return Share([&set, dsyev, matrix, w, work](std::int32_t first, std::int32_t count) {
      const int n = set.atoms;
      const int lwork = 3 * n - 1;
      for (std::int32_t i = first; i < first + count; ++i) {
        // DSYEV overwrites the matrix with the eigenvectors, so it is filled anew for each isomer,
        // and the filling is timed too.
        set.fillMatrix(i, *matrix);
        int info = 0;
        // A workspace of 3n - 1 is the least DSYEV accepts, 179 doubles for 60 atoms. The two
        // trailing ones are the lengths of the strings V and U.
        dsyev("V", "U", &n, matrix->data(), &n, w->data(), work->data(), &lwork, &info, 1, 1);
      }
    });
  };
}

ShareMaker byKernel(const GraphSet& set) {
  return [&set] {
    auto matrix = std::make_shared<AdjacencyMatrix>(set.atoms);
    auto w = std::make_shared<std::vector<double>>(static_cast<std::size_t>(set.atoms));
    auto work = std::make_shared<CheckedArray<double>>(solverWorkspace(set.atoms));
    return Share([&set, matrix, w, work](std::int32_t first, std::int32_t count) {
      for (std::int32_t i = first; i < first + count; ++i) {
        set.fillMatrix(i, *matrix);
        computeSpectrum(matrix->data(), set.atoms, w->data(), work->data());
      }
    });
  };
}

ShareMaker byLanes(const GraphSet& set, int width) {
  return [&set, width] {
    auto batch = std::make_shared<SpectrumBatch>(set.atoms, width);
    return Share([&set, batch, width](std::int32_t first, std::int32_t count) {
      for (std::int32_t i = first; i < first + count; i += width) {
        // The last batch may be partly filled: 20 isomers at width 8 go as 8, 8 and 4.
        const int lanes = std::min(width, first + count - i);
        for (int k = 0; k < lanes; ++k) batch->setOnes(k, set.onesOf(i + k));
        batch->compute(lanes);
      }
    });
  };
}

// Seconds for the whole set: on one core the calling thread's processor
// seconds; on `threads` the wall-clock seconds, isomers dealt in chunks.
double timeOf(const GraphSet& set, const ShareMaker& make, unsigned threads) {
  if (threads == 1) {
    // Made before the clock starts, so allocating the buffers is not timed.
    Share share = make();
    const double start = threadSeconds();
    share(0, set.isomers);
    return threadSeconds() - start;
  }
  std::vector<Share> shares;
  for (unsigned t = 0; t < threads; ++t) shares.push_back(make());
  constexpr std::int32_t kChunk = 64;
  std::atomic<std::int32_t> next{0};
  return secondsOf([&] {
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        // fetch_add gives each start to exactly one thread. With 150 isomers the chunks start at
        // 0, 64 and 128, the last holding 22, and a thread that draws 192 or more stops.
        for (std::int32_t first; (first = next.fetch_add(kChunk)) < set.isomers;) {
          shares[t](first, std::min(kChunk, set.isomers - first));
        }
      });
    }
    for (std::thread& thread : pool) thread.join();
  });
}

}  // namespace

GraphSet firstIsomers(GraphSet set, std::int32_t count) {
  if (count >= set.isomers) return set;
  set.isomers = count;
  // Each isomer takes 3 * atoms entries, so 100 isomers of 60 atoms keep the first 18000.
  set.ones.resize(static_cast<std::size_t>(count) * 3 * static_cast<std::size_t>(set.atoms));
  return set;
}

// Deals three ends per atom in random order and joins them two by two; a draw with a loop or a
// double edge is dropped whole and dealt again. The atom count has to be even, so that the ends
// pair up, and at least 4, the size of the smallest simple cubic graph.
GraphSet randomCubicSet(std::int32_t atoms, std::int32_t count, unsigned seed) {
  GraphSet set;
  set.path = "random cubic graphs";
  set.atoms = atoms;
  set.isomers = count;
  std::mt19937 random(seed);
  const auto n = static_cast<std::uint32_t>(atoms);
  std::vector<std::uint32_t> ends(3 * n);
  std::vector<std::uint32_t> ones;
  for (std::int32_t g = 0; g < count; ++g) {
    for (;;) {
      for (std::uint32_t k = 0; k < 3 * n; ++k) ends[k] = k / 3;
      std::shuffle(ends.begin(), ends.end(), random);
      ones.clear();
      bool simple = true;
      for (std::uint32_t k = 0; k < 3 * n && simple; k += 2) {
        const std::uint32_t u = ends[k], v = ends[k + 1];
        simple = u != v;
        // Both directions of an edge are stored: with 60 atoms, u = 2 and v = 5 give 302 and 125.
        ones.push_back(v * n + u);
        ones.push_back(u * n + v);
      }
      std::sort(ones.begin(), ones.end());
      // Once sorted, an edge drawn twice shows as equal neighbours.
      simple = simple && std::adjacent_find(ones.begin(), ones.end()) == ones.end();
      if (simple) break;
    }
    set.ones.insert(set.ones.end(), ones.begin(), ones.end());
  }
  return set;
}

void runSpectraLanesBench(const GraphSet& set, const std::string& system_lapack, int rounds,
                          Summary& summary) {
  // RTLD_DEEPBIND makes the library look up symbols in itself before the global ones, so its DSYEV
  // does not call into the linked solver library. It stays loaded through all timings, as one way
  // holds a pointer into it.
  void* system = ::dlopen(system_lapack.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (system == nullptr) throw std::runtime_error("cannot load " + system_lapack);
  auto system_dsyev = reinterpret_cast<Dsyev>(::dlsym(system, "dsyev_"));
  if (system_dsyev == nullptr) throw std::runtime_error("no dsyev_ in " + system_lapack);
  struct Way {
    std::string name;
    ShareMaker make;
    double one = 0.0, all = 0.0;
  };
  std::vector<Way> ways;
  ways.push_back({"DSYEV, system LAPACK", byDsyev(set, system_dsyev)});
  ways.push_back({"DSYEV, solver library", byDsyev(set, &dsyev_)});
  ways.push_back({"kernel, one isomer", byKernel(set)});
  for (int width : kLaneWidths) {
    if (width > 1 && laneWidthAvailable(width)) {
      ways.push_back({"kernel, " + std::to_string(width) + " lanes", byLanes(set, width)});
    }
  }
  const unsigned cores = usableSolverThreads();
  for (int round = 0; round < rounds; ++round) {
    // Running every way in each round spreads a slow spell of the machine over them all.
    for (Way& way : ways) {
      const double one = timeOf(set, way.make, 1);
      const double all = timeOf(set, way.make, cores);
      // Round 0 sets the times, as the initial 0.0 would win every minimum.
      way.one = round == 0 ? one : std::min(way.one, one);
      way.all = round == 0 ? all : std::min(way.all, all);
    }
  }
  std::printf("\n== Spectra of %d isomers of %d atoms (%s), %d rounds, fastest counts ==\n",
              set.isomers, set.atoms, set.path.c_str(), rounds);
  std::printf("%-24s %14s %9s %16s %9s\n", "way", "1 core us/iso", "x", "cores wall s", "x");
  const double per = 1e6 / set.isomers;
  for (const Way& way : ways) {
    std::printf("%-24s %14.2f %8.2fx %16.3f %8.2fx\n", way.name.c_str(), way.one * per,
                ways.front().one / way.one, way.all, ways.front().all / way.all);
  }
  std::fflush(stdout);
  // The last way pushed, so the widest as long as kLaneWidths rises; with no wider lanes available
  // it is the one-isomer kernel.
  const Way& widest = ways.back();
  const std::string what = "spectra of " + std::to_string(set.atoms) + " atoms, " + widest.name;
  summary.addFigure(what + " vs system DSYEV, one core (cpu)",
                    fixed(ways.front().one / widest.one, 2) + "x");
  summary.addFigure(what + " vs system DSYEV, " + std::to_string(cores) + " cores (wall)",
                    fixed(ways.front().all / widest.all, 2) + "x");
  ::dlclose(system);
}

}  // namespace kavenor::bench
