// ColorToHls and HlsToColor lane by lane. Every value they compute is a whole number below 2^24,
// so float lanes hold them exactly; each integer division is a float division truncated, which
// for such numerators (never negative) gives the integer quotient. A hue beyond that range is
// reduced pixel by pixel. The tests hold both to the integer code over every input they can see.
// Included by the files that set the lane width (lanes.h) only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/thread_block.h"
#include "render/kernels/hls.h"
#include "render/kernels/lanes.h"

namespace {

// a / b truncated, for whole a >= 0 below 2^24 and whole b > 0.
FX_LANE_INLINE CLaneF Quotient(CLaneF a, CLaneF b) { return ToFloat(Trunc(a / b)); }
// The same for a whole constant b >= 2, by the reciprocal: a * (1 / b) is off the true quotient by
// less than 1 for such a, so the truncated product is the quotient or one either side of it, and
// the remainder, exact in float, tells which.
FX_LANE_INLINE CLaneF Quotient(CLaneF a, float b) {
    const CLaneF divisor = Splat(b);
    CLaneF q = ToFloat(Trunc(a * Splat(1.0f / b)));
    const CLaneF rest = a - q * divisor;
    q = rest < Splat(0.0f) ? q - Splat(1.0f) : q;
    return rest >= divisor ? q + Splat(1.0f) : q;
}
// The same for whole a >= 0 below 2^22, in one product: (a + 0.5) / b lies at least 0.5 / b from
// every whole number, and the two roundings of (a + 0.5) * (1 / b) move it by less than
// (a + 0.5) / b * 2^-23, which for such a is less than 0.5 / b: truncated, it is the quotient.
FX_LANE_INLINE CLaneF SmallQuotient(CLaneF a, float b) {
    return ToFloat(Trunc((a + Splat(0.5f)) * Splat(1.0f / b)));
}

// HueToValue with hue in (-480, 480): the rising and the falling stretch share one quotient.
FX_LANE_INLINE CLaneF HueToValueLanes(CLaneF lo, CLaneF hi, CLaneF hue) {
    hue = hue < Splat(0.0f) ? hue + (hue > Splat(-240.0f) ? Splat(240.0f) : Splat(480.0f))
                            : (hue > Splat(240.0f) ? hue - Splat(240.0f) : hue);
    const CLaneI rising = hue < Splat(40.0f);
    const CLaneF slope =
        lo + SmallQuotient((hi - lo) * Select(rising, hue, Splat(160.0f) - hue) + Splat(20.0f), 40.0f);
    return rising ? slope : hue < Splat(120.0f) ? hi : hue < Splat(160.0f) ? slope : lo;
}

void HlsToColorLanes(CLaneI h, CLaneI l, CLaneI s, CLaneI& r, CLaneI& g, CLaneI& b) {
    l = Min(Max(l, SplatI(0)), SplatI(240));
    s = Min(Max(s, SplatI(0)), SplatI(240));
    constexpr int32_t kExact = 1 << 24;
    if (Any((h >= SplatI(kExact)) | (h <= SplatI(-kExact)))) {
        for (int k = 0; k < kLanes; ++k) h[k] %= 240;
    } else {
        // The remainder of the truncating division, as C's %: of the magnitude, with h's sign.
        const CLaneF magnitude = Abs(ToFloat(h));
        const CLaneF reduced = magnitude - Splat(240.0f) * Quotient(magnitude, 240.0f);
        h = Trunc(Select(h < SplatI(0), -reduced, reduced));
    }
    const CLaneF fh = ToFloat(h), fl = ToFloat(l), fs = ToFloat(s);
    const CLaneI low = fl <= Splat(120.0f);
    const CLaneF part = SmallQuotient(Select(low, fl * (Splat(240.0f) + fs), fl * fs) + Splat(120.0f), 240.0f);
    const CLaneF m2 = Select(low, part, fl + fs - part);
    const CLaneF m1 = Splat(2.0f) * fl - m2;
    auto channel = [&](CLaneF hue) {
        return SmallQuotient(HueToValueLanes(m1, m2, hue) * Splat(255.0f) + Splat(120.0f), 240.0f);
    };
    const CLaneI gray = s == SplatI(0);
    const CLaneF grayValue = SmallQuotient(fl * Splat(255.0f), 240.0f);
    r = Trunc(Select(gray, grayValue, channel(fh + Splat(80.0f))));
    g = Trunc(Select(gray, grayValue, channel(fh)));
    b = Trunc(Select(gray, grayValue, channel(fh - Splat(80.0f))));
}

// The colours of triples converted before, by a hash of the triple, for CLaneHlsCache. A colour
// is a function of its triple alone, so the table serves every primitive of every frame; each
// thread has its own, as the threads draw apart. An entry's key is the hue (of a triple whose hue
// fits 16 bits) above the lightness and saturation as HlsToColor limits them, so that triples it
// takes as one are kept as one. Zero-filled, every entry holds the triple (0, 0, 0) and its
// colour, black. Hue-shifted spectral glows meet thousands of triples a frame; 16384 entries
// (128 KiB a thread) keep most of them.
struct CHlsTable {
    static constexpr int32_t kSize = 16384;
    int32_t key[kSize];  // hue << 16 | lightness << 8 | saturation
    int32_t rgb[kSize];  // red | green << 8 | blue << 16

