// The fingerprint file: its records as written, and the table loaded back.
#include "spectra/fingerprint_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <span>
#include <vector>

#include "records/run_stop.h"
#include "runtime/file_slots.h"
#include "records/string_sink.h"
#include "records/string_source.h"

namespace kavenor {
namespace {

// A sink that notes which sink received which bytes, in order.
class JournalSink : public RecordSink {
 public:
  // The journal is held by reference and must outlive the sink. Handing one vector to two sinks
  // puts their output in a single list, which is what makes the order between them visible.
  JournalSink(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {}

 protected:
  // Adds one entry per call and copies the bytes into it, so a record sent in two pieces would
  // show up as two entries.
  void emit(std::string_view bytes) override {
    journal_.push_back(name_ + ": " + std::string(bytes));
  }

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

struct RecordCase {
  std::int32_t isomer;
  double fingerprint;
  // The expected bytes, with the CR LF that ends the record.
  const char* record;
};

// The isomer takes 12 columns and the value the next 24. A value such as 1.5 or -0.5 is written
// with 15 significant digits and five trailing blanks, while 0.05 and 0.0 take the exponent form,
// which fills those blanks.
TEST(WriteFingerprintRecord, WritesTheSame36CharacterRecordToConsoleThenFile) {
  const RecordCase cases[] = {
      {1, 1.5, "           1   1.50000000000000     \r\n"},
      {12, -0.5, "          12 -0.500000000000000     \r\n"},
      {3, 0.05, "           3  5.000000000000000E-002\r\n"},
      {12, 0.0, "          12  0.000000000000000E+000\r\n"},
      {1, -36.0 + 2.0 * std::sqrt(5.0), "           1  -31.5278640450004     \r\n"},
      {1812, 26.98, "        1812   26.9800000000000     \r\n"},
  };
  for (const RecordCase& c : cases) {
    std::vector<std::string> journal;
    JournalSink console("console", journal);
    JournalSink file("file", journal);
    writeFingerprintRecord(console, file, c.isomer, c.fingerprint);
    const std::string record = c.record;
    // 36 characters plus CR LF. This checks the expected text itself, so a miscounted blank in the
    // table is reported here and not as a writer failure.
    ASSERT_EQ(record.size(), 38u);
    // Comparing the whole journal fixes three things at once: the bytes, console before file, and
    // exactly one emit for each sink.
    EXPECT_EQ(journal, (std::vector<std::string>{"console: " + record,
                                                 "file: " + record}));
  }
}

struct LoadCase {
  const char* what;
  const char* text;
  std::int32_t isomers;
  std::vector<double> expected;  // the whole table, untouched entries 99
};

// The value's place in the table comes from the order of reading alone. With the header "1812 60"
// the 1812 is dropped as a first value and 60 lands in entry 1, so the third record's 2.5 fills
// the last of three entries and "3 3.5" is never reached.
TEST(LoadFingerprintTable, TakesOneValuePerRecordByPositionInTheFile) {
  const LoadCase cases[] = {
      {"records as the writer writes them",
       "           1   1.50000000000000     \r\n"
       "           2 -0.500000000000000     \r\n",
       2, {1.5, -0.5, 99, 99}},
      {"first values that are not the positions", "5 1.5\n0 2.5\n-3 3.5\n", 3,
       {1.5, 2.5, 3.5, 99}},
      {"a first value with a point is dropped all the same",
       "1.9 1.5\n2E0 2.5\n", 2, {1.5, 2.5, 99, 99}},
      {"more records than the count", "1 1.5\n2 2.5\n3 3.5\n4 4.5\n", 2,
       {1.5, 2.5, 99, 99}},
      {"a header of two numbers shifts every value",
       "1812 60\n1 1.5\n2 2.5\n3 3.5\n", 3, {60, 1.5, 2.5, 99}},
      {"more values on a record are dropped", "1 1.5 7 8\n2 2.5\n", 2,
       {1.5, 2.5, 99, 99}},
      {"fewer values go on into the next record", "1\n1.5\n2 2.5\n", 2,
       {1.5, 2.5, 99, 99}},
      {"a count of 0 reads nothing", "", 0, {99, 99, 99, 99}},
  };
  for (const LoadCase& c : cases) {
    StringSource file(c.text, unitOf(Slot::kInput), "result.txt");
    // The table is longer than any count used here, so a write past the requested entries would
    // replace a 99.
    std::vector<double> table(4, 99.0);
    // The span's length is the number of records to load. A count of 0 gives an empty span, which
    // must not touch the source: its text is empty and a read would stop at end of file.
    loadFingerprintTable(file, std::span<double>(table).first(static_cast<std::size_t>(c.isomers)));
    EXPECT_EQ(table, c.expected) << c.what;
  }
}

struct StopCase {
  const char* what;
  const char* text;
  std::int32_t isomers;
  StopCode stop;
};

// A stop must carry its code and also the unit and file name given to the source.
TEST(LoadFingerprintTable, StopsOnWordsAndOnAnEarlyEnd) {
  const StopCase cases[] = {
      {"a header holding a word", "Results of C60\n1 1.5\n2 2.5\n", 2, StopCode::kSyntax},
      // A word that begins with F reads as a logical value.
      {"a header holding a logical-looking word", "Fingerprints\n1 1.5\n", 1,
       StopCode::kConversion},
      {"fewer records than the count", "1 1.5\n", 2, StopCode::kEndOfFile},
  };
  for (const StopCase& c : cases) {
    StringSource file(c.text, unitOf(Slot::kInput), "/data/other.txt");
    std::vector<double> table(4, 99.0);
    try {
      loadFingerprintTable(file,
                           std::span<double>(table).first(static_cast<std::size_t>(c.isomers)));
      ADD_FAILURE() << "no stop: " << c.what;
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.code(), c.stop) << c.what;
      // Fatal on purpose, since the next two lines dereference the place.
      ASSERT_TRUE(stop.place()) << c.what;
      EXPECT_EQ(stop.place()->unit, unitOf(Slot::kInput)) << c.what;
      EXPECT_EQ(stop.place()->file, "/data/other.txt") << c.what;
    }
  }
}

// Half a unit of the 15th significant digit of x, plus the reading back to
// the nearest double.
double renderingBound(double x) {
  // The power of ten of the leading digit. For 26.98 it is 1, so half a unit of the 15th digit is
  // 0.5 x 10^-13.
  const double digit = std::floor(std::log10(std::fabs(x)));
  return 0.5 * std::pow(10.0, digit - 14.0) + std::fabs(x) * DBL_EPSILON;
}

TEST(FingerprintFile, LoadingWhatWasWrittenGivesEveryValueWithinItsRendering) {
  const std::int32_t count = 20000;
  // A fixed seed gives the same values on each run with the same library.
  std::mt19937_64 random(1812);
  std::uniform_real_distribution<double> typical(-60.0, 60.0);
  std::vector<double> written(count);
  StringSink console;
  StringSink file;
  for (std::int32_t i = 0; i < count; ++i) {
    written[i] = typical(random);
    writeFingerprintRecord(console, file, i + 1, written[i]);
  }
  StringSource source(file.text(), unitOf(Slot::kInput), "result.txt");
  std::vector<double> loaded(count);
  // The vector is passed whole, so its size asks for all 20000 records.
  loadFingerprintTable(source, loaded);
  for (std::int32_t i = 0; i < count; ++i) {
    // Below 60 the bound is at most about 6.4E-14, so the fixed limit of 1E-12 further down leaves
    // ample room.
    ASSERT_LE(std::fabs(loaded[i] - written[i]), renderingBound(written[i]))
        << "isomer " << i + 1 << ": " << written[i];
    // Far inside the 1.0E-10 with which Fingerprints are matched.
    ASSERT_LE(std::fabs(loaded[i] - written[i]), 1e-12);
  }
}

}  // namespace
}  // namespace kavenor
