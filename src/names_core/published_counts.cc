#include "names_core/published_counts.h"

namespace kavenor::names {

namespace {

struct Count {
  std::int32_t atoms;
  std::uint64_t isomers;
  std::uint64_t ipr;
};

// Each row is confirmed by a complete set: C20 to C60, C70 and C80 by the
// graph files the tests read (isomers and IPR isomers counted in them), C100
// and C120 by the complete sets of the generator's planar code (285,914 and
// 1,674,171 isomers; their IPR isomers, 450 and 10,774, counted by this
// command). Counts of other atom counts are left out rather than taken on
// trust.
constexpr Count kCounts[] = {
    {20, 1, 0},      {22, 0, 0},      {24, 1, 0},     {26, 1, 0},     {28, 2, 0},
    {30, 3, 0},      {32, 6, 0},      {34, 6, 0},     {36, 15, 0},    {38, 17, 0},
    {40, 40, 0},     {42, 45, 0},     {44, 89, 0},    {46, 116, 0},   {48, 199, 0},
    {50, 271, 0},    {52, 437, 0},    {54, 580, 0},   {56, 924, 0},   {58, 1205, 0},
    {60, 1812, 1},   {70, 8149, 1},   {80, 31924, 7}, {100, 285914, 450},
    {120, 1674171, 10774},
};

const Count* find(std::int32_t atoms) {
  for (const Count& count : kCounts) {
    if (count.atoms == atoms) return &count;
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint64_t> publishedIsomerCount(std::int32_t atoms) {
  const Count* count = find(atoms);
  if (count == nullptr) return std::nullopt;
  return count->isomers;
}

std::optional<std::uint64_t> publishedIprCount(std::int32_t atoms) {
  const Count* count = find(atoms);
  if (count == nullptr) return std::nullopt;
  return count->ipr;
}

}  // namespace kavenor::names
