// Texts of the matching as a user sees them, written out for the tests:
// hand-made fingerprint files and the expected console and relation records.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kavenor::testing {

// One fingerprint record in the free-form layout: the number in 12 columns,
// the value in 24 columns (shortest text that reads back to the same
// double; "nan" and "inf" for the values that are not finite), CR LF.
inline std::string fingerprintRecord(int number, double value) {
  char real[32] = {};
  std::to_chars(real, real + sizeof real - 1, value);
  char record[64];
  std::snprintf(record, sizeof record, "%12d%24s\r\n", number, real);
  return record;
}

// A fingerprint file holding `values` as records 1, 2, ...
inline std::string fingerprintFile(const std::vector<double>& values) {
  std::string file;
  for (std::size_t k = 0; k < values.size(); ++k) {
    file += fingerprintRecord(static_cast<int>(k) + 1, values[k]);
  }
  return file;
}

// The Fingerprints of a fingerprint file, record by record.
inline std::vector<double> fingerprintsOf(const std::string& file) {
  std::vector<double> values;
  std::istringstream records(file);
  std::string line;
  while (std::getline(records, line)) {
    if (line.size() > 12) values.push_back(std::strtod(line.c_str() + 12, nullptr));
  }
  return values;
}

inline std::string twelve(std::int32_t number) {
  char field[16];
  std::snprintf(field, sizeof field, "%12d", number);
  return field;
}

// Console records (without CR LF).
inline std::string pairLine(std::int32_t i, std::int32_t j) {
  return twelve(i) + "           -------->" + twelve(j);
}
inline std::string noPartnerLine(std::int32_t i) {
  return "Warning: Cannot find connection for isomer" + twelve(i) + " of current file";
}
// Also the record that "relat.txt" holds.
inline std::string alreadyLinkedLine(std::int32_t j, std::int32_t previous) {
  return "Warning: The isomer" + twelve(j) + " in another file has already linked to isomer" +
         twelve(previous) + " in current file";
}

// Records of "relat.txt" (without CR LF).
inline std::string pairRecord(std::int32_t i, std::int32_t j) { return twelve(i) + twelve(j); }
inline std::string noPartnerRecord(std::int32_t i) { return twelve(i) + "  ????????"; }

// The console records of the matching from the first heading to the
// closing message, around the given pair lines and warnings.
inline std::string matchingConsole(const std::string& lines) {
  return " The connection between isomers recorded in the two files\r\n"
         "      Current file                   Another file\r\n" +
         lines +
         "Done! The relationship shown above has also been outputted to relat.txt in "
         "current folder\r\n";
}

// The banner and first prompt of every run.
inline constexpr const char* kBanner =
    " Kavenor\r\n"
    "Read adjacent matrix of vertices of fullrene outputted by CaGe (.w0d) and calculate "
    "eigenvalues then generate fingerprints\r\n"
    " Written by the kavenor developers, 2026\r\n"
    " \r\n"
    " Input filename\r\n";

// Everything the program writes after the matching when it ends normally.
inline constexpr const char* kEnding =
    " Press Enter to exit\r\n"
    " (press Enter to continue)\r\n";

}  // namespace kavenor::testing
