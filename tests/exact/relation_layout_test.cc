// Whether a relation file is whole for the isomers of the current input:
// every proper beginning of a whole file is refused (a cut anywhere: in a
// record, in its leading blanks, at a line end), and so are an empty file,
// records missing, duplicated or out of order, and lines of other kinds.
#include "exact/relation_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kavenor::exact {
namespace {

// Each number is right-aligned in a field of 12, so a record is 24 characters plus CR LF, 26
// bytes. An int never needs more than 11 characters, so the columns hold for any argument.
std::string pair(int isomer, int partner) {
  char record[40];
  std::snprintf(record, sizeof record, "%12d%12d\r\n", isomer, partner);
  return record;
}

// The two blanks and eight question marks take the place of the partner's field, which makes this
// record 24 bytes with its CR LF, two shorter than a pair.
std::string alone(int isomer) {
  char record[40];
  std::snprintf(record, sizeof record, "%12d  ????????\r\n", isomer);
  return record;
}

// The warning goes before the record it belongs to: linked(1, 3) stands ahead of pair(4, 1)
// because isomer 3 already has partner 1. The line takes 106 bytes, and snprintf would silently
// cut a longer wording at the 119 characters that fit.
std::string linked(int partner, int earlier) {
  char record[120];
  std::snprintf(record, sizeof record,
                "Warning: The isomer%12d in another file has already linked to isomer%12d in "
                "current file\r\n",
                partner, earlier);
  return record;
}

// Five isomers, with each kind of line kavenor writes.
const std::string kWhole = pair(1, 2) + alone(2) + pair(3, 1) + linked(1, 3) + pair(4, 1) + pair(5, 5);

// Both inputs have five isomers here, so 6 is the first number out of range on either side.
std::string faultOf(const std::string& text) { return relationLayoutFault(text, 5, 5, "cur.w0d"); }

TEST(RelationLayout, AWholeFileIsWhole) {
  EXPECT_EQ(faultOf(kWhole), "");
  std::string lf_only;
  for (char c : kWhole) {
    if (c != '\r') lf_only += c;
  }
  EXPECT_EQ(faultOf(lf_only), "") << "LF alone as the line end";
}

TEST(RelationLayout, NoProperBeginningOfAWholeFileIsWhole) {
  // Length 0 is the empty file, and the last length drops only the final LF, so a last record with
  // all its digits and its CR must still be refused.
  for (std::size_t length = 0; length < kWhole.size(); ++length) {
    EXPECT_NE(faultOf(kWhole.substr(0, length)), "") << "cut after " << length << " bytes";
  }
}

TEST(RelationLayout, EachFaultIsNamed) {
  const struct {
    const char* name;
    std::string text;
    std::string fault;
  } cases[] = {
      {"empty", "",
       "not one record per isomer of cur.w0d (5) in order, the file is empty: 5 missing (the "
       "first: isomer 1)"},
      {"cut in a record's leading blanks", pair(1, 2) + "      ",
       "line 2: the file ends inside it (it is cut short)"},
      {"cut after a whole record", pair(1, 2) + alone(2),
       "not one record per isomer of cur.w0d (5) in order: 3 missing (the first: isomer 3)"},
      {"a record missing", pair(1, 2) + alone(2) + pair(4, 1) + pair(5, 5),
       "not one record per isomer of cur.w0d (5) in order: 1 missing (the first: isomer 3)"},
      {"a record twice", kWhole + pair(5, 5),
       "not one record per isomer of cur.w0d (5) in order: 1 duplicated (the first: isomer 5, "
       "lines 6 and 7)"},
      {"two records swapped", pair(2, 2) + pair(1, 1) + pair(3, 3) + pair(4, 4) + pair(5, 5),
       "not one record per isomer of cur.w0d (5) in order: 1 out of order (the first: isomer 1 at "
       "line 2, after isomer 2)"},
      {"all three", pair(1, 1) + pair(3, 3) + pair(2, 2) + pair(3, 3),
       "not one record per isomer of cur.w0d (5) in order: 2 missing (the first: isomer 4); 1 "
       "duplicated (the first: isomer 3, lines 2 and 4); 1 out of order (the first: isomer 2 at "
       "line 3, after isomer 3)"},
      {"a warning at the end", kWhole + linked(5, 5),
       "line 7: an already-linked warning without its record"},
      {"a warning before a no-partner record", pair(1, 2) + linked(2, 1) + alone(2),
       "line 2: an already-linked warning without its record"},
      {"a blank line", pair(1, 2) + "\r\n", "line 2: not a record of a relation file"},
      {"a word", pair(1, 2) + "           2         two\r\n",
       "line 2: not a record of a relation file"},
      {"a record in other columns", pair(1, 2) + "2 2\r\n", "line 2: not a record of a relation file"},
      {"an isomer beyond the current input", pair(6, 1),
       "line 1: isomer 6 is not one of the 5 of the current input"},
      {"a partner beyond the other input", pair(1, 6),
       "line 1: isomer 6 is not one of the 5 of the other input"},
  };
  for (const auto& c : cases) {
    // The whole message is compared, so any change to its wording has to be made in the table as
    // well.
    EXPECT_EQ(faultOf(c.text), c.fault) << c.name;
  }
}

}  // namespace
}  // namespace kavenor::exact
