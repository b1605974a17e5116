// Records that a reader may take straight from a source's buffer because
// the free-form read would take them in the plainest way: scans that tell
// whether a record is of such a form and what the read would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kavenor {

// Each scan takes bytes that start at a record and are followed by an LF
// byte, as RecordSource::buffered gives them. Each returns the length of the
// record with its LF when the record is whole in the bytes and of its form,
// and 0 otherwise: then only the general read may take that record.

// The record that a free-form read with an empty list takes and drops:
// any record but the end-of-input mark (the single byte SUB after the CRs
// at its end are dropped).
inline std::size_t skippableRecordLength(std::string_view bytes) {
  const char* begin = bytes.data();
  const char* lf = static_cast<const char*>(std::memchr(begin, '\n', bytes.size() + 1));
  if (lf == begin + bytes.size()) return 0;
  const char* last = lf;
  while (last != begin && last[-1] == '\r') --last;
  if (last - begin == 1 && *begin == 26) return 0;
  return static_cast<std::size_t>(lf - begin) + 1;
}

namespace plain_detail {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Unsigned decimal digits at `p`, at most ten and at most 2^31 - 1.
inline bool unsignedValue(const char*& p, std::int32_t& value) {
  const char* start = p;
  std::uint64_t v = 0;
  while (static_cast<unsigned char>(*p - '0') <= 9) {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    ++p;
  }
  if (p == start || p - start > 10 || v > 2147483647u) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace plain_detail

// The record of the plain form of graph files, for a free-form read of four
// integers: blanks or tabs, then four unsigned decimal integers of at most
// ten digits within the 32-bit range, the first three each followed by
// blanks or tabs; the fourth followed by the LF, by CRs and the LF, or by a
// blank or tab and anything up to the LF. The read takes exactly this one
// record and gives its four values, which are put in `values`; when the
// result is 0, `values` may hold some of them and is to be put back.
inline std::size_t plainFourIntegersLength(std::string_view bytes,
                                           std::int32_t (&values)[4]) {
  using plain_detail::isBlank;
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  const char* p = begin;
  for (int i = 0; i < 4; ++i) {
    while (isBlank(*p)) ++p;
    if (!plain_detail::unsignedValue(p, values[i])) return 0;
    if (i < 3 && !isBlank(*p)) return 0;
  }
  const char* lf = p;
  if (*p == '\r') {
    while (*lf == '\r') ++lf;
  } else if (isBlank(*p)) {
    lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p) + 1));
  }
  if (*lf != '\n' || lf == end) return 0;
  return static_cast<std::size_t>(lf - begin) + 1;
}

}  // namespace kavenor
