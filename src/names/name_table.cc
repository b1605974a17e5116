/*
 * Builds the table's text by appending to a string the caller owns, so that a caller can gather
 * many lines before it writes them out and clears the string.
 */
#include "names/name_table.h"

#include <charconv>

namespace kavenor::names {

namespace {

void appendNumber(std::string& text, std::uint64_t value) {
  // A 64-bit value has at most 20 decimal digits, so to_chars cannot run out of room. It writes no
  // terminating zero, hence the append up to the end it returns.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

void appendRank(std::string& text, std::uint32_t rank) {
  if (rank == 0) {
    text += '-';
  } else {
    appendNumber(text, rank);
  }
}

}  // namespace

std::string nameTableHeader() { return "isomer\tatoms\trank\tipr_rank\tgroup\torder\tspiral\n"; }

void appendNameLine(std::string& text, std::size_t number, const IsomerName& name,
                    std::uint32_t rank, std::uint32_t ipr_rank) {
  appendNumber(text, number);
  text += '\t';
  appendNumber(text, static_cast<std::uint64_t>(name.atoms));
  text += '\t';
  appendRank(text, rank);
  text += '\t';
  appendRank(text, ipr_rank);
  text += '\t';
  text += pointGroupName(name.group);
  text += '\t';
  appendNumber(text, static_cast<std::uint64_t>(name.order));
  text += '\t';
  if (!name.hasSpiral()) {
    text += '-';
  } else {
    for (std::size_t k = 0; k < kPentagons; ++k) {
      if (k > 0) text += ',';
      appendNumber(text, name.places[k]);
    }
  }
  text += '\n';
}

}  // namespace kavenor::names