    // The place of a key, or of a group of lanes' keys.
    template <typename I>
    static I Index(I key) {
        return (key ^ (key >> 13) ^ (key >> 22)) & (kSize - 1);
    }
    // Hues a key holds.
    static constexpr int32_t kHueMin = -32768, kHueMax = 32767;
    static bool Keeps(int32_t hue) { return hue >= kHueMin && hue <= kHueMax; }
};
// The thread's table is a ThreadBlock, which the module frees at its unload also for a thread of
// the host that outlives it.
CHlsTable& ThreadHlsTable() { return ThreadBlock<CHlsTable>(); }

// The key of a triple, and whether the table can hold it, lane by lane.
FX_LANE_INLINE CLaneI HlsKeys(CLaneI h, CLaneI l, CLaneI s, CLaneI& keeps) {
    l = Min(Max(l, SplatI(0)), SplatI(240));
    s = Min(Max(s, SplatI(0)), SplatI(240));
    keeps = (h >= SplatI(CHlsTable::kHueMin)) & (h <= SplatI(CHlsTable::kHueMax));
    return (h << 16) | (l << 8) | s;
}

// HlsToColorLanes that converts a group whose lanes all hold one triple once, and keeps the colour
// of the last such triple: neighbouring pixels of a hue-shifted primitive mostly share it. Other
// triples take their colours from the thread's table, and are converted (and their colours kept)
// when they are not there.
class CLaneHlsCache {
public:
    CLaneHlsCache() : table_(ThreadHlsTable()) {}

