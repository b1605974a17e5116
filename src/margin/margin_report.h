// The texts of the margin report: what kavenor-margin writes to standard
// output, one LF-ended line each.
#pragma once

#include <cstdint>
#include <string>

#include "match/fingerprint_margins.h"

namespace kavenor {

// How many closest pairs the report lists for each file.
inline constexpr std::size_t kReportedPairs = 5;

// The section of one file: its isomer count, the closest pairs, the pairs
// within 1, 10, 100 and 1000 times the tolerance, and a verdict line. When
// the file holds more records (`file_records`) than were read, a line says
// that only the first ones were, as kavenor reads the other file.
std::string listSection(const std::string& name, const ListMargins& margins,
                        std::int32_t file_records);

// The section of the pairing of `current` with `other`: the count rule,
// pairs made, the largest paired difference, the smallest gap to the
// runner-up, a verdict. `count` is the current file's record count.
std::string pairingSection(const std::string& current, const std::string& other,
                           std::int32_t count, const PairingMargins& margins);

// The verdicts that the sections end with, without the "verdict: ".
std::string listVerdict(const ListMargins& margins);
std::string pairingVerdict(const PairingMargins& margins);

// The first line of every report.
std::string reportHeading();

// A gap as the report writes it ("2.977E-09"), and as a multiple of the
// tolerance ("29.8").
std::string gapText(double gap);
std::string toleranceMultipleText(double gap);

}  // namespace kavenor
