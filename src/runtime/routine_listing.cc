/*
 * Prints a snapshot of active routines as an aligned table. A first pass over the entries measures
 * the column widths; a second builds each line in a fixed stack buffer and hands it to the
 * descriptor as one piece. Both passes shorten routine names through the same function, so
 * measured and printed widths agree. Names stay views into the snapshot's strings, and no state
 * outlives a call.
 */
#include "runtime/routine_listing.h"

#include <cstdint>
#include <cstring>

#include "records/descriptor_write.h"

namespace kavenor {
namespace {

constexpr std::string_view kOwnNamespace = "kavenor::";
// The anonymous namespace as g++ and clang name it.
constexpr std::string_view kAnonymous[] = {"{anonymous}::", "(anonymous namespace)::"};
// Without the trailing "::", since the name scan must skip the words wherever they occur: their
// blank would pass for the end of the return type and their '(' for the start of the parameters.
constexpr std::string_view kClangAnonymous = "(anonymous namespace)";
constexpr std::string_view kCallOperator = "operator()";

constexpr std::string_view kHeadings[] = {"module", "routine", "source", "address"};
constexpr std::size_t kColumns = 4;
constexpr std::size_t kGap = 2;

// Removes this project's namespace and anonymous namespaces from the front.
std::string_view withoutNamespaces(std::string_view name) {
  // Repeats until a whole pass removes nothing, because the prefixes can follow one another in any
  // order: "{anonymous}::kavenor::f" loses the second prefix in pass one and "kavenor::" in pass
  // two.
  for (bool removed = true; removed;) {
    removed = false;
    for (std::string_view prefix : {kOwnNamespace, kAnonymous[0], kAnonymous[1]}) {
      if (name.starts_with(prefix)) {
        name.remove_prefix(prefix.size());
        removed = true;
      }
    }
  }
  return name;
}

// One line of the listing, built in place: no allocation.
class ListingLine {
 public:
  void append(std::string_view text) {
    for (char c : text) {
      // Keeps one byte back for the newline of writeTo; text past 511 characters is dropped, so an
      // overlong line is cut but still ends properly.
      if (length_ < sizeof text_ - 1) text_[length_++] = c;
    }
  }
  // Digits come out lowest first and are appended in reverse. `digits` is a minimum, filled with
  // zeros: 255 in base 16 with 4 digits gives "00ff". The do loop makes 0 print one digit.
  void appendNumber(std::uintptr_t value, unsigned base, std::size_t digits) {
    char reversed[32];
    std::size_t count = 0;
    do {
      reversed[count++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0 && count < sizeof reversed);
    for (std::size_t pad = count; pad < digits; ++pad) append("0");
    while (count > 0) append(std::string_view(&reversed[--count], 1));
  }
  // Blanks up to column `column`, at least kGap of them.
  void padTo(std::size_t column) {
    // With 5 characters written and column 12, 7 blanks follow; with 11 written, the 2 of the gap,
    // so a long text pushes the rest right instead of touching it.
    std::size_t blanks = kGap;
    if (length_ + kGap < column) blanks = column - length_;
    for (std::size_t i = 0; i < blanks; ++i) append(" ");
  }
  void writeTo(int fd) {
    // Fits without a check because append stops one byte short. Call it once per line, as the
    // newline uses up that byte.
    text_[length_++] = '\n';
    writeFully(fd, text_, length_);
  }

 private:
  char text_[512];
  std::size_t length_ = 0;
};

std::size_t digitsOf(unsigned value) {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// "0x" and sixteen hexadecimal digits.
constexpr std::size_t kAddressWidth = 18;

struct Widths {
  std::size_t column[kColumns] = {};
};

Widths widthsOf(const RoutineSnapshot& routines) {
  Widths widths;
  // Starting from the headings keeps the columns wide enough for them, also when the snapshot is
  // empty.
  for (std::size_t c = 0; c < kColumns; ++c) widths.column[c] = kHeadings[c].size();
  for (std::size_t i = 0; i < routines.depth; ++i) {
    const RoutineEntry& entry = routines.entries[i];
    // Must match what writeRoutineListing prints in each column: the source "a.cc:120" counts 4 +
    // 1 + 3 = 8.
    const std::size_t sizes[kColumns] = {std::strlen(entry.module),
                                         shortRoutineName(entry.routine).size(),
                                         std::strlen(entry.file) + 1 + digitsOf(entry.line),
                                         kAddressWidth};
    for (std::size_t c = 0; c < kColumns; ++c) {
      if (sizes[c] > widths.column[c]) widths.column[c] = sizes[c];
    }
  }
  return widths;
}

}  // namespace

std::string_view shortRoutineName(std::string_view full) {
  // The parameter list opens at the first '(' outside template arguments;
  // the return type ends at the last blank before it.
  int depth = 0;
  // In "void kavenor::openSlot(Slot)" the blank moves `begin` to 5 and the '(' sets `end` to 22,
  // which leaves "kavenor::openSlot" for the prefix removal.
  std::size_t begin = 0;
  std::size_t end = full.size();
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full.substr(i).starts_with(kClangAnonymous)) {
      i += kClangAnonymous.size() - 1;
      continue;
    }
    // The parentheses in this name are not a parameter list; stopping there would cut it to
    // "operator". `i` is left on the last character, and the loop's own step moves past it.
    if (full.substr(i).starts_with(kCallOperator)) {
      i += kCallOperator.size() - 1;
      continue;
    }
    const char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth != 0) continue;
    if (c == ' ') begin = i + 1;
    if (c == '(') {
      end = i;
      break;
    }
  }
  return withoutNamespaces(full.substr(begin, end - begin));
}

void writeRoutineListing(int fd, const RoutineSnapshot& routines) {
  const Widths widths = widthsOf(routines);
  ListingLine heading;
  std::size_t column = 0;
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (c > 0) heading.padTo(column);
    heading.append(kHeadings[c]);
    column += widths.column[c] + kGap;
  }
  heading.writeTo(fd);
  // Counts down from depth - 1 to 0 without wrapping the unsigned index; a depth of 0 writes the
  // heading alone.
  for (std::size_t i = routines.depth; i-- > 0;) {
    const RoutineEntry& entry = routines.entries[i];
    ListingLine line;
    line.append(entry.module);
    line.padTo(widths.column[0] + kGap);
    line.append(shortRoutineName(entry.routine));
    line.padTo(widths.column[0] + widths.column[1] + 2 * kGap);
    line.append(entry.file);
    line.append(":");
    line.appendNumber(entry.line, 10, 1);
    line.padTo(widths.column[0] + widths.column[1] + widths.column[2] + 3 * kGap);
    line.append("0x");
    line.appendNumber(reinterpret_cast<std::uintptr_t>(entry.address), 16, 16);
    line.writeTo(fd);
  }
}

}  // namespace kavenor
