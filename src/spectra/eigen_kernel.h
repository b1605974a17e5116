// The eigenvalues of real symmetric matrices, several of one order at once,
// each lane computing the very bits of LAPACK's DSYEV('V', 'U', N, A, N, W,
// WORK, 3N - 1, INFO) for its matrix, without the eigenvectors.
//
// Why our own code: the library computes the eigenvectors that nobody
// reads, and its reduction and iteration are chains of dependent operations
// that leave most of a core idle; no library computes independent matrices
// side by side in vector lanes with the reference's rounding. What DSYEV
// does with that workspace, and what is kept here:
// - DSYTRD gets a workspace of N - 1 and so always takes the unblocked
//   reduction DSYTD2 (upper triangle) with the reference BLAS it calls
//   (DSYMV, DDOT, DAXPY, DSYR2) and DLARFG (DNRM2, DLAPY2, DSCAL);
// - DORGTR only forms the orthogonal matrix: left out;
// - DSTEQR's updates of D and E never read Z: its rotations are saved for
//   DLASR on Z (left out), its 2 x 2 blocks take DLAEV2, whose eigenvalues
//   are computed by DLAE2's statements (kept), and it ends with a selection
//   sort that also swaps Z's columns (the sort kept, DSWAP left out);
// - the scaling of DSYEV (DLANSY, DLASCL, DSCAL) and of DSTEQR (DLANST,
//   DLASCL), the machine constants of DLAMCH, DLARTG's safe ranges and
//   DNRM2's accumulators are those of LAPACK 3.11.
// Every operation is one IEEE double operation in the reference's order
// (multiply, then add; never fused, never reassociated): the translation
// units that include this are compiled with -ffp-contract=off. Lanes that
// take different branches (a zero Householder scalar, a column the rank-2
// update skips, a split, a converged eigenvalue, another number of sweeps)
// are masked, or run their own control flow between vector steps.
//
// Derived from LAPACK (routines DSYEV, DSYTD2, DLARFG, DLAPY2, DLANSY,
// DLASCL, DSTEQR, DLANST, DLAE2, DLAEV2, DLARTG, DLAMCH; BLAS DNRM2, DSYMV,
// DDOT, DAXPY, DSYR2, DSCAL), which is distributed under this licence:
//
//   Copyright (c) 1992-2022 The University of Tennessee and The University
//                           of Tennessee Research Foundation.  All rights
//                           reserved.
//   Copyright (c) 2000-2022 The University of California Berkeley. All
//                           rights reserved.
//   Copyright (c) 2006-2022 The University of Colorado Denver.  All rights
//                           reserved.
//
//   Redistribution and use in source and binary forms, with or without
//   modification, are permitted provided that the following conditions are
//   met:
//   - Redistributions of source code must retain the above copyright
//     notice, this list of conditions and the following disclaimer.
//   - Redistributions in binary form must reproduce the above copyright
//     notice, this list of conditions and the following disclaimer listed
//     in this license in the documentation and/or other materials
//     provided with the distribution.
//   - Neither the name of the copyright holders nor the names of its
//     contributors may be used to endorse or promote products derived from
//     this software without specific prior written permission.
//   The copyright holders provide no reassurances that the source code
//   provided does not infringe any patent, copyright, or any other
//   intellectual property rights of third parties.  The copyright holders
//   disclaim any liability to any recipient for claims brought against
//   recipient by any third party for infringement of that party's
//   intellectual property rights.
//   THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS
//   "AS IS" AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT
//   LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR
//   A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT
//   OWNER OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL,
//   SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT
//   LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE,
//   DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY
//   THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT
//   (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE
//   OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.
//
// Include after the lane types (lane_scalar.h, lane_vectors.h); internal
// linkage throughout, so that units compiled for different processors share
// no code.
#pragma once

#include <cstdint>

#include "spectra/lane_scalar.h"

