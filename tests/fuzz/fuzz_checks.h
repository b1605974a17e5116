// The properties that the fuzz targets check on one input, shared with the
// unit test that replays the seed corpus. Each check feeds the input to one
// reader and returns an empty text when the reader ended in a documented
// way (values read, or a RunStop of the kinds that reader may raise, with
// its message), and otherwise a description of what went wrong. Exceptions
// other than RunStop are not caught: they are findings of their own.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "spectra/adjacency_matrix.h"
#include "records/free_form_read.h"
#include "records/record_source.h"
#include "records/run_stop.h"
#include "records/text_field.h"
#include "support/matrix_graph_reader.h"
#include "records/string_source.h"

namespace kavenor::fuzz {

// What a target holds before a read: it still holds it when its value was
// null. The real one is a NaN with a payload that no read gives.
inline constexpr std::int32_t kUnsetInteger = 0x5A5A5A5A;
inline constexpr std::uint64_t kUnsetRealBits = 0x7FF4DEADBEEF0000;

inline double unsetReal() { return std::bit_cast<double>(kUnsetRealBits); }
inline bool isUnset(double value) { return std::bit_cast<std::uint64_t>(value) == kUnsetRealBits; }

// The integer that a value read as `real` gives an integer target: cut
// toward zero, held to the 32-bit range.
inline std::int32_t truncatedInteger(double real) {
  if (real >= 2147483647.0) return 2147483647;
  if (real <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(std::trunc(real));
}
inline constexpr char kSubstitute = 26;

// The stop number a read ended in, or nullopt when it filled its targets.
using Outcome = std::optional<int>;

inline std::string describe(const Outcome& outcome) {
  return outcome ? "stop " + std::to_string(*outcome) : "values read";
}

// The message a stop of `code` about `source` must carry.
inline bool hasItsMessage(const RunStop& stop, const RecordSource& source) {
  const bool right_text = stop.code() == StopCode::kBadNeighbour
                              ? stop.message().rfind("neighbour number ", 0) == 0
                              : stop.message() == RunStop(stop.code(), "", stop.place(), "").message();
  return right_text && stop.place() && stop.place()->unit == source.unit() &&
         stop.place()->file == source.name();
}

// Runs `read` on `source`; checks that any stop is one of `allowed` and
// carries the message of its number for that source.
template <class Read>
Outcome readOutcome(RecordSource& source, Read read,
                    std::initializer_list<StopCode> allowed, std::string& problem) {
  try {
    read(source);
  } catch (const RunStop& stop) {
    if (std::find(allowed.begin(), allowed.end(), stop.code()) == allowed.end()) {
      problem += "unexpected " + describe(stop.number()) + ": " + stop.message() + "\n";
    } else if (!hasItsMessage(stop, source)) {
      problem += describe(stop.number()) + " with the wrong message: " + stop.message() + "\n";
    }
    return stop.number();
  }
  return std::nullopt;
}

// `readOutcome` on a fresh source over `text`.
template <class Read>
Outcome readOutcome(std::string_view text, Read read,
                    std::initializer_list<StopCode> allowed, std::string& problem) {
  StringSource source{std::string(text)};
  return readOutcome(source, read, allowed, problem);
}

// The first record of `text` as a read takes it: bytes up to the first LF,
// with one CR (text field) or every CR (free-form) dropped from its end.
// nullopt when the text is the end of input (no bytes, or a SUB record).
inline std::optional<std::string> firstRecord(std::string_view text, bool every_cr) {
  if (text.empty()) return std::nullopt;
  std::string record(text.substr(0, text.find('\n')));
  while (!record.empty() && record.back() == '\r') {
    record.pop_back();
    if (!every_cr) break;
  }
  if (record == std::string(1, kSubstitute)) return std::nullopt;
  return record;
}

// The free-form read with each target list the program uses (one integer;
// four integers; integer and real; the empty list) on the same text. The
// first target is an integer in the first three, found in the same records
// by the same rules, so they agree on it: the same stop, or the same value
// for those that read all their values. The second target is an integer of
// the four and the real of the pair: when both reads succeed, the integer
// is the real cut toward zero, or both are unchanged (a null value). The
// empty list takes one record and stops only at the end of input.
inline std::string checkFreeFormRead(std::string_view text) {
  const auto value_stops = {StopCode::kEndOfFile, StopCode::kSyntax, StopCode::kConversion};
  std::string problem;
  std::int32_t one = kUnsetInteger;
  Outcome one_outcome = readOutcome(
      text, [&](RecordSource& s) { readFreeForm(s, one); }, value_stops, problem);
  std::int32_t four[4] = {kUnsetInteger, kUnsetInteger, kUnsetInteger, kUnsetInteger};
  Outcome four_outcome = readOutcome(
      text, [&](RecordSource& s) { readFreeForm(s, four[0], four[1], four[2], four[3]); },
      value_stops, problem);
  std::int32_t number = kUnsetInteger;
  double real = unsetReal();
  Outcome pair_outcome = readOutcome(
      text, [&](RecordSource& s) { readFreeForm(s, number, real); }, value_stops, problem);
  Outcome empty_outcome = readOutcome(
      text, [&](RecordSource& s) { readFreeForm(s); }, {StopCode::kEndOfFile}, problem);

  auto agree = [&](const char* shape, const Outcome& outcome, std::int32_t first) {
    if (one_outcome) {
      if (outcome != one_outcome) {
        problem += std::string(shape) + " ended in " + describe(outcome) +
                   " where one integer ended in " + describe(one_outcome) + "\n";
      }
    } else if (!outcome && first != one) {
      problem += std::string(shape) + " gave its first target " + std::to_string(first) +
                 " where one integer gave " + std::to_string(one) + "\n";
    }
  };
  agree("four integers", four_outcome, four[0]);
  agree("integer and real", pair_outcome, number);
  if (!four_outcome && !pair_outcome) {
    bool both_null = isUnset(real) && four[1] == kUnsetInteger;
    bool same = !isUnset(real) && !std::isnan(real) && four[1] == truncatedInteger(real);
    if (!both_null && !same) {
      problem += "the second value read as an integer gave " + std::to_string(four[1]) +
                 ", read as a real " + (isUnset(real) ? "nothing" : std::to_string(real)) + "\n";
    }
  }

  bool at_end = !firstRecord(text, true).has_value();
  if (at_end != empty_outcome.has_value()) {
    problem += std::string("the empty list ended in ") + describe(empty_outcome) +
               (at_end ? " at the end of input\n" : " on a record\n");
  }
  if (at_end && one_outcome != static_cast<int>(StopCode::kEndOfFile)) {
    problem += "one integer ended in " + describe(one_outcome) + " at the end of input\n";
  }
  return problem;
}

// The fixed-layout read of a text field as wide as the first byte says
// (80, the width of the file name field, for odd bytes; 1 to 128 otherwise)
// on the rest, and the name test on the field it gives.
inline std::string checkTextField(std::string_view input) {
  if (input.empty()) return "";
  unsigned char selector = static_cast<unsigned char>(input[0]);
  std::size_t width = (selector & 1) ? 80 : 1 + (selector >> 1);
  std::string_view text = input.substr(1);
  std::string problem;
  std::string field;
  Outcome outcome = readOutcome(
      text, [&](RecordSource& s) { field = readTextField(s, width); },
      {StopCode::kEndOfFile}, problem);
  std::optional<std::string> record = firstRecord(text, false);
  if (outcome.has_value() != !record.has_value()) {
    problem += "the text field read ended in " + describe(outcome) + "\n";
  }
  if (!outcome && record) {
    std::string expected = record->substr(0, std::min(width, record->size()));
    expected.resize(width, ' ');
    if (field != expected) problem += "the field is not the record's first bytes, padded\n";
  }
  const std::string name = "result.txt";
  bool same = field.size() >= name.size() && field.compare(0, name.size(), name) == 0 &&
              field.find_first_not_of(' ', name.size()) == std::string::npos;
  if (!field.empty() && textEquals(field, name) != same) {
    problem += "the name test disagrees with a blank-padded comparison\n";
  }
  if (textEquals(field, name) != textEquals(name, field)) {
    problem += "the name test depends on the order of its texts\n";
  }
  return problem;
}

// Two graph blocks in a row read by one GraphReader (so the second starts
// with the neighbour buffer the first left) into a matrix for an atom count
// of 1 to 12 taken from the first byte. After a block every entry is 0 or 1
// and every row holds one to three ones.
inline std::string checkGraphBlock(std::string_view input) {
  if (input.empty()) return "";
  std::int32_t atoms = 1 + static_cast<unsigned char>(input[0]) % 12;
  std::string problem;
  AdjacencyMatrix matrix(atoms);
  MatrixGraphReader reader;
  StringSource source{std::string(input.substr(1))};
  for (std::int32_t isomer = 1; isomer <= 2; ++isomer) {
    Outcome outcome = readOutcome(
        source, [&](RecordSource& s) { reader.readGraphBlock(s, atoms, isomer, matrix); },
        {StopCode::kEndOfFile, StopCode::kSyntax, StopCode::kConversion,
         StopCode::kBadNeighbour},
        problem);
    if (outcome) break;
    for (std::int32_t k = 1; k <= atoms; ++k) {
      int ones = 0;
      for (std::int32_t m = 1; m <= atoms; ++m) {
        double entry = matrix.at(k, m);
        if (entry != 0.0 && entry != 1.0) problem += "an entry is neither 0 nor 1\n";
        ones += entry == 1.0;
      }
      if (ones < 1 || ones > 3) {
        problem += "row " + std::to_string(k) + " of isomer " + std::to_string(isomer) +
                   " holds " + std::to_string(ones) + " ones\n";
      }
    }
  }
  return problem;
}

}  // namespace kavenor::fuzz
