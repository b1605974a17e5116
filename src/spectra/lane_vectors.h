// Lane types of several isomers side by side, one double per isomer in a
// vector register: Lane2 (SSE2), Lane4 (AVX2), Lane8 (AVX-512F), with the
// operations of Lane1 (lane_scalar.h). Each arithmetic operation is the
// lane-wise IEEE operation of Lane1 (add, subtract, multiply, divide, square
// root: each correctly rounded, no fused multiply-add); abs, copysign and
// select are exact bit operations, so every lane computes the bits that
// Lane1 computes.
//
// Only for the kernel's translation units, each compiled for the processor
// level of the lane types it uses; internal linkage throughout.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace kavenor {
namespace {

#if defined(__SSE2__)
// Comparison result: each 64-bit half is all ones for true or all zeros for false. select relies
// on whole-lane masks, while the movemask tests read only the top bit.
struct Mask2 {
  __m128d m;
};

// Lane 0 is the low half of the register and lane 1 the high half.
struct Lane2 {
  static constexpr int kWidth = 2;
  using Mask = Mask2;
  __m128d v;

  // The unaligned forms let p be any double address, not just a multiple of 16 bytes.
  static Lane2 load(const double* p) { return {_mm_loadu_pd(p)}; }
  void store(double* p) const { _mm_storeu_pd(p, v); }
  // Defined further down, once maskOfLanes2 is declared.
  static Mask maskOf(const bool* lanes);
  static Lane2 splat(double x) { return {_mm_set1_pd(x)}; }
  static Lane2 gather(const double* base, const std::int32_t* offsets) {
    // _mm_set_pd takes the high half first, hence offset 1 before offset 0.
    return {_mm_set_pd(base[offsets[1]], base[offsets[0]])};
  }
  // Lane 0 is stored first, so if both offsets are equal lane 1's value remains.
  void scatter(double* base, const std::int32_t* offsets) const {
    _mm_storel_pd(base + offsets[0], v);
    _mm_storeh_pd(base + offsets[1], v);
  }
  double lane(int k) const {
    // k is a run-time value, so the register goes through memory; _mm_store_pd needs the 16-byte
    // alignment.
    alignas(16) double lanes[2];
    _mm_store_pd(lanes, v);
    return lanes[k];
  }
};

inline Lane2 operator+(Lane2 a, Lane2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline Lane2 operator-(Lane2 a, Lane2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Lane2 operator*(Lane2 a, Lane2 b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Lane2 operator/(Lane2 a, Lane2 b) { return {_mm_div_pd(a.v, b.v)}; }
// -0.0 has only the sign bit set, so XOR flips the sign. Subtracting from 0.0 would turn +0.0 into
// +0.0, where Lane1 gives -0.0.
inline Lane2 operator-(Lane2 a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
inline Lane2 sqrtOf(Lane2 a) { return {_mm_sqrt_pd(a.v)}; }
// andnot complements its first operand, so this clears the sign bit and keeps the rest.
inline Lane2 absOf(Lane2 a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
inline Lane2 copySign(Lane2 magnitude, Lane2 sign) {
  const __m128d bit = _mm_set1_pd(-0.0);
  // Magnitude bits come from one operand and the sign bit from the other: magnitude -2.0 with sign
  // 5.0 gives 2.0.
  return {_mm_or_pd(_mm_andnot_pd(bit, magnitude.v), _mm_and_pd(bit, sign.v))};
}
inline Mask2 less(Lane2 a, Lane2 b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Mask2 lessEqual(Lane2 a, Lane2 b) { return {_mm_cmple_pd(a.v, b.v)}; }
inline Mask2 greater(Lane2 a, Lane2 b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline Mask2 equal(Lane2 a, Lane2 b) { return {_mm_cmpeq_pd(a.v, b.v)}; }
inline Mask2 notEqual(Lane2 a, Lane2 b) { return {_mm_cmpneq_pd(a.v, b.v)}; }
// A value is unordered with itself only when it is a NaN.
inline Mask2 isNan(Lane2 a) { return {_mm_cmpunord_pd(a.v, a.v)}; }
inline Lane2 select(Mask2 mask, Lane2 yes, Lane2 no) {
  // Both sides are already computed; the mask keeps yes where its bits are ones and no elsewhere,
  // so neither value is rounded or changed.
  return {_mm_or_pd(_mm_and_pd(mask.m, yes.v), _mm_andnot_pd(mask.m, no.v))};
}
inline Mask2 both(Mask2 a, Mask2 b) { return {_mm_and_pd(a.m, b.m)}; }
inline Mask2 either(Mask2 a, Mask2 b) { return {_mm_or_pd(a.m, b.m)}; }
// XOR with all ones flips every bit, turning a true lane into a false one and back.
inline Mask2 inverse(Mask2 a) { return {_mm_xor_pd(a.m, _mm_castsi128_pd(_mm_set1_epi32(-1)))}; }
// movemask puts lane k's top bit at bit k, so 3 (binary 11) means both lanes are true.
inline bool allLanes(Mask2 mask) { return _mm_movemask_pd(mask.m) == 3; }
inline bool anyLane(Mask2 mask) { return _mm_movemask_pd(mask.m) != 0; }
inline bool maskLane(Mask2 mask, int k) { return ((_mm_movemask_pd(mask.m) >> k) & 1) != 0; }
inline Mask2 maskOfLanes2(const bool* lanes) {
  // The high half comes first again; -1 is the all-ones pattern that select needs.
  return {_mm_castsi128_pd(_mm_set_epi64x(lanes[1] ? -1 : 0, lanes[0] ? -1 : 0))};
}
inline Mask2 Lane2::maskOf(const bool* lanes) { return maskOfLanes2(lanes); }
#endif

#if defined(__AVX2__)
// Same form as Mask2, with four 64-bit lanes of all ones or all zeros.
struct Mask4 {
  __m256d m;
};

struct Lane4 {
  static constexpr int kWidth = 4;
  using Mask = Mask4;
  __m256d v;

  static Lane4 load(const double* p) { return {_mm256_loadu_pd(p)}; }
  void store(double* p) const { _mm256_storeu_pd(p, v); }
  static Mask maskOf(const bool* lanes);
  static Lane4 splat(double x) { return {_mm256_set1_pd(x)}; }
  static Lane4 gather(const double* base, const std::int32_t* offsets) {
    const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets));
    // Offsets count doubles, so the scale is 8 bytes. They are read as signed 32-bit numbers, four
    // at a time.
    return {_mm256_i32gather_pd(base, index, 8)};
  }
  // AVX2 has a gather but no scatter, so the lanes are stored one by one in ascending order; with
  // equal offsets the highest lane remains.
  void scatter(double* base, const std::int32_t* offsets) const {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, v);
    for (int k = 0; k < 4; ++k) base[offsets[k]] = lanes[k];
  }
  double lane(int k) const {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, v);
    return lanes[k];
  }
};

inline Lane4 operator+(Lane4 a, Lane4 b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Lane4 operator-(Lane4 a, Lane4 b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Lane4 operator*(Lane4 a, Lane4 b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Lane4 operator/(Lane4 a, Lane4 b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Lane4 operator-(Lane4 a) { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }
inline Lane4 sqrtOf(Lane4 a) { return {_mm256_sqrt_pd(a.v)}; }
inline Lane4 absOf(Lane4 a) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
inline Lane4 copySign(Lane4 magnitude, Lane4 sign) {
  const __m256d bit = _mm256_set1_pd(-0.0);
  return {_mm256_or_pd(_mm256_andnot_pd(bit, magnitude.v), _mm256_and_pd(bit, sign.v))};
}
// The OQ predicates are ordered: a lane holding a NaN compares false, as in Lane1.
inline Mask4 less(Lane4 a, Lane4 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Mask4 lessEqual(Lane4 a, Lane4 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)}; }
inline Mask4 greater(Lane4 a, Lane4 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)}; }
inline Mask4 equal(Lane4 a, Lane4 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_EQ_OQ)}; }
// The unordered predicate makes a NaN lane true, matching != on doubles.
inline Mask4 notEqual(Lane4 a, Lane4 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_NEQ_UQ)}; }
inline Mask4 isNan(Lane4 a) { return {_mm256_cmp_pd(a.v, a.v, _CMP_UNORD_Q)}; }
inline Lane4 select(Mask4 mask, Lane4 yes, Lane4 no) {
  // blendv takes its second operand where the mask's top bit is set, so no comes first.
  return {_mm256_blendv_pd(no.v, yes.v, mask.m)};
}
inline Mask4 both(Mask4 a, Mask4 b) { return {_mm256_and_pd(a.m, b.m)}; }
inline Mask4 either(Mask4 a, Mask4 b) { return {_mm256_or_pd(a.m, b.m)}; }
inline Mask4 inverse(Mask4 a) {
  return {_mm256_xor_pd(a.m, _mm256_castsi256_pd(_mm256_set1_epi32(-1)))};
}
// 15 is binary 1111, one bit for each of the four lanes.
inline bool allLanes(Mask4 mask) { return _mm256_movemask_pd(mask.m) == 15; }
inline bool anyLane(Mask4 mask) { return _mm256_movemask_pd(mask.m) != 0; }
inline bool maskLane(Mask4 mask, int k) { return ((_mm256_movemask_pd(mask.m) >> k) & 1) != 0; }
inline Mask4 maskOfLanes4(const bool* lanes) {
  return {_mm256_castsi256_pd(_mm256_set_epi64x(lanes[3] ? -1 : 0, lanes[2] ? -1 : 0,
                                                lanes[1] ? -1 : 0, lanes[0] ? -1 : 0))};
}
inline Mask4 Lane4::maskOf(const bool* lanes) { return maskOfLanes4(lanes); }
#endif

#if defined(__AVX512F__)
// Unlike Mask2 and Mask4 this is one bit per lane, with lane k at bit k, so masks combine with
// plain integer operations.
struct Mask8 {
  __mmask8 m;
};

struct Lane8 {
  static constexpr int kWidth = 8;
  using Mask = Mask8;
  __m512d v;