namespace kavenor {
namespace {

// DLAMCH: 'E' (eps), 'P' (eps * base), 'S' (safe minimum), 'O' (overflow).
constexpr double kEps = 0x1p-53;
constexpr double kPrecision = 0x1p-52;
constexpr double kSafeMinimum = 0x1p-1022;
constexpr double kOverflow = 0x1.fffffffffffffp+1023;
// LA_CONSTANTS' dsafmin and dsafmax, as DLARTG takes them.
constexpr double kSafMin = 0x1p-1022;
constexpr double kSafMax = 0x1p+1022;
// DNRM2's thresholds and scales for double precision.
constexpr double kTsml = 0x1p-511;
constexpr double kTbig = 0x1p+486;
constexpr double kSsml = 0x1p+537;
constexpr double kSbig = 0x1p-538;

// Where column j (from 0) of a lane's matrix starts, in elements: the whole
// column-major matrix (leading dimension `lda`) or its upper triangle
// packed column by column.
struct FullColumns {
  std::int64_t lda;
  std::int64_t start(std::int64_t j) const { return j * lda; }
};
struct PackedColumns {
  std::int64_t start(std::int64_t j) const { return j * (j + 1) / 2; }
};

// --- BLAS and the small LAPACK routines, lane-wise -------------------------
// Element k (from 0) of a vector is at p + k * stride.

template <class V>
V nrm2(int n, const double* x, std::int64_t stride) {
  const V zero = V::splat(0.0);
  if (n <= 0) return zero;
  V abig = zero;
  V amed = zero;
  V asml = zero;
  typename V::Mask notbig = equal(zero, zero);
  const V tbig = V::splat(kTbig), tsml = V::splat(kTsml);
  const V sbig = V::splat(kSbig), ssml = V::splat(kSsml);
  bool unusual = false;
  for (int i = 0; i < n; ++i) {
    const V ax = absOf(V::load(x + i * stride));
    const auto big = greater(ax, tbig);
    const auto small = both(less(ax, tsml), inverse(big));
    if (anyLane(either(big, small))) {
      unusual = true;
      const V scaledBig = ax * sbig;
      abig = select(big, abig + scaledBig * scaledBig, abig);
      notbig = both(notbig, inverse(big));
      const V scaledSmall = ax * ssml;
      asml = select(both(small, notbig), asml + scaledSmall * scaledSmall, asml);
      amed = select(inverse(either(big, small)), amed + ax * ax, amed);
    } else {
      amed = amed + ax * ax;
    }
  }
  if (!unusual) return sqrtOf(amed);
  const V one = V::splat(1.0);
  const auto medUsed = either(greater(amed, zero),
                              either(greater(amed, V::splat(kOverflow)), isNan(amed)));
  // abig > 0
  const V bigSum = select(medUsed, abig + (amed * sbig) * sbig, abig);
  V scl = one / sbig;
  V sumsq = bigSum;
  // asml > 0
  const V rootMed = sqrtOf(amed);
  const V rootSml = sqrtOf(asml) / ssml;
  const auto smlLarger = greater(rootSml, rootMed);
  const V ymin = select(smlLarger, rootMed, rootSml);
  const V ymax = select(smlLarger, rootSml, rootMed);
  const V ratio = ymin / ymax;
  const V bothSum = (ymax * ymax) * (one + ratio * ratio);
  const V smlScl = select(medUsed, one, one / ssml);
  const V smlSum = select(medUsed, bothSum, asml);
  const auto bigCase = greater(abig, zero);
  const auto smlCase = both(inverse(bigCase), greater(asml, zero));
  const auto medCase = inverse(either(bigCase, smlCase));
  scl = select(smlCase, smlScl, scl);
  sumsq = select(smlCase, smlSum, sumsq);
  scl = select(medCase, one, scl);
  sumsq = select(medCase, amed, sumsq);
  return scl * sqrtOf(sumsq);
}

// sqrt(x^2 + y^2) as DLAPY2 computes it.
template <class V>
V lapy2(V x, V y) {
  const auto xNan = isNan(x);
  const auto yNan = isNan(y);
  const V xabs = absOf(x);
  const V yabs = absOf(y);
  const V w = select(greater(yabs, xabs), yabs, xabs);
  const V z = select(less(yabs, xabs), yabs, xabs);
  const V ratio = z / w;
  const V general = w * sqrtOf(V::splat(1.0) + ratio * ratio);
  V value = select(either(equal(z, V::splat(0.0)), greater(w, V::splat(kOverflow))), w, general);
  value = select(xNan, x, value);
  return select(yNan, y, value);
}

// x := factor * x, but where the factor is 1 (DSCAL), for the lanes of `mask`.
template <class V>
void scal(int n, V factor, double* x, std::int64_t stride, typename V::Mask mask) {
  mask = both(mask, notEqual(factor, V::splat(1.0)));
  if (n <= 0 || !anyLane(mask)) return;
  for (int i = 0; i < n; ++i) {
    double* p = x + i * stride;
    const V old = V::load(p);
    select(mask, factor * old, old).store(p);
  }
}

// DLARFG(N, ALPHA, X, 1, TAU): *alpha becomes beta, x the reflector's
// vector; gives tau.
template <class V>
V larfg(int n, double* alpha, double* x, std::int64_t stride) {
  const V zero = V::splat(0.0);
  const V one = V::splat(1.0);
  if (n <= 1) return zero;
  const V alpha0 = V::load(alpha);
  const V xnorm = nrm2<V>(n - 1, x, stride);
  const auto zeroNorm = equal(xnorm, zero);
  const auto reflect = inverse(zeroNorm);
  constexpr double safmin = kSafeMinimum / kEps;
  V a = alpha0;
  V beta = -copySign(lapy2(a, xnorm), a);
  const auto tiny = both(reflect, less(absOf(beta), V::splat(safmin)));
  int knt = 0;
  if constexpr (V::kWidth == 1) {
    if (tiny) {
      // Beta may be inaccurate: scale x and recompute them.
      const V rsafmn = one / V::splat(safmin);
      do {
        ++knt;
        scal<V>(n - 1, rsafmn, x, stride, true);
        beta = beta * rsafmn;
        a = a * rsafmn;
      } while (less(absOf(beta), V::splat(safmin)) && knt < 20);
      const V xnorm2 = nrm2<V>(n - 1, x, stride);
      beta = -copySign(lapy2(a, xnorm2), a);
    }
  }
  V tau = (beta - a) / beta;
  const auto usual = V::kWidth == 1 ? reflect : both(reflect, inverse(tiny));
  scal<V>(n - 1, one / (a - beta), x, stride, usual);
  for (int j = 0; j < knt; ++j) beta = beta * V::splat(safmin);
  V result = select(usual, beta, alpha0);
  tau = select(usual, tau, zero);
  if constexpr (V::kWidth > 1) {
    if (anyLane(tiny)) {
      // Lanes whose beta is that small take the one-lane path of their own.
      alignas(64) double taus[V::kWidth];
      alignas(64) double alphas[V::kWidth];
      tau.store(taus);
      result.store(alphas);
      for (int k = 0; k < V::kWidth; ++k) {
        if (!maskLane(tiny, k)) continue;
        taus[k] = larfg<Lane1>(n, alpha + k, x + k, stride).v;
        alphas[k] = alpha[k];
      }
      tau = V::load(taus);
      result = V::load(alphas);
    }
  }
  result.store(alpha);
  return tau;
}

// DLASCL(TYPE, 0, 0, CFROM, CTO, ...): the factors by which it multiplies
// every element, each handed to scale(factor) in turn.
template <class Scale>
void lascl(double cfrom, double cto, Scale scale) {
  const double smlnum = kSafeMinimum;
  const double bignum = 1.0 / smlnum;
  double cfromc = cfrom;
  double ctoc = cto;
  bool done = false;
  while (!done) {
    const double cfrom1 = cfromc * smlnum;
    double mul;
    if (cfrom1 == cfromc) {
      mul = ctoc / cfromc;
      done = true;
    } else {
      const double cto1 = ctoc / bignum;
      if (cto1 == ctoc) {
        mul = ctoc;
        done = true;
        cfromc = 1.0;
      } else if (__builtin_fabs(cfrom1) > __builtin_fabs(ctoc) && ctoc != 0.0) {
        mul = smlnum;
        cfromc = cfrom1;
      } else if (__builtin_fabs(cto1) > __builtin_fabs(cfromc)) {
        mul = bignum;
        ctoc = cto1;
      } else {
        mul = ctoc / cfromc;
        done = true;
        if (mul == 1.0) return;
      }
    }
    scale(mul);
  }
}

// DLAE2: the eigenvalues rt1 (larger in magnitude) and rt2 of [[a, b], [b, c]].
inline void lae2(double a, double b, double c, double& rt1, double& rt2) {
  const double sm = a + c;
  const double df = a - c;
  const double adf = __builtin_fabs(df);
  const double tb = b + b;
  const double ab = __builtin_fabs(tb);
  double acmx, acmn;
  if (__builtin_fabs(a) > __builtin_fabs(c)) {
    acmx = a;
    acmn = c;
  } else {
    acmx = c;
    acmn = a;
  }
  double rt;
  if (adf > ab) {
    const double q = ab / adf;
    rt = adf * __builtin_sqrt(1.0 + q * q);
  } else if (adf < ab) {
    const double q = adf / ab;
    rt = ab * __builtin_sqrt(1.0 + q * q);
  } else {
    rt = ab * __builtin_sqrt(2.0);
  }
  if (sm < 0.0) {
    rt1 = 0.5 * (sm - rt);
    rt2 = (acmx / rt1) * acmn - (b / rt1) * b;
  } else if (sm > 0.0) {
    rt1 = 0.5 * (sm + rt);
    rt2 = (acmx / rt1) * acmn - (b / rt1) * b;
  } else {
    rt1 = 0.5 * rt;
    rt2 = -0.5 * rt;
  }
}

// DLARTG(F, G, C, S, R) for the lanes; `watched` are the lanes whose
// results count (the others may take the common path's values).
template <class V>
void lartg(V f, V g, V& c, V& s, V& r, typename V::Mask watched) {
  const double rtmin = __builtin_sqrt(kSafMin);
  const double rtmax = __builtin_sqrt(kSafMax / 2);
  const V f1 = absOf(f);
  const V g1 = absOf(g);
  const V lo = V::splat(rtmin), hi = V::splat(rtmax);
  const auto common = both(both(greater(f1, lo), less(f1, hi)),
                           both(greater(g1, lo), less(g1, hi)));
  const V d = sqrtOf(f * f + g * g);
  c = f1 / d;
  r = copySign(d, f);
  s = g / r;
  if (allLanes(either(common, inverse(watched)))) return;
  const V zero = V::splat(0.0), one = V::splat(1.0);
  // u = min(safmax, max(safmin, f1, g1)), taking the first operand on a NaN.
  V u = V::splat(kSafMin);
  u = select(greater(f1, u), f1, u);
  u = select(greater(g1, u), g1, u);
  u = select(less(u, V::splat(kSafMax)), u, V::splat(kSafMax));
  const V fs = f / u;
  const V gs = g / u;
  const V d2 = sqrtOf(fs * fs + gs * gs);
  const V c2 = absOf(fs) / d2;
  const V r2 = copySign(d2, f);
  const V s2 = gs / r2;
  const V ru = r2 * u;
  const auto gZero = equal(g, zero);
  const auto fZero = both(inverse(gZero), equal(f, zero));
  const auto scaled = both(inverse(either(gZero, fZero)), inverse(common));
  c = select(scaled, c2, c);
  s = select(scaled, s2, s);
  r = select(scaled, ru, r);
  c = select(fZero, zero, c);
  s = select(fZero, copySign(one, g), s);
  r = select(fZero, g1, r);
  c = select(gZero, one, c);
  s = select(gZero, zero, s);
  r = select(gZero, f, r);
}

// --- The reduction to tridiagonal form (DSYTD2, upper) ---------------------
// Element (i, j) (from 1) of the lanes' matrices at a + (start(j - 1) + i - 1)
// * stride; D(i), E(i), TAU(i) at d, e, tau + (i - 1) * stride.
template <class V, class Columns>
void tridiagonalize(int n, Columns columns, double* a, double* d, double* e, double* tau,
                    std::int64_t stride) {
  const V zero = V::splat(0.0), one = V::splat(1.0), half = V::splat(0.5);
  auto at = [&](int i, int j) { return a + (columns.start(j - 1) + i - 1) * stride; };
  auto y = [&](int i) { return tau + (i - 1) * stride; };
  for (int i = n - 1; i >= 1; --i) {
    double* v = at(1, i + 1);
    double* alpha = at(i, i + 1);
    const V taui = larfg<V>(i, alpha, v, stride);
    const V ei = V::load(alpha);
    ei.store(e + (i - 1) * stride);
    const auto active = notEqual(taui, zero);
    if (anyLane(active)) {
      select(active, one, ei).store(alpha);
      // DSYMV: y := taui * A * v on A(1:i, 1:i), y = TAU(1:i).
      for (int k = 1; k <= i; ++k) zero.store(y(k));
      for (int j = 1; j <= i; ++j) {
        const V temp1 = taui * V::load(v + (j - 1) * stride);
        V temp2 = zero;
        const double* column = at(1, j);
        for (int k = 1; k < j; ++k) {
          const V akj = V::load(column + (k - 1) * stride);
          (V::load(y(k)) + temp1 * akj).store(y(k));
          temp2 = temp2 + akj * V::load(v + (k - 1) * stride);
        }
        const V ajj = V::load(column + (j - 1) * stride);
        ((V::load(y(j)) + temp1 * ajj) + taui * temp2).store(y(j));
      }
      // DDOT and DAXPY: w := y - (taui / 2) (y . v) v.
      V dot = zero;
      for (int k = 1; k <= i; ++k) {
        dot = dot + V::load(y(k)) * V::load(v + (k - 1) * stride);
      }
      const V alpha2 = -((half * taui) * dot);
      const auto axpy = both(active, notEqual(alpha2, zero));
      if (anyLane(axpy)) {
        for (int k = 1; k <= i; ++k) {
          const V yk = V::load(y(k));
          select(axpy, yk + alpha2 * V::load(v + (k - 1) * stride), yk).store(y(k));
        }
      }
      // DSYR2: A := A - v w' - w v', column by column where v or w is not 0.
      const V minusOne = V::splat(-1.0);
      for (int j = 1; j <= i; ++j) {
        const V vj = V::load(v + (j - 1) * stride);
        const V wj = V::load(y(j));
        const auto update = both(active, either(notEqual(vj, zero), notEqual(wj, zero)));
        if (!anyLane(update)) continue;
        const V temp1 = minusOne * wj;
        const V temp2 = minusOne * vj;
        double* column = at(1, j);
        for (int k = 1; k <= j; ++k) {
          double* p = column + (k - 1) * stride;
          const V old = V::load(p);
          const V next = (old + V::load(v + (k - 1) * stride) * temp1) + V::load(y(k)) * temp2;
          select(update, next, old).store(p);
        }
      }
      ei.store(alpha);
    }
    V::load(at(i + 1, i + 1)).store(d + i * stride);
    taui.store(y(i));
  }
  V::load(at(1, 1)).store(d);
}

// --- DSTEQR's eigenvalue arithmetic, one lane's control --------------------
// The lane's D(i) and E(i) (from 1) are d[(i - 1) * stride] and
// e[(i - 1) * stride]. run() goes on from where the lane stopped until it
// needs a sweep of the implicit QL or QR iteration (true, with sweep set up)
// or is done (false, eigenvalues in D, sorted unless it did not converge;
// info as DSTEQR gives it).
class TridiagonalLane {
 public:
  TridiagonalLane() = default;
  TridiagonalLane(int n, double* d, double* e, std::int64_t stride)
      : n_(n), nmaxit_(30 * n), d_(d), e_(e), stride_(stride) {}

