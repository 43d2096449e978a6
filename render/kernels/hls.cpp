/*
 * Converts between integer red-green-blue on the scale 255 and hue-lightness-saturation on the
 * scale 240, adding half the divisor before each division so quotients round to nearest.
 * HlsToColor derives two levels, m1 and m2, from lightness and saturation, then reads each channel
 * from HueToValue at hues a third of the circle (80) apart.
 */
#include "render/kernels/hls.h"

#include <algorithm>

void ColorToHls(int32_t red, int32_t green, int32_t blue, int32_t& h, int32_t& l, int32_t& s) {
    // The components are 8-bit values, whatever a caller passes.
    const int32_t r = static_cast<uint8_t>(red);
    const int32_t g = static_cast<uint8_t>(green);
    const int32_t b = static_cast<uint8_t>(blue);
    const int32_t cMax = std::max(r, std::max(g, b));
    const int32_t cMin = std::min(r, std::min(g, b));
    // Lightness is the mean of the extremes rescaled; pure red gives (255 * 240 + 255) / 510 =
    // 120.
    l = ((cMax + cMin) * 240 + 255) / 510;
    if (cMax == cMin) {
        s = 0;
        // A gray has no hue; 160 stands in for it.
        h = 160;
        return;
    }
    const int32_t sum = cMax + cMin;
    const int32_t span = cMax - cMin;
    if (l <= 120)
        s = (span * 240 + sum / 2) / sum;
    else
        s = (span * 240 + (510 - sum) / 2) / (510 - sum);
    // Each distance from the maximum, scaled to a sixth of the circle (40), places the hue within
    // its sector.
    const int32_t dR = ((cMax - r) * 40 + span / 2) / span;
    const int32_t dG = ((cMax - g) * 40 + span / 2) / span;
    const int32_t dB = ((cMax - b) * 40 + span / 2) / span;
    if (r == cMax)
        h = dB - dG;
    else if (g == cMax)
        h = 80 + dR - dB;
    else
        h = 160 + dG - dR;
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
}

int32_t HueToValue(int32_t lo, int32_t hi, int32_t hue) {
    // Hues outside [0, 240] are wrapped; -80 becomes -80 + 240 = 160.
    if (hue < 0)
        hue = hue % 240 + 240;
    else if (hue > 240)
        hue = (hue - 240) % 240;
    if (hue < 40) return lo + ((hi - lo) * hue + 20) / 40;
    if (hue < 120) return hi;
    if (hue < 160) return lo + ((hi - lo) * (160 - hue) + 20) / 40;
    return lo;
}

void HlsToColor(int32_t h, int32_t l, int32_t s, int32_t& r, int32_t& g, int32_t& b) {
    // Lightness and saturation outside their scale are limited to it, so no product overflows;
    // the hue steps only see it modulo 240, so reducing it first changes no result.
    l = std::clamp(l, 0, 240);
    s = std::clamp(s, 0, 240);
    h %= 240;
    if (s == 0) {
        r = g = b = (l * 255) / 240;
        return;
    }
    // m2 is the higher level; m1 mirrors it about the lightness.
    const int32_t m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
    const int32_t m1 = 2 * l - m2;
    r = (HueToValue(m1, m2, h + 80) * 255 + 120) / 240;
    g = (HueToValue(m1, m2, h) * 255 + 120) / 240;
    b = (HueToValue(m1, m2, h - 80) * 255 + 120) / 240;
}
