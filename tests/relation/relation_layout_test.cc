// Whether a relation file is whole for the isomers of the current input:
// every proper beginning of a whole file that kavenor's writer made is
// refused (a cut anywhere: in a record, in its leading blanks, at a line
// end), and so are an empty file, records missing, duplicated or out of
// order, and lines of other kinds.
#include "relation/relation_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "records/string_sink.h"
#include "relation/relation_records.h"

namespace kavenor::relation {
namespace {

// The lines as kavenor's writer gives them.
std::string pairRecord(int isomer, int partner) {
  StringSink sink;
  writeRelationLine(isomer, {partner, 0}, sink);
  return sink.text();
}

std::string noPartnerRecord(int isomer) {
  StringSink sink;
  // A partner number of 0 makes the writer give the no-partner line instead of a pair.
  writeRelationLine(isomer, {0, 0}, sink);
  return sink.text();
}

// This warning is not a record by itself: it belongs to the pair record directly after it. In
// kWhole it says that partner 1 was already linked by isomer 3, and the record of isomer 4 with
// partner 1 follows.
std::string linkedRecord(int partner, int earlier) {
  StringSink sink;
  writeAlreadyLinked(sink, partner, earlier);
  return sink.text();
}

// Five isomers, with each kind of line kavenor writes.
const std::string kWhole = pairRecord(1, 2) + noPartnerRecord(2) + pairRecord(3, 1) +
                           linkedRecord(1, 3) + pairRecord(4, 1) + pairRecord(5, 5);

// An empty result means that the file is whole. Both inputs have 5 isomers here, so the numbers of
// isomers and partners have the same upper limit.
std::string faultOf(const std::string& text) { return relationLayoutFault(text, 5, 5, "cur.w0d"); }

TEST(RelationLayout, AWholeFileIsWhole) {
  EXPECT_EQ(faultOf(kWhole), "");
  std::string lf_only;
  for (char c : kWhole) {
    if (c != '\r') lf_only += c;
  }
  EXPECT_EQ(faultOf(lf_only), "") << "LF alone as the line end";
}

// The cuts include those that take off only the last LF or the last CR LF, where all five records
// can still be read. They are refused as well, so a last line without its line end must count as
// cut.
TEST(RelationLayout, NoProperBeginningOfAWholeFileIsWhole) {
  for (std::size_t length = 0; length < kWhole.size(); ++length) {
    EXPECT_NE(faultOf(kWhole.substr(0, length)), "") << "cut after " << length << " bytes";
  }
}

// A fault in a single line is reported alone, even when isomers are missing as well; the counts of
// missing, duplicated and out-of-order records appear only when the lines themselves are good. In
// "all three" the isomers come as 1, 3, 2, 3: 4 and 5 are missing, 3 is duplicated and 2 is out of
// order. The second 3 does not count as out of order too.
TEST(RelationLayout, EachFaultIsNamed) {
  const struct {
    const char* name;
    std::string text;
    std::string fault;
  } cases[] = {
      {"empty", "",
       "not one record per isomer of cur.w0d (5) in order, the file is empty: 5 missing (the "
       "first: isomer 1)"},
      {"cut in a record's leading blanks", pairRecord(1, 2) + "      ",
       "line 2: the file ends inside it (it is cut short)"},
      {"cut after a whole record", pairRecord(1, 2) + noPartnerRecord(2),
       "not one record per isomer of cur.w0d (5) in order: 3 missing (the first: isomer 3)"},
      {"a record missing", pairRecord(1, 2) + noPartnerRecord(2) + pairRecord(4, 1) + pairRecord(5, 5),
       "not one record per isomer of cur.w0d (5) in order: 1 missing (the first: isomer 3)"},
      {"a record twice", kWhole + pairRecord(5, 5),
       "not one record per isomer of cur.w0d (5) in order: 1 duplicated (the first: isomer 5, "
       "lines 6 and 7)"},
      {"two records swapped", pairRecord(2, 2) + pairRecord(1, 1) + pairRecord(3, 3) + pairRecord(4, 4) + pairRecord(5, 5),
       "not one record per isomer of cur.w0d (5) in order: 1 out of order (the first: isomer 1 at "
       "line 2, after isomer 2)"},
      {"all three", pairRecord(1, 1) + pairRecord(3, 3) + pairRecord(2, 2) + pairRecord(3, 3),
       "not one record per isomer of cur.w0d (5) in order: 2 missing (the first: isomer 4); 1 "
       "duplicated (the first: isomer 3, lines 2 and 4); 1 out of order (the first: isomer 2 at "
       "line 3, after isomer 3)"},
      {"a warning at the end", kWhole + linkedRecord(5, 5),
       "line 7: an already-linked warning without its record"},
      {"a warning before a no-partner record", pairRecord(1, 2) + linkedRecord(2, 1) + noPartnerRecord(2),
       "line 2: an already-linked warning without its record"},
      {"a word", pairRecord(1, 2) + "           2         two\r\n",
       "line 2: not a record of a relation file"},
      {"a record of three words", pairRecord(1, 2) + "           2           2 2\r\n",
       "line 2: not a record of a relation file"},
      {"a warning that is none", pairRecord(1, 2) + "Warning: The isomer 2 and more\r\n",
       "line 2: not an already-linked warning"},
      {"an isomer beyond the current input", pairRecord(6, 1),
       "line 1: isomer 6 is not one of the 5 of the current input"},
      {"a partner beyond the other input", pairRecord(1, 6),
       "line 1: isomer 6 is not one of the 5 of the other input"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(faultOf(c.text), c.fault) << c.name;
  }
}

}  // namespace
}  // namespace kavenor::relation