  // The sweep run() set up: `first` the first I, `count` steps, I moving by
  // `direction` (-1 for QL, +1 for QR), starting from g.
  struct Sweep {
    int first, count, direction;
    double g;
  };
  const Sweep& sweep() const { return sweep_; }
  int info() const { return info_; }

  bool run() {
    for (;;) {
      switch (where_) {
        case Where::kBlock:
          if (!nextBlock()) return false;
          break;
        case Where::kQl:
          if (stepQl()) return true;
          break;
        case Where::kQr:
          if (stepQr()) return true;
          break;
        case Where::kEndOfBlock:
          endBlock();
          if (where_ == Where::kDone) return false;
          break;
        case Where::kDone:
          return false;
      }
    }
  }

  // The sweep ended with g and p.
  void endSweep(double g, double p) {
    D(l_) = D(l_) - p;
    if (where_ == Where::kQl) {
      E(l_) = g;
    } else {
      E(l_ - 1) = g;
    }
  }

 private:
  enum class Where { kBlock, kQl, kQr, kEndOfBlock, kDone };
  double& D(int i) { return d_[(i - 1) * stride_]; }
  double& E(int i) { return e_[(i - 1) * stride_]; }

  // Label 10: looks for the next unreduced block; false when done.
  bool nextBlock() {
    const double eps = kEps;
    if (l1_ > n_) {
      sortAscending();
      where_ = Where::kDone;
      return false;
    }
    if (l1_ > 1) E(l1_ - 1) = 0.0;
    int m = n_;
    for (int k = l1_; k <= n_ - 1; ++k) {
      const double tst = __builtin_fabs(E(k));
      if (tst == 0.0) {
        m = k;
        break;
      }
      if (tst <= (__builtin_sqrt(__builtin_fabs(D(k))) * __builtin_sqrt(__builtin_fabs(D(k + 1)))) *
                     eps) {
        E(k) = 0.0;
        m = k;
        break;
      }
    }
    l_ = l1_;
    lsv_ = l_;
    lend_ = m;
    lendsv_ = lend_;
    l1_ = m + 1;
    if (lend_ == l_) return true;
    // Scale the block.
    anorm_ = blockNorm(lend_ - l_ + 1, l_);
    iscale_ = 0;
    if (anorm_ == 0.0) return true;
    const double ssfmax = __builtin_sqrt(1.0 / kSafeMinimum) / 3.0;
    const double ssfmin = __builtin_sqrt(kSafeMinimum) / (kEps * kEps);
    if (anorm_ > ssfmax) {
      iscale_ = 1;
      scaleBlock(anorm_, ssfmax, l_, lend_);
    } else if (anorm_ < ssfmin) {
      iscale_ = 2;
      scaleBlock(anorm_, ssfmin, l_, lend_);
    }
    // QL or QR, whichever end is smaller.
    if (__builtin_fabs(D(lend_)) < __builtin_fabs(D(l_))) {
      lend_ = lsv_;
      l_ = lendsv_;
    }
    where_ = lend_ > l_ ? Where::kQl : Where::kQr;
    return true;
  }

