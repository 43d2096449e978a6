// SSE2 path of the final mix: four pixels at a time, each channel in its own vector, with the
// same single-precision operations in the same order as the plain per-pixel code, so the frames
// come out bit-identical (the tests compare the two over every alpha pair).
#include "render/mix_fast.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

struct CPixels4 {
    __m128 a, r, g, b;
};

// One "Mix with original" step on four pixels, channels as floats of whole values.
template <int Mode>
__attribute__((always_inline)) inline CPixels4 MixKernel(const CPixels4& o, const CPixels4& i, float fullScale) {
    const __m128 M = _mm_set1_ps(fullScale);
    CPixels4 r = o;
    if constexpr (Mode == 2) {
        const __m128 a = _mm_div_ps(o.a, M);
        const __m128 rest = _mm_sub_ps(_mm_set1_ps(1.0f), a);
        auto mix = [&](__m128 out, __m128 in) { return _mm_add_ps(_mm_mul_ps(a, out), _mm_mul_ps(rest, in)); };
        r.r = mix(o.r, i.r);
        r.g = mix(o.g, i.g);
        r.b = mix(o.b, i.b);
        r.a = _mm_max_ps(o.a, i.a);
    } else if constexpr (Mode == 3) {
        const __m128 a = _mm_div_ps(o.a, M);
        const __m128 inScale = _mm_div_ps(i.a, M);
        const __m128 opaque = _mm_cmpge_ps(i.a, M);
        auto add = [&](__m128 out, __m128 in) {
            const __m128 t = _mm_or_ps(_mm_and_ps(opaque, in), _mm_andnot_ps(opaque, _mm_mul_ps(in, inScale)));
            return _mm_min_ps(M, _mm_add_ps(_mm_mul_ps(out, a), t));
        };
        r.r = add(o.r, i.r);
        r.g = add(o.g, i.g);
        r.b = add(o.b, i.b);
        r.a = _mm_min_ps(M, _mm_add_ps(o.a, i.a));
    }
    // Every value is already within 0..M here (the plain code's store limits only guard NaN,
    // which whole-valued channels cannot produce), so the stores truncate directly.
    return r;
}

// Four 8-bit pixels (alpha, red, green, blue bytes) as channel vectors.
__attribute__((always_inline)) inline CPixels4 Unpack8(__m128i v) {
    const __m128i byte = _mm_set1_epi32(0xFF);
    return {_mm_cvtepi32_ps(_mm_and_si128(v, byte)), _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 8), byte)),
            _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 16), byte)), _mm_cvtepi32_ps(_mm_srli_epi32(v, 24))};
}

__attribute__((always_inline)) inline __m128i Pack8(const CPixels4& c) {
    return _mm_or_si128(
        _mm_or_si128(_mm_cvttps_epi32(c.a), _mm_slli_epi32(_mm_cvttps_epi32(c.r), 8)),
        _mm_or_si128(_mm_slli_epi32(_mm_cvttps_epi32(c.g), 16), _mm_slli_epi32(_mm_cvttps_epi32(c.b), 24)));
}

// Four 16-bit pixels: two loads, transposed into alpha, red, green and blue words.
__attribute__((always_inline)) inline CPixels4 Unpack16(__m128i v0, __m128i v1) {
    const __m128i t0 = _mm_unpacklo_epi16(v0, v1);  // a0 a2 r0 r2 g0 g2 b0 b2
    const __m128i t1 = _mm_unpackhi_epi16(v0, v1);  // a1 a3 r1 r3 g1 g3 b1 b3
    const __m128i ar = _mm_unpacklo_epi16(t0, t1);  // a0 a1 a2 a3 r0 r1 r2 r3
    const __m128i gb = _mm_unpackhi_epi16(t0, t1);  // g0 g1 g2 g3 b0 b1 b2 b3
    const __m128i zero = _mm_setzero_si128();
    return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(ar, zero)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(ar, zero)),
            _mm_cvtepi32_ps(_mm_unpacklo_epi16(gb, zero)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(gb, zero))};
}

