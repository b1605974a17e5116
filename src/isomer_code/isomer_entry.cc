#include "isomer_code/isomer_entry.h"

namespace kavenor::exact {

bool digestNeighbours(const std::vector<std::int32_t>& neighbours, std::uint64_t offset,
                      std::uint32_t length, IsomerScratch& scratch, IsomerEntry& entry,
                      bool& embedded, std::string& fault) {
  if (neighbours.empty()) {
    fault = "no records";
    return false;
  }
  const Shape shape = shapeIsomer(neighbours, scratch);
  if (shape.fault != ShapeFault::kNone) {
    fault = faultText(shape.fault);
    if (!shape.detail.empty()) fault += " (" + shape.detail + ")";
    return false;
  }
  embedded = shape.embedded_by_library;
  const CodeStart start = scratch.coder.canonicalCode(scratch.graph, scratch.faces, scratch.code);
  entry = {digestOf(scratch.code), offset, length,
           start.packed() | (embedded ? IsomerEntry::kEmbeddedByLibrary : 0u)};
  return true;
}

}  // namespace kavenor::exact