  // DLANST('M') of the block of `count` from `first`.
  double blockNorm(int count, int first) {
    double anorm = __builtin_fabs(D(first + count - 1));
    for (int i = first; i < first + count - 1; ++i) {
      double sum = __builtin_fabs(D(i));
      if (anorm < sum || sum != sum) anorm = sum;
      sum = __builtin_fabs(E(i));
      if (anorm < sum || sum != sum) anorm = sum;
    }
    return anorm;
  }

  // DLASCL('G') of D(l..lend) and of E(l..lend - 1).
  void scaleBlock(double cfrom, double cto, int l, int lend) {
    lascl(cfrom, cto, [&](double mul) {
      for (int i = l; i <= lend; ++i) D(i) = D(i) * mul;
    });
    lascl(cfrom, cto, [&](double mul) {
      for (int i = l; i <= lend - 1; ++i) E(i) = E(i) * mul;
    });
  }

  // Label 40: QL iteration; true when a sweep is set up.
  bool stepQl() {
    const double eps2 = kEps * kEps;
    for (;;) {
      int m = lend_;
      if (l_ != lend_) {
        for (int k = l_; k <= lend_ - 1; ++k) {
          const double ae = __builtin_fabs(E(k));
          const double tst = ae * ae;
          if (tst <= (eps2 * __builtin_fabs(D(k))) * __builtin_fabs(D(k + 1)) + kSafeMinimum) {
            m = k;
            break;
          }
        }
      }
      if (m < lend_) E(m) = 0.0;
      double p = D(l_);
      if (m == l_) {
        D(l_) = p;
        ++l_;
        if (l_ <= lend_) continue;
        where_ = Where::kEndOfBlock;
        return false;
      }
      if (m == l_ + 1) {
        double rt1, rt2;
        lae2(D(l_), E(l_), D(l_ + 1), rt1, rt2);
        D(l_) = rt1;
        D(l_ + 1) = rt2;
        E(l_) = 0.0;
        l_ += 2;
        if (l_ <= lend_) continue;
        where_ = Where::kEndOfBlock;
        return false;
      }
      if (jtot_ == nmaxit_) {
        where_ = Where::kEndOfBlock;
        return false;
      }
      ++jtot_;
      double g = (D(l_ + 1) - p) / (2.0 * E(l_));
      const double r = lapy2(Lane1{g}, Lane1{1.0}).v;
      g = D(m) - p + (E(l_) / (g + __builtin_copysign(r, g)));
      sweep_ = {m - 1, m - l_, -1, g};
      return true;
    }
  }

