// ColorToHls and HlsToColor lane by lane. Every value they compute is a whole number below 2^24,
// so float lanes hold them exactly; each integer division is a float division truncated, which
// for such numerators (never negative) gives the integer quotient. A hue beyond that range is
// reduced pixel by pixel. The tests hold both to the integer code over every input they can see.
// Included by the files that set the lane width (render/lanes.h) only.
#pragma once

#include <cstdint>

#include "render/lanes.h"
#include "render/pixel_writer.h"

namespace {

// a / b truncated, for whole a >= 0 below 2^24 and whole b > 0.
FX_LANE_INLINE CLaneF Quotient(CLaneF a, CLaneF b) { return ToFloat(Trunc(a / b)); }
FX_LANE_INLINE CLaneF Quotient(CLaneF a, float b) { return Quotient(a, Splat(b)); }

// HueToValue with hue in (-480, 480).
FX_LANE_INLINE CLaneF HueToValueLanes(CLaneF lo, CLaneF hi, CLaneF hue) {
    hue = hue < Splat(0.0f) ? hue + (hue > Splat(-240.0f) ? Splat(240.0f) : Splat(480.0f))
                            : (hue > Splat(240.0f) ? hue - Splat(240.0f) : hue);
    const CLaneF span = hi - lo;
    const CLaneF rising = lo + Quotient(span * hue + Splat(20.0f), 40.0f);
    const CLaneF falling = lo + Quotient(span * (Splat(160.0f) - hue) + Splat(20.0f), 40.0f);
    return hue < Splat(40.0f) ? rising : hue < Splat(120.0f) ? hi : hue < Splat(160.0f) ? falling : lo;
}

void HlsToColorLanes(CLaneI h, CLaneI l, CLaneI s, CLaneI& r, CLaneI& g, CLaneI& b) {
    l = Min(Max(l, SplatI(0)), SplatI(240));
    s = Min(Max(s, SplatI(0)), SplatI(240));
    constexpr int32_t kExact = 1 << 24;
    if (Any((h >= SplatI(kExact)) | (h <= SplatI(-kExact)))) {
        for (int k = 0; k < kLanes; ++k) h[k] %= 240;
    } else {
        h -= SplatI(240) * Trunc(ToFloat(h) / Splat(240.0f));
    }
    const CLaneF fh = ToFloat(h), fl = ToFloat(l), fs = ToFloat(s);
    const CLaneF m2 = fl <= Splat(120.0f) ? Quotient(fl * (Splat(240.0f) + fs) + Splat(120.0f), 240.0f)
                                          : fl + fs - Quotient(fl * fs + Splat(120.0f), 240.0f);
    const CLaneF m1 = Splat(2.0f) * fl - m2;
    auto channel = [&](CLaneF hue) {
        return Quotient(HueToValueLanes(m1, m2, hue) * Splat(255.0f) + Splat(120.0f), 240.0f);
    };
    const CLaneI gray = s == SplatI(0);
    const CLaneF grayValue = Quotient(fl * Splat(255.0f), 240.0f);
    r = Trunc(Select(gray, grayValue, channel(fh + Splat(80.0f))));
    g = Trunc(Select(gray, grayValue, channel(fh)));
    b = Trunc(Select(gray, grayValue, channel(fh - Splat(80.0f))));
}

void ColorToHlsLanes(CLaneI red, CLaneI green, CLaneI blue, CLaneI& h, CLaneI& l, CLaneI& s) {
    const CLaneF r = ToFloat(red & 0xFF), g = ToFloat(green & 0xFF), b = ToFloat(blue & 0xFF);
    const CLaneF cMax = Max(r, Max(g, b)), cMin = Min(r, Min(g, b));
    const CLaneF fl = Quotient((cMax + cMin) * Splat(240.0f) + Splat(255.0f), 510.0f);
    const CLaneI gray = cMax == cMin;
    // Gray lanes, whose results are not taken, divide by 1 instead of 0.
    const CLaneF one = Splat(1.0f);
    const CLaneF sum = cMax + cMin, span = Select(gray, one, cMax - cMin);
    const CLaneF low = Quotient(span * Splat(240.0f) + Quotient(sum, 2.0f), Select(gray, one, sum));
    const CLaneF rest = Splat(510.0f) - sum;
    const CLaneF high = Quotient(span * Splat(240.0f) + Quotient(rest, 2.0f), Select(gray, one, rest));
    const CLaneF half = Quotient(span, 2.0f);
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
