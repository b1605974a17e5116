// The property that the fuzz target of the graph block reader's fast path
// checks, shared with the unit test that replays its seed corpus: reading
// blocks into their ones gives exactly what the general reader gives.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/descriptor_source.h"
#include "spectra/adjacency_matrix.h"
#include "spectra/graph_reader.h"
#include "support/matrix_graph_reader.h"
#include "support/matrix_ones.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "runtime/file_slots.h"
#include "records/string_source.h"

namespace kavenor::fuzz {

// A file in memory holding `text`, open at its start; fd() is -1 when the
// platform gave none.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view text) : fd_(::memfd_create("graph", 0)) {
    for (std::size_t done = 0; fd_ >= 0 && done < text.size();) {
      ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The two readers of blocks: the program's reader of ones and the
// reference reader of matrices, each keeping its neighbour buffer.
struct BlockReaders {
  GraphReader ones;
  MatrixGraphReader matrix;
};

// How a block is read: into its ones, by one of the two readers.
using BlockRead = void (*)(BlockReaders&, RecordSource&, std::int32_t atoms,
                           std::int32_t isomer, std::vector<std::uint32_t>& ones);

inline void readGeneral(BlockReaders& readers, RecordSource& source, std::int32_t atoms,
                        std::int32_t isomer, std::vector<std::uint32_t>& ones) {
  AdjacencyMatrix matrix(atoms);
  readers.matrix.readGraphBlock(source, atoms, isomer, matrix);
  ones = onesOf(matrix);
}

inline void readFast(BlockReaders& readers, RecordSource& source, std::int32_t atoms,
                     std::int32_t isomer, std::vector<std::uint32_t>& ones) {
  readers.ones.readGraphBlockOnes(source, atoms, isomer, ones);
}

// Up to three blocks read in a row by one reader, line by line: each
// block's ones, or the stop (number and message) that ended the reading;
// then the record that a read after the last block takes.
inline std::string blockTranscript(RecordSource& source, std::int32_t atoms, BlockRead read) {
  std::string out;
  BlockReaders readers;
  auto stopLine = [](const RunStop& stop) {
    return "stop " + std::to_string(stop.number()) + ": " + stop.message() + "\n";
  };
  for (std::int32_t isomer = 1; isomer <= 3; ++isomer) {
    std::vector<std::uint32_t> ones;
    try {
      read(readers, source, atoms, isomer, ones);
    } catch (const RunStop& stop) {
      return out + stopLine(stop);
    }
    out += "ones";
    for (std::uint32_t e : ones) out.append(" ").append(std::to_string(e));
    out += "\n";
  }
  try {
    out += "then |" + std::string(source.takeRecord(Framing::kFixedLayout)) + "|\n";
  } catch (const RunStop& stop) {
    out += "then " + stopLine(stop);
  }
  return out;
}

// The first byte gives the atom count (1 to 12), the second the block size
// of a file source (1 to 32 bytes, or 64 KiB when its top bit is set); the
// rest is the graph text. The fast reader, on a source over the text in
// memory and on a file source, and the general reader on the file source,
// must each give the general reader's transcript on the text in memory.
inline std::string checkGraphBlockOnes(std::string_view input) {
  if (input.size() < 2) return "";
  const std::int32_t atoms = 1 + static_cast<unsigned char>(input[0]) % 12;
  const unsigned char selector = static_cast<unsigned char>(input[1]);
  const std::size_t block = (selector & 0x80) ? DescriptorSource::kDefaultBlock
                                              : 1 + selector % 32;
  const std::string_view text = input.substr(2);
  StringSource reference_source{std::string(text), unitOf(Slot::kInput)};
  const std::string reference = blockTranscript(reference_source, atoms, readGeneral);

  std::string problem;
  auto compare = [&](const std::string& what, const std::string& got) {
    if (got != reference) {
      problem += what + " gave\n" + got + "where the general reader gave\n" + reference;
    }
  };
  StringSource fast_source{std::string(text), unitOf(Slot::kInput)};
  compare("the fast reader on text in memory", blockTranscript(fast_source, atoms, readFast));
  for (BlockRead read : {readFast, readGeneral}) {
    MemoryFile file(text);
    if (file.fd() < 0) return "no file in memory could be made\n";
    DescriptorSource source(file.fd(), unitOf(Slot::kInput), "memory", block);
    compare(std::string(read == readFast ? "the fast" : "the general") +
                " reader on a file read in blocks of " + std::to_string(block),
            blockTranscript(source, atoms, read));
  }
  return problem;
}

}  // namespace kavenor::fuzz