  // Label 90: QR iteration; true when a sweep is set up.
  bool stepQr() {
    const double eps2 = kEps * kEps;
    for (;;) {
      int m = lend_;
      if (l_ != lend_) {
        for (int k = l_; k >= lend_ + 1; --k) {
          const double ae = __builtin_fabs(E(k - 1));
          const double tst = ae * ae;
          if (tst <= (eps2 * __builtin_fabs(D(k))) * __builtin_fabs(D(k - 1)) + kSafeMinimum) {
            m = k;
            break;
          }
        }
      }
      if (m > lend_) E(m - 1) = 0.0;
      double p = D(l_);
      if (m == l_) {
        D(l_) = p;
        --l_;
        if (l_ >= lend_) continue;
        where_ = Where::kEndOfBlock;
        return false;
      }
      if (m == l_ - 1) {
        double rt1, rt2;
        lae2(D(l_ - 1), E(l_ - 1), D(l_), rt1, rt2);
        D(l_ - 1) = rt1;
        D(l_) = rt2;
        E(l_ - 1) = 0.0;
        l_ -= 2;
        if (l_ >= lend_) continue;
        where_ = Where::kEndOfBlock;
        return false;
      }
      if (jtot_ == nmaxit_) {
        where_ = Where::kEndOfBlock;
        return false;
      }
      ++jtot_;
      double g = (D(l_ - 1) - p) / (2.0 * E(l_ - 1));
      const double r = lapy2(Lane1{g}, Lane1{1.0}).v;
      g = D(m) - p + (E(l_ - 1) / (g + __builtin_copysign(r, g)));
      sweep_ = {m, l_ - m, +1, g};
      return true;
    }
  }