// Words up to 32768 do not fit a signed pack: bias them into its range and back.
__m128i PackWords(__m128 lo, __m128 hi) {
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(_mm_cvttps_epi32(lo), bias), _mm_sub_epi32(_mm_cvttps_epi32(hi), bias));
    return _mm_xor_si128(packed, _mm_set1_epi16(static_cast<short>(0x8000)));
}

__attribute__((always_inline)) inline void Pack16(const CPixels4& c, __m128i& v0, __m128i& v1) {
    const __m128i ar = PackWords(c.a, c.r);
    const __m128i gb = PackWords(c.g, c.b);
    const __m128i t0 = _mm_unpacklo_epi16(ar, gb);  // a0 g0 a1 g1 a2 g2 a3 g3
    const __m128i t1 = _mm_unpackhi_epi16(ar, gb);  // r0 b0 r1 b1 r2 b2 r3 b3
    v0 = _mm_unpacklo_epi16(t0, t1);
    v1 = _mm_unpackhi_epi16(t0, t1);
}

// A pixel nothing was drawn into (alpha 0) takes the input as it is.
__attribute__((always_inline)) inline __m128i TakeInputWhereEmpty(__m128i mixed, __m128i in, __m128i empty) {
    return _mm_or_si128(_mm_and_si128(empty, in), _mm_andnot_si128(empty, mixed));
}

template <int Mode>
int32_t MixRow8(uint8_t* out, const uint8_t* in, int32_t count) {
    const __m128i alphaBytes = _mm_set1_epi32(0xFF);
    const __m128i zero = _mm_setzero_si128();
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128i* o = reinterpret_cast<__m128i*>(out + 4 * x);
        const __m128i drawn = _mm_loadu_si128(o);
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        const __m128i empty = _mm_cmpeq_epi32(_mm_and_si128(drawn, alphaBytes), zero);
        if (_mm_movemask_epi8(empty) == 0xFFFF) {
            _mm_storeu_si128(o, i);  // most of a frame of light is empty
            continue;
        }
        const __m128i mixed = Pack8(MixKernel<Mode>(Unpack8(drawn), Unpack8(i), 255.0f));
        _mm_storeu_si128(o, TakeInputWhereEmpty(mixed, i, empty));
    }
    return x;
}

template <int Mode>
int32_t MixRow16(uint16_t* out, const uint16_t* in, int32_t count) {
    const __m128i alphaWords = _mm_set1_epi64x(0xFFFF);
    const __m128i zero = _mm_setzero_si128();
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128i* o = reinterpret_cast<__m128i*>(out + 4 * x);
        const __m128i* i = reinterpret_cast<const __m128i*>(in + 4 * x);
        // Alpha 0 of each pixel as a mask over its 64 bits.
        auto emptyOf = [&](__m128i pixels) {
            const __m128i a = _mm_cmpeq_epi32(_mm_and_si128(pixels, alphaWords), zero);
            return _mm_and_si128(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 2, 0, 0)));
        };
        const __m128i drawn0 = _mm_loadu_si128(o);
        const __m128i drawn1 = _mm_loadu_si128(o + 1);
        const __m128i empty0 = emptyOf(drawn0);
        const __m128i empty1 = emptyOf(drawn1);
        const __m128i i0 = _mm_loadu_si128(i);
        const __m128i i1 = _mm_loadu_si128(i + 1);
        if (_mm_movemask_epi8(_mm_and_si128(empty0, empty1)) == 0xFFFF) {
            _mm_storeu_si128(o, i0);
            _mm_storeu_si128(o + 1, i1);
            continue;
        }
        __m128i mixed0, mixed1;
        Pack16(MixKernel<Mode>(Unpack16(drawn0, drawn1), Unpack16(i0, i1), 32768.0f), mixed0, mixed1);
        _mm_storeu_si128(o, TakeInputWhereEmpty(mixed0, i0, empty0));
        _mm_storeu_si128(o + 1, TakeInputWhereEmpty(mixed1, i1, empty1));
    }
    return x;
}

