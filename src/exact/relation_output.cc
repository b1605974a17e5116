#include "exact/relation_output.h"

#include <algorithm>
#include <atomic>

#include "command/command_error.h"
#include "records/descriptor_sink.h"
#include "records/run_stop.h"
#include "records/string_sink.h"
#include "relation/relation_records.h"

namespace kavenor::exact {

namespace {

constexpr int kRelationUnit = 11;
constexpr std::size_t kLeastLinesPerPart = 1024;
constexpr std::size_t kPartsPerWorker = 4;
constexpr std::size_t kMostLinesPerPart = 2048;

// The relation records of lines [first, first + count) of `lines` (isomer
// k at k - 1) cut into consecutive parts, a few per worker of `pool`
// (fewer for a short stretch), formatted by the workers, each taking the
// next part as it finishes one; the parts in order are the records.
std::vector<std::string> formatParts(const std::vector<PairingLine>& lines, std::size_t first,
                                     std::size_t count, WorkerPool& pool) {
  const std::size_t part_count = std::clamp<std::size_t>(
      count / kLeastLinesPerPart, 1, std::size_t{pool.size()} * kPartsPerWorker);
  std::vector<std::string> parts(part_count);
  const std::size_t record_bytes = relation::pairRecordBytes();
  std::atomic<std::size_t> next{0};
  pool.run([&](unsigned) {
    for (std::size_t part; (part = next++) < part_count;) {
      const std::size_t begin = first + count * part / part_count;
      const std::size_t end = first + count * (part + 1) / part_count;
      StringSink sink;
      sink.reserveText((end - begin) * record_bytes);
      for (std::size_t k = begin; k < end; ++k) {
        relation::writeRelationLine(static_cast<std::int32_t>(k + 1), lines[k], sink);
      }
      parts[part] = sink.takeText();
    }
  });
  return parts;
}

// Formats and writes the records of `lines` a stretch of at most
// kMostLinesPerPart lines per part at a time, so that the memory held
// stays bounded whatever the number of lines.
void writeRecords(int fd, const std::string& name, const std::vector<PairingLine>& lines,
                  WorkerPool& pool) {
  const std::size_t stretch = std::size_t{pool.size()} * kPartsPerWorker * kMostLinesPerPart;
  for (std::size_t first = 0; first < lines.size(); first += stretch) {
    const std::size_t count = std::min(stretch, lines.size() - first);
    for (const std::string& part : formatParts(lines, first, count, pool)) {
      writeAllOrStop(fd, part, kRelationUnit, name);
    }
  }
}

}  // namespace

void writeRelationFile(const std::string& name, const ExactPairing& pairing,
                       const std::vector<ReadFile>& inputs, WorkerPool& pool) {
  OutputFile file(name, inputs);
  try {
    writeRecords(file.descriptor(), name, pairing.pairing.lines, pool);
  } catch (const RunStop& stop) {
    throw CommandError::write(name, 0, stop.systemText().empty() ? stop.message() : stop.systemText());
  }
  file.commit();
}

}  // namespace kavenor::exact
