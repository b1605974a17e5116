#include "isomer_code/graph_block_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavenor::exact {

namespace {

// What a byte is to a record line.
constexpr std::uint8_t kOther = 0, kBlank = 1, kDigit = 2, kLineEnd = 3, kSign = 4;

constexpr std::array<std::uint8_t, 256> classTable() {
  std::array<std::uint8_t, 256> table{};
  for (char c : {' ', '\t', '\r', ','}) table[static_cast<unsigned char>(c)] = kBlank;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = kDigit;
  table['\n'] = kLineEnd;
  table['-'] = kSign;
  table['+'] = kSign;
  return table;
}

constexpr std::array<std::uint8_t, 256> kClass = classTable();

inline std::uint8_t classOf(char c) { return kClass[static_cast<unsigned char>(c)]; }

// How one record line was read.
enum class LineRead { kBlank, kRecord, kFewer, kBad };

// Reads the record line that begins at `p` (before `end`): up to four
// integers of up to nine digits each, with an optional sign, separated and
// surrounded by blanks and commas, each ended by a blank, a comma, the line
// end or the text's end. Sets `p` past the line end and the neighbours
// (values 2 to 4) in `out`.
LineRead readRecordLine(const char*& p, const char* end, std::int32_t* out) {
  int count = 0;
  std::int32_t values[4];
  while (true) {
    while (p < end && classOf(*p) == kBlank) ++p;
    if (p == end) break;
    std::uint8_t kind = classOf(*p);
    if (kind == kLineEnd) {
      ++p;
      break;
    }
    bool negative = false;
    if (kind == kSign) {
      negative = *p++ == '-';
      kind = p < end ? classOf(*p) : kOther;
    }
    std::int32_t value = 0;
    int digits = 0;
    for (; kind == kDigit; kind = p < end ? classOf(*p) : kBlank) {
      if (++digits > 9) break;
      value = value * 10 + (*p++ - '0');
    }
    if (digits == 0 || digits > 9 || (kind != kBlank && kind != kLineEnd) || count == 4) {
      const void* stop = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      p = stop ? static_cast<const char*>(stop) + 1 : end;
      return LineRead::kBad;
    }
    values[count++] = negative ? -value : value;
  }
  if (count == 0) return LineRead::kBlank;
  if (count < 4) return LineRead::kFewer;
  out[0] = values[1];
  out[1] = values[2];
  out[2] = values[3];
  return LineRead::kRecord;
}

// True when the line that begins at `p` is a separator line; then `after`
// is where the next line begins.
inline bool separatorAt(const char* p, const char* end, const char*& after) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (p == end || *p != '0') return false;
  for (++p; p < end && *p != '\n'; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r') return false;
  }
  after = p < end ? p + 1 : end;
  return true;
}

#if defined(__SSE2__)
// The common record line, read without a branch per byte: the line and its
// LF within the 16 bytes at `p` (and 32 bytes readable from `p`), nothing
// but digits, blanks and commas before the LF, and four numbers of at most
// eight digits. Gives kRecord, with `p` past the line end and the three
// neighbours in `out`, or kBlank for a line of blanks; any other line gives
// kFewer without moving `p` (readRecordLine reads it).
inline LineRead readPlainLine(const char*& p, std::int32_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto mask = [&](char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  };
  const std::uint32_t line_end = mask('\n');
  if (line_end == 0) return LineRead::kFewer;
  const std::uint32_t line = (line_end & (0u - line_end)) - 1;  // the bytes before the LF
  const __m128i above = _mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1));
  const __m128i below = _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1));
  const auto digit = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(above, below))) & line;
  const std::uint32_t blank = mask(' ') | mask('\t') | mask('\r') | mask(',');
  if (((digit | blank) & line) != line) return LineRead::kFewer;
  std::uint32_t starts = digit & ~(digit << 1);
  std::uint32_t ends = digit & ~(digit >> 1);
  if (starts == 0) {
    p += std::countr_zero(line_end) + 1;
    return LineRead::kBlank;
  }
  int first[4];
  int length[4];
  for (int k = 0; k < 4; ++k) {
    if (starts == 0) return LineRead::kFewer;
    first[k] = std::countr_zero(starts);
    length[k] = std::countr_zero(ends) - first[k] + 1;
    if (length[k] > 8) return LineRead::kFewer;
    starts &= starts - 1;
    ends &= ends - 1;
  }
  if (starts != 0) return LineRead::kFewer;
  for (int k = 1; k < 4; ++k) {
    // The number's digits in the top bytes of a word, zeros before them.
    std::uint64_t word;
    std::memcpy(&word, p + first[k], sizeof word);
    word = (word - 0x3030303030303030ull) << (8 * (8 - length[k]));
    word = ((word & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    word = ((word & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
    out[k - 1] = static_cast<std::int32_t>(word);
  }
  p += std::countr_zero(line_end) + 1;
  return LineRead::kRecord;
}
#endif

#if defined(__SSE2__)
// The layout generators write for fewer than 1000 atoms, "%3d %3d %3d %3d"
// and LF in the 16 bytes at `p`, read with a few vector steps: true, with
// `p` past the line and the three neighbours in `out`, for such a line;
// false, without moving `p`, for any other.
inline bool readFixedLine(const char*& p, std::int32_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto line_end = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  if (line_end != 0x8000u) return false;
  const __m128i is_digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
  const auto digit = static_cast<std::uint32_t>(_mm_movemask_epi8(is_digit));
  const auto space = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
  // Bytes 0-14 digits or blanks; 3, 7 and 11 blanks; each field of three
  // bytes ends in a digit, and its digits are not broken by a blank.
  if (((digit | space) & 0x7FFFu) != 0x7FFFu || (digit & 0x8888u) != 0 ||
      (digit & 0x4444u) != 0x4444u || (((digit & 0x1111u) << 1) & ~digit) != 0) {
    return false;
  }
  const __m128i values = _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), is_digit);
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights = _mm_setr_epi16(100, 10, 1, 0, 100, 10, 1, 0);
  const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(values, zero), weights);
  const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(values, zero), weights);
  // Each field's two partial sums added: fields 1 and 2 at 0 and 2 of the
  // low half, 3 and 4 at 0 and 2 of the high half.
  alignas(16) std::int32_t sums[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(sums),
                  _mm_add_epi32(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1))));
  _mm_store_si128(reinterpret_cast<__m128i*>(sums + 4),
                  _mm_add_epi32(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1))));
  out[0] = sums[2];
  out[1] = sums[4];
  out[2] = sums[6];
  p += 16;
  return true;
}
#endif

