// The lane type of one isomer: a double with the operations the eigenvalue
// kernel (eigen_kernel.h) takes from every lane type. Each operation is one
// IEEE double operation (or an exact bit operation: abs, copysign, select),
// so that the kernel's order of operations is the order of its source.
//
// Only for the kernel's translation units: everything here has internal
// linkage, so that units compiled for different processors share no code.
#pragma once

#include <cstdint>

namespace kavenor {
namespace {

struct Lane1 {
  static constexpr int kWidth = 1;
  using Mask = bool;
  double v;

  static Lane1 load(const double* p) { return {*p}; }
  void store(double* p) const { *p = v; }
  static Lane1 splat(double x) { return {x}; }
  static bool maskOf(const bool* lanes) { return lanes[0]; }
  // The lanes at base[offsets[k]]; stores to them.
  static Lane1 gather(const double* base, const std::int32_t* offsets) {
    return {base[offsets[0]]};
  }
  void scatter(double* base, const std::int32_t* offsets) const { base[offsets[0]] = v; }
  double lane(int) const { return v; }
};

inline Lane1 operator+(Lane1 a, Lane1 b) { return {a.v + b.v}; }
inline Lane1 operator-(Lane1 a, Lane1 b) { return {a.v - b.v}; }
inline Lane1 operator*(Lane1 a, Lane1 b) { return {a.v * b.v}; }
inline Lane1 operator/(Lane1 a, Lane1 b) { return {a.v / b.v}; }
inline Lane1 operator-(Lane1 a) { return {-a.v}; }
inline Lane1 sqrtOf(Lane1 a) { return {__builtin_sqrt(a.v)}; }
inline Lane1 absOf(Lane1 a) { return {__builtin_fabs(a.v)}; }
// |magnitude| with the sign bit of `sign`.
inline Lane1 copySign(Lane1 magnitude, Lane1 sign) {
  return {__builtin_copysign(magnitude.v, sign.v)};
}
// Ordered comparisons (false with a NaN), but notEqual (true with a NaN).
inline bool less(Lane1 a, Lane1 b) { return a.v < b.v; }
inline bool lessEqual(Lane1 a, Lane1 b) { return a.v <= b.v; }
inline bool greater(Lane1 a, Lane1 b) { return a.v > b.v; }
inline bool equal(Lane1 a, Lane1 b) { return a.v == b.v; }
inline bool notEqual(Lane1 a, Lane1 b) { return a.v != b.v; }
inline bool isNan(Lane1 a) { return a.v != a.v; }
inline Lane1 select(bool mask, Lane1 yes, Lane1 no) { return mask ? yes : no; }
inline bool both(bool a, bool b) { return a && b; }
inline bool either(bool a, bool b) { return a || b; }
inline bool inverse(bool a) { return !a; }
inline bool allLanes(bool mask) { return mask; }
inline bool anyLane(bool mask) { return mask; }
inline bool maskLane(bool mask, int) { return mask; }

}  // namespace
}  // namespace kavenor