    FX_LANE_INLINE void Convert(CLaneI h, CLaneI l, CLaneI s, CLaneI& r, CLaneI& g, CLaneI& b) {
        if (All((h == SplatI(h[0])) & (l == SplatI(l[0])) & (s == SplatI(s[0])))) {
            if (!valid_ || h[0] != h_ || l[0] != l_ || s[0] != s_) {
                ConvertOne(h[0], l[0], s[0]);
                h_ = h[0];
                l_ = l[0];
                s_ = s[0];
                valid_ = true;
            }
            r = SplatI(r_);
            g = SplatI(g_);
            b = SplatI(b_);
            return;
        }
        CLaneI keeps;
        const CLaneI key = HlsKeys(h, l, s, keeps);
        const CLaneI index = CHlsTable::Index(key);
        const CLaneI kept = keeps & (Gather(table_.key, index) == key);
        if (All(kept)) {
            const CLaneI rgb = Gather(table_.rgb, index);
            r = rgb & 0xFF;
            g = (rgb >> 8) & 0xFF;
            b = rgb >> 16;
            return;
        }
        HlsToColorLanes(h, l, s, r, g, b);
        const CLaneI rgb = r | (g << 8) | (b << 16);
        for (int k = 0; k < kLanes; ++k) {
            if (kept[k] != 0 || keeps[k] == 0) continue;
            table_.key[index[k]] = key[k];
            table_.rgb[index[k]] = rgb[k];
        }
    }

private:
    // The colour of one triple into r_, g_, b_, through the table.
    void ConvertOne(int32_t h, int32_t l, int32_t s) {
        const int32_t key = (h << 16) | (std::clamp(l, 0, 240) << 8) | std::clamp(s, 0, 240);
        const int32_t index = CHlsTable::Index(key);
        const bool keeps = CHlsTable::Keeps(h);
        if (keeps && table_.key[index] == key) {
            const int32_t rgb = table_.rgb[index];
            r_ = rgb & 0xFF;
            g_ = (rgb >> 8) & 0xFF;
            b_ = rgb >> 16;
            return;
        }
        HlsToColor(h, l, s, r_, g_, b_);
        if (!keeps) return;
        table_.key[index] = key;
        table_.rgb[index] = r_ | (g_ << 8) | (b_ << 16);
    }

    CHlsTable& table_;
    bool valid_ = false;
    int32_t h_ = 0, l_ = 0, s_ = 0, r_ = 0, g_ = 0, b_ = 0;
};

// HlsToColorLanes as the kernels convert a group: through the thread's table.
void HlsToColorKept(CLaneI h, CLaneI l, CLaneI s, CLaneI& r, CLaneI& g, CLaneI& b) {
    CLaneHlsCache cache;
    cache.Convert(h, l, s, r, g, b);
}

void ColorToHlsLanes(CLaneI red, CLaneI green, CLaneI blue, CLaneI& h, CLaneI& l, CLaneI& s) {
    const CLaneF r = ToFloat(red & 0xFF), g = ToFloat(green & 0xFF), b = ToFloat(blue & 0xFF);
    const CLaneF cMax = Max(r, Max(g, b)), cMin = Min(r, Min(g, b));
    const CLaneF fl = SmallQuotient((cMax + cMin) * Splat(240.0f) + Splat(255.0f), 510.0f);
    const CLaneI gray = cMax == cMin;
    // Gray lanes, whose results are not taken, divide by 1 instead of 0.
    const CLaneF one = Splat(1.0f);
    const CLaneF sum = cMax + cMin, span = Select(gray, one, cMax - cMin);
    const CLaneF low = Quotient(span * Splat(240.0f) + SmallQuotient(sum, 2.0f), Select(gray, one, sum));
    const CLaneF rest = Splat(510.0f) - sum;
    const CLaneF high = Quotient(span * Splat(240.0f) + SmallQuotient(rest, 2.0f), Select(gray, one, rest));
    const CLaneF half = SmallQuotient(span, 2.0f);
    const CLaneF dR = Quotient((cMax - r) * Splat(40.0f) + half, span);
    const CLaneF dG = Quotient((cMax - g) * Splat(40.0f) + half, span);
    const CLaneF dB = Quotient((cMax - b) * Splat(40.0f) + half, span);
    CLaneF fh = r == cMax ? dB - dG : g == cMax ? Splat(80.0f) + dR - dB : Splat(160.0f) + dG - dR;
    fh = fh < Splat(0.0f) ? fh + Splat(240.0f) : fh;
    fh = fh > Splat(240.0f) ? fh - Splat(240.0f) : fh;
    l = Trunc(fl);
    s = Select(gray, SplatI(0), Trunc(fl <= Splat(120.0f) ? low : high));
    h = Select(gray, SplatI(160), Trunc(fh));
}

}  // namespace