// The core of both readers: records from `from` up to a separator line
// (when `stop` is given) or the text's end.
bool readRecords(std::string_view text, std::size_t from, std::vector<std::int32_t>& neighbours,
                 std::string& error, BlockEnd* stop) {
  // Written by place, with the vector grown ahead (its capacity lasts
  // from one block to the next) and cut to the records read at the end.
  std::size_t count = 0;
  const auto add = [&](const std::int32_t* record) {
    if (count + 3 > neighbours.size()) neighbours.resize(std::max<std::size_t>(256, 2 * count + 3));
    std::int32_t* to = neighbours.data() + count;
    to[0] = record[0];
    to[1] = record[1];
    to[2] = record[2];
    count += 3;
  };
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::size_t line_number = 0;
  for (const char* p = begin + from; p < end;) {
    ++line_number;
    std::int32_t record[3];
#if defined(__SSE2__)
    if (end - p >= 32) {
      if (readFixedLine(p, record)) {
        add(record);
        continue;
      }
      const LineRead plain = readPlainLine(p, record);
      if (plain == LineRead::kRecord) {
        add(record);
        continue;
      }
      if (plain == LineRead::kBlank) continue;
    }
#endif
    const char* after = nullptr;
    if (stop && separatorAt(p, end, after)) {
      neighbours.resize(count);
      stop->end = static_cast<std::size_t>(p - begin);
      stop->after = static_cast<std::size_t>(after - begin);
      return true;
    }
    const LineRead read = readRecordLine(p, end, record);
    if (read == LineRead::kBlank) continue;
    if (read != LineRead::kRecord) {
      error = "line " + std::to_string(line_number) +
              (read == LineRead::kBad ? " of the block is not a record of four integers"
                                      : " of the block holds fewer than four values");
      neighbours.clear();
      return false;
    }
    add(record);
  }
  neighbours.resize(count);
  if (stop) stop->end = stop->after = text.size();
  return true;
}

}  // namespace

bool isSeparatorLine(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at >= line.size() || line[at] != '0') return false;
  for (++at; at < line.size(); ++at) {
    if (line[at] != ' ' && line[at] != '\t' && line[at] != '\r') return false;
  }
  return true;
}

std::string_view lineAt(std::string_view text, std::size_t from, std::size_t& next) {
  const void* end = std::memchr(text.data() + from, '\n', text.size() - from);
  const std::size_t stop =
      end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) : text.size();
  next = end ? stop + 1 : text.size();
  return text.substr(from, stop - from);
}

bool parseGraphBlock(std::string_view text, std::vector<std::int32_t>& neighbours,
                     std::string& error) {
  return readRecords(text, 0, neighbours, error, nullptr);
}

bool readGraphBlock(std::string_view text, std::size_t from, std::vector<std::int32_t>& neighbours,
                    std::string& error, BlockEnd& stop) {
  return readRecords(text, from, neighbours, error, &stop);
}

}  // namespace kavenor::exact
