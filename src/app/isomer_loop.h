// The compute branch's loop over the isomers of a graph file.
#pragma once

#include <cstdint>

#include "spectra/adjacency_matrix.h"
#include "textio/record_sink.h"
#include "textio/record_source.h"

namespace kavenor {

struct IsomerLoop {
  RecordSource& graph;
  RecordSink* listing;  // null when the adjacency listing is not wanted
  RecordSink& console;
  RecordSink& results;
  std::int32_t atoms;
  std::int32_t isomers;
  AdjacencyMatrix& matrix;
  double* spectrum;
  double* table;  // the current FingerprintTable
};

// For each isomer in order: reads its graph block, lists it when wanted,
// computes its Fingerprint into the table and writes its record to the
// console and then the fingerprint file. With more than one worker the
// Fingerprints are computed on `workers` worker threads (and by the
// calling flow between its reads and writes when the workers take every
// core the process may run on) while everything written and every stop
// stays as with one: a stop met while reading block k is raised after the
// records of isomers 1 to k - 1 are written. An atom count from 1 to 6
// stops the run before the first isomer.
void computeIsomers(const IsomerLoop& loop, unsigned workers);

// Workers for the compute branch: the cores the process may run on, as far
// as the linked solver may be called concurrently.
unsigned usableWorkers();

}  // namespace kavenor
