// kavenor-exact against kavenor's compute branch, and a pairing of
// C120's size (1.7 million isomers on each side) from graph files.
#pragma once

#include <string>

#include "graph_set.h"
#include "summary.h"

namespace kavenor::bench {

// Runs the real programs, each on all usable cores, on the graph file
// `path` of shape `shape`: kavenor's whole compute job (Fingerprints, then
// matched against its own result.txt) and kavenor-exact pairing the file
// with itself; prints both times per isomer and adds the ratio's target.
void runExactRatioBench(const std::string& path, const GraphShape& shape,
                        const std::string& work, Summary& summary);

// Writes two graph files of 53 copies of the C80 set at `c80_path`
// (1,691,972 isomers each, about C120's 1,674,171): every block renumbered
// at random, the other file's blocks in a shuffled order as well; pairs
// them with kavenor-exact, checks every pair of the relation file against
// the construction, and adds the time and memory targets. The two files
// (about 2.2 GB each) are removed afterwards.
void runExactLargeBench(const std::string& c80_path, const std::string& work, Summary& summary);

// kavenor-exact on the planar code at `planar_path` (a complete set, such
// as the shared C120 set unpacked) paired with itself, against the same
// isomers as text (converted by kavenor-w0d into `work`): all cores
// (alternated, twice), one core, and the planar code through a pipe from a
// second process; prints wall and CPU seconds and the peak bytes per
// isomer of both files, and checks that the three relation files agree.
void runExactPlanarBench(const std::string& planar_path, const std::string& work,
                         Summary& summary);

}  // namespace kavenor::bench
