#include "isomer_code/exact_pairing.h"

#include <algorithm>

namespace kavenor::exact {

namespace {

// The isomers (from 1) of each class of one input: member lists ordered by
// class, each ascending, with the place of each class's list.
struct Members {
  std::vector<std::pair<std::uint32_t, std::int32_t>> sorted;  // (class, isomer)
  // The first place of each class's list in `sorted`, and its end, by
  // class (classes lie below `class_count`); an empty range for none.
  std::vector<std::uint32_t> range_begin;
  std::vector<std::uint32_t> range_end;

  // Sorted by counting: the members of each class, counted, give each
  // class its range, and the isomers, taken in order, fill the ranges.
  Members(const std::vector<std::uint32_t>& classes, std::size_t class_count)
      : range_begin(class_count + 1, 0), range_end(class_count, 0) {
    for (const std::uint32_t cls : classes) ++range_begin[cls + 1];
    for (std::size_t c = 0; c < class_count; ++c) range_begin[c + 1] += range_begin[c];
    range_end.assign(range_begin.begin(), range_begin.end() - 1);
    sorted.resize(classes.size());
    for (std::size_t k = 0; k < classes.size(); ++k) {
      sorted[range_end[classes[k]]++] = {classes[k], static_cast<std::int32_t>(k + 1)};
    }
    range_begin.pop_back();
  }

  std::pair<std::size_t, std::size_t> of(std::uint32_t cls) const {
    return {range_begin[cls], range_end[cls]};
  }

  std::vector<IsomorphicGroup> groups() const {
    std::vector<IsomorphicGroup> result;
    for (std::size_t begin = 0, end = 0; begin < sorted.size(); begin = end) {
      end = begin + 1;
      while (end < sorted.size() && sorted[end].first == sorted[begin].first) ++end;
      if (end - begin < 2) continue;
      IsomorphicGroup group;
      for (std::size_t k = begin; k < end; ++k) group.push_back(sorted[k].second);
      result.push_back(std::move(group));
    }
    std::sort(result.begin(), result.end());
    return result;
  }
};

}  // namespace

ExactPairing pairByClasses(const ExactClasses& classes) {
  ExactPairing result;
  const std::size_t class_count = classes.current.size() + classes.other.size();
  const Members others(classes.other, class_count);
  std::vector<std::int32_t> link(classes.other.size(), 0);  // the last claimant of each other isomer
  std::vector<std::uint32_t> met(class_count, 0);  // current isomers of each class so far
  result.pairing.lines.resize(classes.current.size());
  for (std::size_t k = 0; k < classes.current.size(); ++k) {
    const auto [begin, end] = others.of(classes.current[k]);
    PairingLine& line = result.pairing.lines[k];
    if (begin == end) {
      result.pairing.unpaired = true;
      continue;
    }
    const std::size_t rank = met[classes.current[k]]++;
    const std::int32_t partner = others.sorted[std::min(begin + rank, end - 1)].second;
    line.partner = partner;
    line.earlier = link[partner - 1];
    if (line.earlier != 0) result.pairing.claimed_twice = true;
    link[partner - 1] = static_cast<std::int32_t>(k + 1);
    ++result.paired;
  }
  result.other_unclaimed = std::count(link.begin(), link.end(), 0);
  result.current_groups = Members(classes.current, class_count).groups();
  result.other_groups = others.groups();
  return result;
}

}  // namespace kavenor::exact