  // Label 140: undo the block's scaling; then the next block, or the end
  // without convergence.
  void endBlock() {
    const double ssfmax = __builtin_sqrt(1.0 / kSafeMinimum) / 3.0;
    const double ssfmin = __builtin_sqrt(kSafeMinimum) / (kEps * kEps);
    if (iscale_ == 1) {
      scaleBlock(ssfmax, anorm_, lsv_, lendsv_);
    } else if (iscale_ == 2) {
      scaleBlock(ssfmin, anorm_, lsv_, lendsv_);
    }
    if (jtot_ < nmaxit_) {
      where_ = Where::kBlock;
      return;
    }
    for (int i = 1; i <= n_ - 1; ++i) {
      if (E(i) != 0.0) ++info_;
    }
    where_ = Where::kDone;
  }

  // The selection sort that ends DSTEQR when it computes vectors.
  void sortAscending() {
    for (int ii = 2; ii <= n_; ++ii) {
      const int i = ii - 1;
      int k = i;
      double p = D(i);
      for (int j = ii; j <= n_; ++j) {
        if (D(j) < p) {
          k = j;
          p = D(j);
        }
      }
      if (k != i) {
        D(k) = D(i);
        D(i) = p;
      }
    }
  }

  int n_ = 0;
  int nmaxit_ = 0;
  double* d_ = nullptr;
  double* e_ = nullptr;
  std::int64_t stride_ = 1;
  Where where_ = Where::kBlock;
  int l1_ = 1, l_ = 0, lsv_ = 0, lend_ = 0, lendsv_ = 0;
  int iscale_ = 0;
  int jtot_ = 0;
  int info_ = 0;
  double anorm_ = 0.0;
  Sweep sweep_{};
};

// --- The sweeps of all lanes, in lockstep ----------------------------------
// d and e hold (n + 1) * W reals each for W > 1 (the last W are a slot per
// lane that lanes without a sweep write to); lanes run their own control
// between steps.
template <class V>
void iterateTridiagonal(int n, double* d, double* e, std::int32_t* info) {
  constexpr int W = V::kWidth;
  TridiagonalLane lanes[W];
  alignas(64) double g[W], p[W], c[W], s[W], dUpd[W];
  alignas(64) std::int32_t offE[W], offEst[W], offDo[W], offDu[W], step[W], left[W];
  bool active[W];
  auto park = [&](int k) {
    active[k] = false;
    offE[k] = offEst[k] = offDo[k] = offDu[k] = n * W + k;
    step[k] = 0;
    left[k] = 0;
    g[k] = s[k] = c[k] = dUpd[k] = 1.0;
    p[k] = 0.0;
  };
  auto begin = [&](int k) {
    if (!lanes[k].run()) {
      info[k] = lanes[k].info();
      park(k);
      return;
    }
    const TridiagonalLane::Sweep& sw = lanes[k].sweep();
    active[k] = true;
    const int i = sw.first;  // from 1
    offE[k] = (i - 1) * W + k;
    if (sw.direction < 0) {
      offDo[k] = (i - 1) * W + k;
      offDu[k] = i * W + k;
    } else {
      offDo[k] = i * W + k;
      offDu[k] = (i - 1) * W + k;
    }
    offEst[k] = n * W + k;
    step[k] = sw.direction * W;
    left[k] = sw.count;
    g[k] = sw.g;
    p[k] = 0.0;
    c[k] = 1.0;
    s[k] = 1.0;
    dUpd[k] = d[offDu[k]];
  };
  for (int k = 0; k < W; ++k) {
    lanes[k] = TridiagonalLane(n, d + k, e + k, W);
    begin(k);
  }
  const V two = V::splat(2.0), unit = V::splat(1.0), zero = V::splat(0.0);
  for (;;) {
    int steps = 0;
    for (int k = 0; k < W; ++k) {
      if (active[k] && (steps == 0 || left[k] < steps)) steps = left[k];
    }
    if (steps == 0) return;
    const auto on = V::maskOf(active);
    const bool full = allLanes(on);
    V vg = V::load(g), vp = V::load(p), vc = V::load(c), vs = V::load(s);
    V vdu = V::load(dUpd);
    for (int t = 0; t < steps; ++t) {
      V ei = V::gather(e, offE);
      V dOther = V::gather(d, offDo);
      if (!full) {
        ei = select(on, ei, unit);
        dOther = select(on, dOther, unit);
        vg = select(on, vg, unit);
        vc = select(on, vc, unit);
        vs = select(on, vs, unit);
        vp = select(on, vp, zero);
        vdu = select(on, vdu, unit);
      }
      const V f = vs * ei;
      const V b = vc * ei;
      V r;
      lartg(vg, f, vc, vs, r, on);
      r.scatter(e, offEst);
      const V gg = vdu - vp;
      const V rr = (dOther - gg) * vs + (two * vc) * b;
      vp = vs * rr;
      (gg + vp).scatter(d, offDu);
      vg = vc * rr - b;
      vdu = dOther;
      for (int k = 0; k < W; ++k) {
        offEst[k] = offE[k];
        offE[k] += step[k];
        offDo[k] += step[k];
        offDu[k] += step[k];
      }
    }
    vg.store(g);
    vp.store(p);
    vc.store(c);
    vs.store(s);
    vdu.store(dUpd);
    for (int k = 0; k < W; ++k) {
      if (!active[k]) continue;
      left[k] -= steps;
      if (left[k] > 0) continue;
      lanes[k].endSweep(g[k], p[k]);
      begin(k);
    }
  }
}

// --- DSYEV('V', 'U') without the vectors, for W = V::kWidth lanes ----------
// a: the lanes' matrices interleaved (element (i, j) of lane k at
// (start(j - 1) + i - 1) * W + k), overwritten; d, e: (n + 1) * W reals
// (n * W for W = 1, where e needs n - 1); tau: n * W reals. n >= 1. Gives
// each lane's eigenvalues in d (interleaved) and its info.
template <class V, class Columns>
void symmetricEigenvalues(int n, Columns columns, double* a, double* d, double* e, double* tau,
                          std::int32_t* info) {
  constexpr int W = V::kWidth;
  for (int k = 0; k < W; ++k) info[k] = 0;
  auto at = [&](int i, int j) { return a + (columns.start(j - 1) + i - 1) * W; };
  if (n == 1) {
    V::load(at(1, 1)).store(d);
    return;
  }
  const double smlnum = kSafeMinimum / kPrecision;
  const double bignum = 1.0 / smlnum;
  const double rmin = __builtin_sqrt(smlnum);
  const double rmax = __builtin_sqrt(bignum);
  // DLANSY('M', 'U').
  V anrm = V::splat(0.0);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= j; ++i) {
      const V sum = absOf(V::load(at(i, j)));
      anrm = select(either(less(anrm, sum), isNan(sum)), sum, anrm);
    }
  }
  double sigma[W];
  bool scaled[W];
  bool anyScaled = false;
  for (int k = 0; k < W; ++k) {
    const double norm = anrm.lane(k);
    scaled[k] = true;
    if (norm > 0.0 && norm < rmin) {
      sigma[k] = rmin / norm;
    } else if (norm > rmax) {
      sigma[k] = rmax / norm;
    } else {
      scaled[k] = false;
    }
    if (!scaled[k]) continue;
    anyScaled = true;
    lascl(1.0, sigma[k], [&](double mul) {
      for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= j; ++i) at(i, j)[k] = at(i, j)[k] * mul;
      }
    });
  }
  tridiagonalize<V>(n, columns, a, d, e, tau, W);
  iterateTridiagonal<V>(n, d, e, info);
  if (!anyScaled) return;
  for (int k = 0; k < W; ++k) {
    if (!scaled[k]) continue;
    const int imax = info[k] == 0 ? n : info[k] - 1;
    scal<Lane1>(imax, Lane1{1.0} / Lane1{sigma[k]}, d + k, W, true);
  }
}

}  // namespace
}  // namespace kavenor
