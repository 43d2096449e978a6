// Lanes of floats and 32-bit integers, FX_LANES of them (1: the scalar build, 4: SSE2, 8: AVX2),
// for the kernels that work on several pixels a step. Each lane operation is the IEEE operation
// the one-pixel code does, so every lane gets the same bits: min and max pick operands as std::min
// and std::max do, the truncation gives INT_MIN for NaN and out-of-range values as TruncToInt
// does, sqrt is the correctly rounded one. Included once per kernel file, after the file has set
// its width and target; everything here is the file's own. A width without a block of its own
// below works lane by lane, so a new width needs blocks here only for what its instructions do
// faster; what else it takes is listed in raster_lanes.h.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "framework/numeric.h"

#if !defined(FX_LANES) || FX_LANES < 1 || (FX_LANES & (FX_LANES - 1)) != 0
#error "FX_LANES must be a power of two"
#endif

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define FX_LANES_X86 1
#else
#define FX_LANES_X86 0
#endif

#define FX_LANE_INLINE __attribute__((always_inline)) inline

namespace {

constexpr int kLanes = FX_LANES;
typedef float CLaneF __attribute__((vector_size(kLanes * 4)));
typedef int32_t CLaneI __attribute__((vector_size(kLanes * 4)));

FX_LANE_INLINE CLaneF Splat(float v) { return CLaneF{} + v; }
FX_LANE_INLINE CLaneI SplatI(int32_t v) { return CLaneI{} + v; }
FX_LANE_INLINE CLaneF Load(const float* p) {
    CLaneF v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
FX_LANE_INLINE CLaneI Load(const int32_t* p) {
    CLaneI v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
FX_LANE_INLINE void Store(float* p, CLaneF v) { std::memcpy(p, &v, sizeof v); }
FX_LANE_INLINE void Store(int32_t* p, CLaneI v) { std::memcpy(p, &v, sizeof v); }

FX_LANE_INLINE CLaneF Min(CLaneF a, CLaneF b) { return b < a ? b : a; }
FX_LANE_INLINE CLaneF Max(CLaneF a, CLaneF b) { return a < b ? b : a; }
FX_LANE_INLINE CLaneI Min(CLaneI a, CLaneI b) { return b < a ? b : a; }
FX_LANE_INLINE CLaneI Max(CLaneI a, CLaneI b) { return a < b ? b : a; }
FX_LANE_INLINE CLaneF Select(CLaneI mask, CLaneF a, CLaneF b) { return mask ? a : b; }
FX_LANE_INLINE CLaneI Select(CLaneI mask, CLaneI a, CLaneI b) { return mask ? a : b; }
// std::fabs: the sign bit cleared, NaN kept.
FX_LANE_INLINE CLaneF Abs(CLaneF v) {
    CLaneI bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= 0x7FFFFFFF;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
FX_LANE_INLINE CLaneF ToFloat(CLaneI v) { return __builtin_convertvector(v, CLaneF); }

// The operations each target does in instructions of its own.
#if FX_LANES_X86 && FX_LANES == 8
FX_LANE_INLINE CLaneF Sqrt(CLaneF v) { return reinterpret_cast<CLaneF>(_mm256_sqrt_ps(reinterpret_cast<__m256>(v))); }
FX_LANE_INLINE CLaneI Trunc(CLaneF v) {
    return reinterpret_cast<CLaneI>(_mm256_cvttps_epi32(reinterpret_cast<__m256>(v)));
}
FX_LANE_INLINE int LaneBits(CLaneI mask) { return _mm256_movemask_ps(reinterpret_cast<__m256>(mask)); }
#elif FX_LANES_X86 && FX_LANES == 4
FX_LANE_INLINE CLaneF Sqrt(CLaneF v) { return reinterpret_cast<CLaneF>(_mm_sqrt_ps(reinterpret_cast<__m128>(v))); }
FX_LANE_INLINE CLaneI Trunc(CLaneF v) {
    return reinterpret_cast<CLaneI>(_mm_cvttps_epi32(reinterpret_cast<__m128>(v)));
}
FX_LANE_INLINE int LaneBits(CLaneI mask) { return _mm_movemask_ps(reinterpret_cast<__m128>(mask)); }
#else
FX_LANE_INLINE CLaneF Sqrt(CLaneF v) {
    for (int k = 0; k < kLanes; ++k) v[k] = std::sqrt(v[k]);
    return v;
}
FX_LANE_INLINE CLaneI Trunc(CLaneF v) {
    CLaneI t;
#if FX_LANES_X86
    for (int k = 0; k < kLanes; ++k) t[k] = _mm_cvttss_si32(_mm_set_ss(v[k]));
#else
    for (int k = 0; k < kLanes; ++k) t[k] = TruncToInt(v[k]);
#endif
    return t;
}
FX_LANE_INLINE int LaneBits(CLaneI mask) {
    int bits = 0;
    for (int k = 0; k < kLanes; ++k) bits |= (mask[k] < 0 ? 1 : 0) << k;
    return bits;
}
#endif

FX_LANE_INLINE bool Any(CLaneI mask) { return LaneBits(mask) != 0; }
FX_LANE_INLINE bool All(CLaneI mask) { return LaneBits(mask) == (1 << kLanes) - 1; }

// base[index] lane by lane.
#if FX_LANES_X86 && FX_LANES == 8
FX_LANE_INLINE CLaneI Gather(const int32_t* base, CLaneI index) {
    return reinterpret_cast<CLaneI>(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), reinterpret_cast<__m256i>(index), 4));
}
#else
FX_LANE_INLINE CLaneI Gather(const int32_t* base, CLaneI index) {
    CLaneI v;
    for (int k = 0; k < kLanes; ++k) v[k] = base[index[k]];
    return v;
}
#endif

// ClampUnit lane by lane: 0 .. 1, NaN to 0.
FX_LANE_INLINE CLaneF ClampUnit(CLaneF v) {
    const CLaneF one = Splat(1.0f);
    return v > Splat(0.0f) ? (v > one ? one : v) : Splat(0.0f);
}

// std::clamp lane by lane.
FX_LANE_INLINE CLaneF Clamp(CLaneF v, float lo, float hi) {
    return v < Splat(lo) ? Splat(lo) : (Splat(hi) < v ? Splat(hi) : v);
}

// Lane offsets 0, 1, ...
FX_LANE_INLINE CLaneI LaneIndex() {
    CLaneI v;
    for (int k = 0; k < kLanes; ++k) v[k] = k;
    return v;
}

// The lanes of a group starting at column `first` that lie before column `end`.
FX_LANE_INLINE CLaneI LanesBefore(size_t first, size_t end) {
    const size_t left = end - first;
    return LaneIndex() < SplatI(left < static_cast<size_t>(kLanes) ? static_cast<int32_t>(left) : kLanes);
}

// Two groups taken as one sequence of 2 kLanes values a0 b0 a1 b1 ... (pairs of 16-bit channels,
// two to a lane): its even values and its odd ones, and back.
constexpr int EvenOf(int k) { return 2 * k; }
constexpr int ZipOf(int k) { return k % 2 == 0 ? k / 2 : kLanes + k / 2; }
constexpr int PairOf(int k) { return k / 2; }
template <int... K>
FX_LANE_INLINE void Unzip(CLaneI lo, CLaneI hi, CLaneI& even, CLaneI& odd, std::integer_sequence<int, K...>) {
    even = __builtin_shufflevector(lo, hi, EvenOf(K)...);
    odd = __builtin_shufflevector(lo, hi, (EvenOf(K) + 1)...);
}
template <int... K>
FX_LANE_INLINE void Zip(CLaneI even, CLaneI odd, CLaneI& lo, CLaneI& hi, std::integer_sequence<int, K...>) {
    lo = __builtin_shufflevector(even, odd, ZipOf(K)...);
    hi = __builtin_shufflevector(even, odd, ZipOf(K + kLanes)...);
}
// Each lane of `mask` twice, for the two values of its pair.
template <int... K>
FX_LANE_INLINE void Double(CLaneI mask, CLaneI& lo, CLaneI& hi, std::integer_sequence<int, K...>) {
    lo = __builtin_shufflevector(mask, mask, PairOf(K)...);
    hi = __builtin_shufflevector(mask, mask, PairOf(K + kLanes)...);
}
FX_LANE_INLINE void Unzip(CLaneI lo, CLaneI hi, CLaneI& even, CLaneI& odd) {
    Unzip(lo, hi, even, odd, std::make_integer_sequence<int, kLanes>{});
}
FX_LANE_INLINE void Zip(CLaneI even, CLaneI odd, CLaneI& lo, CLaneI& hi) {
    Zip(even, odd, lo, hi, std::make_integer_sequence<int, kLanes>{});
}
FX_LANE_INLINE void Double(CLaneI mask, CLaneI& lo, CLaneI& hi) {
    Double(mask, lo, hi, std::make_integer_sequence<int, kLanes>{});
}

}  // namespace
