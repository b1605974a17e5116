// The one pass over the inputs: the digest of every isomer's canonical
// code, computed on the run's workers, in the order of each file. Both
// inputs are read at once, each by a worker of its own while the others
// digest what the readers hand them, so that a pipe never waits for the
// other input and reading overlaps digesting.
#pragma once

#include <cstddef>
#include <utility>

#include "exact/input_file.h"
#include "isomer_code/isomer_entry.h"
#include "runtime/worker_pool.h"

namespace kavenor::exact {

// How the reading is cut up. The defaults serve every run; the tests
// choose small pieces to put their edges everywhere.
struct ReadingPlan {
  std::size_t share_bytes = 0;                    // a graph file read by place: 0 for shareBytesFor
  std::size_t chunk_bytes = std::size_t{16} << 20;  // a graph file read from the start, at a time
  std::size_t planar_chunk_bytes = std::size_t{256} << 10;  // planar code, at a time
  bool from_the_start = false;  // read a graph file from the start even where it could be by place
};

// What an input is, told from its first bytes (InputFile::start): planar
// code when they begin with the planar code header or are planar code
// without one (planar::beginsAsPlanarCode), otherwise a graph file.
InputFormat formatOf(InputFile& input);

// Reads `current` and `other` at once, a graph file or planar code each
// (formatOf), into the digests of their isomers' codes. A graph file that
// can be read by place is read in shares by every worker; one read from the
// start (a pipe) and planar code are read by one worker a chunk at a time,
// cut after its last whole block or graph, and the workers digest the
// blocks or decode and digest the graphs; at most a few chunks per worker
// are held at once. Refuses (InputRefusal) the first
// isomer, in the order of the file, that cannot be read or is not a
// 3-connected cubic plane graph, or an input that cannot be read: one of
// `current` before any of `other`. On one worker the inputs are read one
// after the other.
std::pair<FileDigests, FileDigests> digestInputs(InputFile& current, InputFile& other,
                                                 WorkerPool& pool, const ReadingPlan& plan = {});

// One input alone, as digestInputs reads each.
FileDigests digestInput(InputFile& input, WorkerPool& pool, const ReadingPlan& plan = {});

}  // namespace kavenor::exact
