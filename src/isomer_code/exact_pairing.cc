#include "isomer_code/exact_pairing.h"

#include <algorithm>

namespace kavenor::exact {

namespace {

// The members of one class of a run, by input, each ascending (as the run
// holds them).
struct ClassMembers {
  std::uint32_t cls = 0;
  std::vector<std::int32_t> current;  // isomers from 1
  std::vector<std::int32_t> other;
};

// The class of `member` of the digest order with its mark (kRunStart).
std::uint32_t markedClassOf(const ExactClasses& classes, std::uint32_t member) {
  return (member & kOtherSide) ? classes.other[member & ~kOtherSide] : classes.current[member];
}

std::uint32_t classOf(const ExactClasses& classes, std::uint32_t member) {
  return classValue(markedClassOf(classes, member));
}

// Splits the run members[begin, end) by class, the classes in the order of
// their first member; `used` of `split` are filled (the others keep their
// room for the next run).
std::size_t splitRun(const ExactClasses& classes, std::size_t begin, std::size_t end,
                     std::vector<ClassMembers>& split) {
  std::size_t used = 0;
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t member = classes.order.members[k];
    const std::uint32_t cls = classOf(classes, member);
    std::size_t at = 0;
    while (at < used && split[at].cls != cls) ++at;
    if (at == used) {
      if (used == split.size()) split.emplace_back();
      split[used].cls = cls;
      split[used].current.clear();
      split[used].other.clear();
      ++used;
    }
    const auto isomer = static_cast<std::int32_t>((member & ~kOtherSide) + 1);
    ((member & kOtherSide) ? split[at].other : split[at].current).push_back(isomer);
  }
  return used;
}

// Pairs the members of one class: the k-th current isomer with the k-th
// other one, those beyond with the last, as already linked.
void pairClass(const ClassMembers& members, ExactPairing& result) {
  const std::size_t others = members.other.size();
  for (std::size_t k = 0; k < members.current.size(); ++k) {
    PairingLine& line = result.pairing.lines[members.current[k] - 1];
    if (others == 0) {
      result.pairing.unpaired = true;
      continue;
    }
    line.partner = members.other[std::min(k, others - 1)];
    if (k >= others) {
      line.earlier = members.current[k - 1];
      result.pairing.claimed_twice = true;
    }
    ++result.paired;
  }
  if (others > members.current.size()) result.other_unclaimed += others - members.current.size();
  if (members.current.size() > 1) result.current_groups.push_back(members.current);
  if (others > 1) result.other_groups.push_back(members.other);
}

}  // namespace

ExactPairing pairByClasses(const ExactClasses& classes) {
  ExactPairing result;
  result.pairing.lines.resize(classes.current.size());
  std::vector<ClassMembers> split;
  const std::size_t total = classes.order.members.size();
  const auto marked = [&classes](std::uint32_t member) { return markedClassOf(classes, member); };
  for (std::size_t begin = 0, end = 0; begin < total; begin = end) {
    end = runEnd(classes.order, begin, marked);
    const std::size_t used = splitRun(classes, begin, end, split);
    for (std::size_t c = 0; c < used; ++c) pairClass(split[c], result);
  }
  std::sort(result.current_groups.begin(), result.current_groups.end());
  std::sort(result.other_groups.begin(), result.other_groups.end());
  return result;
}

}  // namespace kavenor::exact
