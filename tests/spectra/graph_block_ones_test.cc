// Reading graph blocks straight into their ones: the same values, records
// taken and stops as the general reader, whatever the records hold and
// however the file's bytes arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/graph_block_ones_check.h"
#include "graph_fixtures.h"
#include "records/descriptor_source.h"
#include "runtime/file_slots.h"
#include "spectra/graph_reader.h"
#include "support/matrix_graph_reader.h"
#include "support/matrix_ones.h"
#include "records/string_source.h"

namespace kavenor::testing {
namespace {

using fuzz::blockTranscript;
using fuzz::checkGraphBlockOnes;

// Block sizes of a file source, as the second byte of a check's input: a
// byte at a time, a few bytes, about a record, and the program's own.
const unsigned char kBlockSelectors[] = {0, 4, 15, 31, 0x80};

std::string checkInput(std::int32_t atoms, unsigned char block, const std::string& text) {
  std::string input;
  input.push_back(static_cast<char>(atoms - 1));
  input.push_back(static_cast<char>(block));
  return input.append(text);
}

using namespace std::string_literals;

struct FallBackCase {
  const char* what;
  std::string text;
  const char* outcome;  // how the general reader's transcript begins
};

// Tetrahedron blocks (four atoms) with one unusual record or byte each.
TEST(ReadGraphBlockOnes, FallsBackToTheGeneralReaderOnAnythingUnusual) {
  const FallBackCase cases[] = {
      {"plain records only", "h\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6 7 8 9 11 12 13 14\n"},
      {"commas", "h\n1,2,3,4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"a null value keeps the previous item", "h\n1 2 3 4\n2 1,,4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"a null value at the start keeps a 0", "h\n1 2,,4\n", "stop 182: neighbour number 0 "},
      {"a slash", "h\n1 2 3 4\n2 1 3 /\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"a repeat count", "h\n1 2 3 4\n2 3*1\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6 7 8 11 "},
      {"signs", "h\n+1 2 3 4\n2 +1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"a negative neighbour", "h\n1 -2 3 4\n", "stop 182: neighbour number -2 "},
      {"decimal points", "h\n1 2.9 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"tabs", "h\n\t1\t2\t3\t4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"CR LF line ends", "h\r\n1 2 3 4\r\n2 1 3 4\r\n3 1 2 4\r\n4 1 2 3\r\n", "ones 1 2 3 4 6"},
      {"a CR inside a value", "h\n1 2 3\r4\n", "stop 59: "},
      {"the SUB record skipped", "\x1a\n1 2 3 4\n", "stop 24: "},
      {"the SUB record in the block", "h\n1 2 3 4\n\x1a\r\n", "stop 24: "},
      {"a record continued on the next line", "h\n1 2\n3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n5 1 1 1\n", "ones 1 2 3 4 6"},
      {"empty lines inside a record", "h\n1 2 3\n\n \n4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"a value beyond 32 bits", "h\n1 2 3 4\n2 1 3 2147483648\n", "stop 64: "},
      {"a vertex beyond 32 bits", "h\n4294967296 2 3 4\n", "stop 64: "},
      {"eleven digits with leading zeros", "h\n1 00000000002 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n", "ones 1 2 3 4 6"},
      {"a plain neighbour out of range", "h\n1 2 3 4\n2 1 3 5\n", "stop 182: neighbour number 5 outside 1 to 4 in isomer 1"},
      {"a plain neighbour 0", "h\n1 2 3 4\n2 1 0 4\n", "stop 182: neighbour number 0 "},
      {"a word", "h\n1 2 x 4\n", "stop 59: "},
      {"a logical", "h\n1 2 T 4\n", "stop 64: "},
      {"a NUL after the fourth value", "h\n1 2 3 4\0\n"s, "stop 59: "},
      {"the file ends inside the block", "h\n1 2 3 4\n2 1 3 4\n", "stop 24: "},
      {"the file ends inside a record", "h\n1 2 3 4\n2 1", "stop 24: "},
      {"the last record has no LF", "h\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3", "ones 1 2 3 4 6"},
  };
  for (const FallBackCase& c : cases) {
    StringSource reference(c.text);
    const std::string transcript = blockTranscript(reference, 4, fuzz::readGeneral);
    EXPECT_EQ(transcript.rfind(c.outcome, 0), 0u) << c.what << ":\n" << transcript;
    for (unsigned char block : kBlockSelectors) {
      EXPECT_EQ(checkGraphBlockOnes(checkInput(4, block, c.text)), "") << c.what;
    }
  }
}

TEST(ReadGraphBlockOnes, GivesTheGeneralReadersOnesForEveryIsomerOfC60) {
  const std::string text = dataText("C60.w0d");
  StringSource general_source(text, unitOf(Slot::kInput), "C60.w0d");
  fuzz::MemoryFile file(text);
  ASSERT_GE(file.fd(), 0);
  DescriptorSource fast_source(file.fd(), unitOf(Slot::kInput), "C60.w0d");
  MatrixGraphReader general;
  GraphReader fast;
  AdjacencyMatrix matrix(60);
  std::vector<std::uint32_t> ones;
  for (std::int32_t i = 1; i <= 1812; ++i) {
    general.readGraphBlock(general_source, 60, i, matrix);
    fast.readGraphBlockOnes(fast_source, 60, i, ones);
    ASSERT_EQ(ones, onesOf(matrix)) << "isomer " << i;
    ASSERT_EQ(ones.size(), 180u) << "isomer " << i;
  }
  // Both stand at the record after the last block: the final separator.
  EXPECT_EQ(fast_source.takeRecord(Framing::kFreeForm), "0");
  EXPECT_EQ(general_source.takeRecord(Framing::kFreeForm), "0");
}

// A source that hands out lines only, like standard input: no buffer to
// scan, so every record goes through the general read.
class LineOnlySource : public RecordSource {
 public:
  explicit LineOnlySource(std::string text) : RecordSource(unitOf(Slot::kInput), "memory"), text_(std::move(text)) {}

 protected:
  bool readLine(std::string& line) override {
    if (position_ >= text_.size()) return false;
    std::size_t lf = std::min(text_.find('\n', position_), text_.size());
    line.append(text_, position_, lf - position_);
    position_ = lf + 1;
    return true;
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

TEST(ReadGraphBlockOnes, ReadsFromASourceWithoutABuffer) {
  const char* texts[] = {
      "h\n1 2 3 4\n2 1 3 4\n3 1 2 4\n4 1 2 3\n0\n1 2,,\n2 1 1 1\n3 4 4 4\n4 3 3 3\n0\n",
      "h\n1 2 3 4\n2 1 3 9\n",
      "h\n1 2 3 4\n",
  };
  for (const char* text : texts) {
    StringSource reference(text, unitOf(Slot::kInput));
    LineOnlySource lines(text);
    EXPECT_EQ(blockTranscript(lines, 4, fuzz::readFast),
              blockTranscript(reference, 4, fuzz::readGeneral))
        << text;
  }
}

TEST(ReadGraphBlockOnes, GivesEachEntryOnceInStorageOrder) {
  // Rows out of vertex order, a neighbour named twice and a self-loop.
  StringSource graph("h\n3 1 2 4\n1 2 2 2\n4 4 1 3\n2 1 3 4\n");
  GraphReader reader;
  std::vector<std::uint32_t> ones;
  reader.readGraphBlockOnes(graph, 4, 1, ones);
  // Entry (k, m) is (m - 1) * 4 + (k - 1): column 1 holds rows 1, 3, 4;
  // column 2 rows 1, 2; column 3 rows 3, 4; column 4 rows 1, 3, 4.
  EXPECT_EQ(ones, (std::vector<std::uint32_t>{0, 2, 3, 4, 5, 10, 11, 12, 14, 15}));
}

}  // namespace
}  // namespace kavenor::testing