// Eight 8-bit pixels at a time where the processor has AVX2, in the compiler's vector types: the
// same operations lane by lane, so the same results as the four-pixel path and the plain code.
typedef float CFloat8 __attribute__((vector_size(32)));
typedef int32_t CInt8 __attribute__((vector_size(32)));

#define FX_WIDE __attribute__((target("avx2")))

FX_WIDE inline CFloat8 Channel8(CInt8 v, int shift) { return __builtin_convertvector((v >> shift) & 0xFF, CFloat8); }

FX_WIDE inline CFloat8 Smaller(CFloat8 v, CFloat8 limit) { return v < limit ? v : limit; }

template <int Mode>
FX_WIDE int32_t MixRow8Wide(uint8_t* out, const uint8_t* in, int32_t count) {
    const CFloat8 M = CFloat8{} + 255.0f;
    const CFloat8 one = CFloat8{} + 1.0f;
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        CInt8 drawn, input;
        std::memcpy(&drawn, out + 4 * x, sizeof drawn);
        std::memcpy(&input, in + 4 * x, sizeof input);
        const CInt8 drawnAlpha = drawn & 0xFF;
        const CInt8 empty = drawnAlpha == 0;
        bool allEmpty = true;
        for (int lane = 0; lane < 8; ++lane) allEmpty = allEmpty && empty[lane] != 0;
        if (allEmpty) {
            std::memcpy(out + 4 * x, &input, sizeof input);
            continue;
        }
        const CFloat8 oa = Channel8(drawn, 0), orr = Channel8(drawn, 8), og = Channel8(drawn, 16), ob = Channel8(drawn, 24);
        const CFloat8 ia = Channel8(input, 0), ir = Channel8(input, 8), ig = Channel8(input, 16), ib = Channel8(input, 24);
        CFloat8 ra = oa, rr = orr, rg = og, rb = ob;
        if constexpr (Mode == 2) {
            const CFloat8 a = oa / M;
            const CFloat8 rest = one - a;
            rr = a * orr + rest * ir;
            rg = a * og + rest * ig;
            rb = a * ob + rest * ib;
            ra = oa < ia ? ia : oa;
        } else if constexpr (Mode == 3) {
            const CFloat8 a = oa / M;
            const CFloat8 inScale = ia / M;
            const CInt8 opaque = ia >= M;
            rr = Smaller(orr * a + (opaque ? ir : ir * inScale), M);
            rg = Smaller(og * a + (opaque ? ig : ig * inScale), M);
            rb = Smaller(ob * a + (opaque ? ib : ib * inScale), M);
            ra = Smaller(oa + ia, M);
        }
        const CInt8 mixed = __builtin_convertvector(ra, CInt8) | (__builtin_convertvector(rr, CInt8) << 8) |
                            (__builtin_convertvector(rg, CInt8) << 16) | (__builtin_convertvector(rb, CInt8) << 24);
        const CInt8 result = (empty & input) | (~empty & mixed);
        std::memcpy(out + 4 * x, &result, sizeof result);
    }
    return x;
}

bool HaveAvx2() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
}

template <int Mode>
int32_t MixRow8Any(uint8_t* out, const uint8_t* in, int32_t count) {
    const int32_t wide = HaveAvx2() ? MixRow8Wide<Mode>(out, in, count) : 0;
    return wide + MixRow8<Mode>(out + 4 * wide, in + 4 * wide, count - wide);
}

}  // namespace

int32_t MixRowFast(uint8_t* out, const uint8_t* in, int32_t count, uint8_t mode) {
    return mode == 2 ? MixRow8Any<2>(out, in, count) : mode == 3 ? MixRow8Any<3>(out, in, count) : MixRow8Any<0>(out, in, count);
}

int32_t MixRowFast(uint16_t* out, const uint16_t* in, int32_t count, uint8_t mode) {
    return mode == 2 ? MixRow16<2>(out, in, count) : mode == 3 ? MixRow16<3>(out, in, count) : MixRow16<0>(out, in, count);
}

#else

int32_t MixRowFast(uint8_t*, const uint8_t*, int32_t, uint8_t) { return 0; }
int32_t MixRowFast(uint16_t*, const uint16_t*, int32_t, uint8_t) { return 0; }

#endif
