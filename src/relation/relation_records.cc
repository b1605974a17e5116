/*
 * Writes the lines of a relation file and parses them back, using the same text constants in both
 * directions. The reader splits a line into words and tells its kind by their number and content,
 * leaving the check of ranges to its caller. The word positions it expects in a warning are fixed,
 * so a change to the warning's wording must keep them in step.
 */
#include "relation/relation_records.h"

#include <charconv>
#include <string>
#include <vector>

#include "records/string_sink.h"
#include "relation/relation_texts.h"

namespace kavenor::relation {

namespace {

void writeNoPartner(RecordSink& relation, std::int32_t isomer) {
  relation.writeFixedLayout({IntegerField{kNumberWidth, isomer}, TextField{kNoPartnerMark}});
}

void writePair(RecordSink& relation, std::int32_t isomer, std::int32_t partner) {
  relation.writeFixedLayout({IntegerField{kNumberWidth, isomer}, IntegerField{kNumberWidth, partner}});
}

// The words of `line` separated by blanks.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) return words;
    // The last word may have no blank after it; the search then gives npos, which the minimum
    // turns into the line's length.
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
}

// The whole word must be a number: "12x" and "+12" fail, while 0 and negative numbers pass.
bool numberOf(std::string_view word, std::int64_t& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

// The mark's word, without its leading blanks.
std::string_view noPartnerWord() {
  const std::string_view mark = kNoPartnerMark;
  return mark.substr(mark.find_first_not_of(' '));
}

RelationRecord readWarning(std::string_view line, const std::vector<std::string_view>& words) {
  // The warning's words: "Warning: The isomer" PARTNER, 8 words, EARLIER, 3 words.
  RelationRecord record;
  record.kind = RecordKind::kNotWarning;
  // Counting from 0, the partner is word 3 and the earlier isomer word 12, with 3 words after it,
  // hence at least 16; the size is tested before the words are indexed.
  if (line.find(kLinkedMiddle) == std::string_view::npos || words.size() < 16 ||
      !numberOf(words[3], record.partner) || !numberOf(words[12], record.earlier)) {
    return record;
  }
  record.kind = RecordKind::kAlreadyLinked;
  return record;
}

}  // namespace

void writeAlreadyLinked(RecordSink& sink, std::int32_t partner, std::int32_t earlier) {
  sink.writeFixedLayout({Literal{kLinkedBefore}, IntegerField{kNumberWidth, partner},
                         Literal{kLinkedMiddle}, IntegerField{kNumberWidth, earlier},
                         Literal{kLinkedAfter}});
}

void writeRelationLine(std::int32_t isomer, const PairingLine& line, RecordSink& relation) {
  if (line.partner == 0) {
    writeNoPartner(relation, isomer);
    return;
  }
  // The warning goes before its pair, the order relationLayoutFault asks for.
  if (line.earlier != 0) writeAlreadyLinked(relation, line.partner, line.earlier);
  writePair(relation, isomer, line.partner);
}

std::size_t pairRecordBytes() {
  // Measured by writing a sample, so it follows the layout writePair uses.
  StringSink sink;
  writePair(sink, 1, 1);
  return sink.text().size();
}

RelationRecord readRelationRecord(std::string_view line) {
  const std::vector<std::string_view> words = wordsOf(line);
  RelationRecord record;
  if (words.empty()) {
    record.kind = RecordKind::kBlank;
    return record;
  }
  // Tested before the word count, since a warning has far more than the two words of a record.
  if (line.starts_with(kLinkedBefore)) return readWarning(line, words);
  if (words.size() != 2 || !numberOf(words[0], record.isomer)) return record;
  if (words[1] == noPartnerWord()) {
    record.kind = RecordKind::kNoPartner;
  } else if (numberOf(words[1], record.partner)) {
    record.kind = RecordKind::kPair;
  } else {
    record.first_number = record.isomer;
  }
  return record;
}

}  // namespace kavenor::relation