  static Lane8 load(const double* p) { return {_mm512_loadu_pd(p)}; }
  void store(double* p) const { _mm512_storeu_pd(p, v); }
  static Mask maskOf(const bool* lanes);
  static Lane8 splat(double x) { return {_mm512_set1_pd(x)}; }
  static Lane8 gather(const double* base, const std::int32_t* offsets) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets));
    // The index comes before the base here, the reverse of the AVX2 gather.
    return {_mm512_i32gather_pd(index, base, 8)};
  }
  void scatter(double* base, const std::int32_t* offsets) const {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets));
    // Where offsets coincide the highest lane's value remains, as in the narrower lane types.
    _mm512_i32scatter_pd(base, index, v, 8);
  }
  double lane(int k) const {
    alignas(64) double lanes[8];
    _mm512_store_pd(lanes, v);
    return lanes[k];
  }
};

// The sign bit is handled as an integer because the 512-bit floating-point logic operations need
// AVX-512DQ, while this section is enabled by AVX-512F alone.
inline __m512d signBit8() { return _mm512_castsi512_pd(_mm512_set1_epi64(INT64_MIN)); }
inline Lane8 operator+(Lane8 a, Lane8 b) { return {_mm512_add_pd(a.v, b.v)}; }
inline Lane8 operator-(Lane8 a, Lane8 b) { return {_mm512_sub_pd(a.v, b.v)}; }
inline Lane8 operator*(Lane8 a, Lane8 b) { return {_mm512_mul_pd(a.v, b.v)}; }
inline Lane8 operator/(Lane8 a, Lane8 b) { return {_mm512_div_pd(a.v, b.v)}; }
inline Lane8 operator-(Lane8 a) {
  return {_mm512_castsi512_pd(_mm512_xor_epi64(_mm512_castpd_si512(a.v),
                                               _mm512_castpd_si512(signBit8())))};
}
inline Lane8 sqrtOf(Lane8 a) { return {_mm512_sqrt_pd(a.v)}; }
inline Lane8 absOf(Lane8 a) {
  // The complemented operand is the sign bit, so everything but the sign survives.
  return {_mm512_castsi512_pd(_mm512_andnot_epi64(_mm512_castpd_si512(signBit8()),
                                                  _mm512_castpd_si512(a.v)))};
}
inline Lane8 copySign(Lane8 magnitude, Lane8 sign) {
  const __m512i bit = _mm512_castpd_si512(signBit8());
  return {_mm512_castsi512_pd(
      _mm512_or_epi64(_mm512_andnot_epi64(bit, _mm512_castpd_si512(magnitude.v)),
                      _mm512_and_epi64(bit, _mm512_castpd_si512(sign.v))))};
}
inline Mask8 less(Lane8 a, Lane8 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ)}; }
inline Mask8 lessEqual(Lane8 a, Lane8 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_LE_OQ)}; }
inline Mask8 greater(Lane8 a, Lane8 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ)}; }
inline Mask8 equal(Lane8 a, Lane8 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_EQ_OQ)}; }
inline Mask8 notEqual(Lane8 a, Lane8 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_NEQ_UQ)}; }
inline Mask8 isNan(Lane8 a) { return {_mm512_cmp_pd_mask(a.v, a.v, _CMP_UNORD_Q)}; }
inline Lane8 select(Mask8 mask, Lane8 yes, Lane8 no) {
  // Takes the last operand where the mask bit is 1, so no precedes yes.
  return {_mm512_mask_blend_pd(mask.m, no.v, yes.v)};
}
inline Mask8 both(Mask8 a, Mask8 b) { return {static_cast<__mmask8>(a.m & b.m)}; }
inline Mask8 either(Mask8 a, Mask8 b) { return {static_cast<__mmask8>(a.m | b.m)}; }
// ~ works on a promoted int; the cast drops the upper bits, so 0x0f becomes 0xf0 and allLanes can
// compare with 0xff.
inline Mask8 inverse(Mask8 a) { return {static_cast<__mmask8>(~a.m)}; }
inline bool allLanes(Mask8 mask) { return mask.m == 0xff; }
inline bool anyLane(Mask8 mask) { return mask.m != 0; }
inline bool maskLane(Mask8 mask, int k) { return ((mask.m >> k) & 1) != 0; }
inline Mask8 maskOfLanes8(const bool* lanes) {
  unsigned bits = 0;
  // Lanes 0 and 3 true give 1 + 8 = 9.
  for (int k = 0; k < 8; ++k) bits |= lanes[k] ? 1u << k : 0u;
  return {static_cast<__mmask8>(bits)};
}
inline Mask8 Lane8::maskOf(const bool* lanes) { return maskOfLanes8(lanes); }
#endif

}  // namespace
}  // namespace kavenor
