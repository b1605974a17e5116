/*
 * Turns the bytes of one graph into a flat list of neighbours, three per vertex and numbered from
 * 1, and refuses lists that are not three entries in range and a closing 0. A first byte of 0
 * marks entries of 2 bytes, read through Entries; other graphs take the 1-byte pass. After a false
 * the list may be partly filled and is not to be used.
 */
#include "planar/cubic_graph_bytes.h"

namespace kavenor::planar {
namespace {

// The entries of one graph's bytes, one after another.
class Entries {
 public:
  Entries(std::string_view bytes, ByteOrder order) : bytes_(bytes), order_(order) {
    wide_ = !bytes_.empty() && bytes_[0] == '\0';
    at_ = wide_ ? 1 : 0;
  }
  // The next entry; false at the end of the bytes.
  bool next(std::uint32_t& entry) {
    const std::size_t width = wide_ ? 2 : 1;
    // at_ never passes the size, so the subtraction cannot wrap; a lone last byte in the wide form
    // ends the entries.
    if (bytes_.size() - at_ < width) return false;
    const auto byte = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + k]));
    };
    // Bytes 1 and 2 make 513 in little order, 258 in big.
    entry = !wide_ ? byte(0)
            : order_ == ByteOrder::kLittle ? byte(0) | byte(1) << 8
                                           : byte(0) << 8 | byte(1);
    at_ += width;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  ByteOrder order_;
  bool wide_ = false;
  std::size_t at_ = 0;
};

// The 1-byte form, the common one, in one pass without branches per entry.
bool narrowCubicNeighbours(std::string_view bytes, std::vector<std::int32_t>& neighbours) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t n = data[0];
  // A count, then three neighbours and a 0 per vertex: 20 vertices take 81 bytes. With the size
  // checked here, the loop cannot read past the end.
  if (n == 0 || bytes.size() != 1 + std::size_t{4} * n) return false;
  neighbours.resize(std::size_t{n} * 3);
  bool good = true;
  for (std::uint32_t v = 0; v < n; ++v) {
    const unsigned char* list = data + 1 + 4 * std::size_t{v};
    for (int k = 0; k < 3; ++k) {
      good &= (list[k] != 0) & (list[k] <= n);
      neighbours[3 * std::size_t{v} + k] = list[k];
    }
    good &= list[3] == 0;
  }
  return good;
}

}  // namespace

bool cubicNeighboursOf(std::string_view bytes, ByteOrder order,
                       std::vector<std::int32_t>& neighbours) {
  neighbours.clear();
  if (!bytes.empty() && bytes[0] != '\0') return narrowCubicNeighbours(bytes, neighbours);
  Entries entries(bytes, order);
  std::uint32_t n = 0;
  if (!entries.next(n) || n == 0) return false;
  neighbours.reserve(std::size_t{n} * 3);
  for (std::uint32_t v = 0; v < n; ++v) {
    for (int k = 0; k < 4; ++k) {
      std::uint32_t entry = 0;
      if (!entries.next(entry)) return false;
      if (k == 3) {
        if (entry != 0) return false;
      } else {
        if (entry == 0 || entry > n) return false;
        neighbours.push_back(static_cast<std::int32_t>(entry));
      }
    }
  }
  // Bytes left after the last list refuse the graph.
  return entries.atEnd();
}

}  // namespace kavenor::planar
