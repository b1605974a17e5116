// The records of a relation file: written for one isomer's pairing line,
// and read back one line at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "match/pairing.h"
#include "records/record_sink.h"

namespace kavenor::relation {

// For isomer `isomer` (from 1) of the current input: the already-linked
// warning when its partner was claimed before, then the pair record; or
// the no-partner record. Called for every isomer in order, it writes the
// whole relation file.
void writeRelationLine(std::int32_t isomer, const PairingLine& line, RecordSink& relation);

// The already-linked warning alone: `partner` of the other input was
// claimed before by `earlier` of the current input.
void writeAlreadyLinked(RecordSink& sink, std::int32_t partner, std::int32_t earlier);

// The bytes of one pair record, line end included: what a relation file
// of n isomers that are all paired holds n of.
std::size_t pairRecordBytes();

enum class RecordKind {
  kBlank,           // nothing but blanks
  kPair,            // isomer, partner
  kNoPartner,       // isomer, no-partner mark
  kAlreadyLinked,   // partner (other input), earlier (current input)
  kNotWarning,      // begins as the already-linked warning, but is not one
  kNotRecord,       // any other line
};

struct RelationRecord {
  RecordKind kind = RecordKind::kNotRecord;
  std::int64_t isomer = 0;   // kPair, kNoPartner
  std::int64_t partner = 0;  // kPair, kAlreadyLinked
  std::int64_t earlier = 0;  // kAlreadyLinked
  // kNotRecord: the number its first of two words gives, when it is one
  // (a reader names an isomer out of range before the line's other fault).
  std::optional<std::int64_t> first_number;
};

// Reads one line of a relation file (without its line end; blanks, tabs
// and a CR between and around the words are allowed).
RelationRecord readRelationRecord(std::string_view line);

}  // namespace kavenor::relation
