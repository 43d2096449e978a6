/*
 * Mixes the drawn output with the input layer, records single pixels into the draw list, and
 * converts colours between integer RGB and HLS. Mix cuts the frame's rows into bands through
 * ForEachRowBand and picks the channel type per band and a compile-time mode. MixRows walks each
 * row: the fast row routine takes a leading part of the columns, MixPixel does the rest the input
 * reaches, and columns past the input mix with transparent black. HlsToColor gets each channel
 * from HueToValue.
 */
#include "render/pixel_writer.h"

#include <algorithm>
#include <cstring>

#include "framework/thread_pool.h"
#include "render/mix_fast.h"
#include "render/pixel_plot.h"
#include "render/renderer.h"

namespace {

// Pixels are alpha first, then three colour channels. An output alpha of 0 takes the input pixel
// whole in every mode. Otherwise mode 2 weighs output over input by the output's alpha and keeps
// the larger alpha: alpha M/2, channels 100 over 200 give 150. Mode 3 adds the input, scaled by
// its alpha unless opaque, to the output scaled by its own alpha, limited at M. Mode 0 changes
// only pixels whose output alpha is 0.
template <typename T, uint8_t Mode>
void MixPixel(T* out, const T* in) {
    constexpr float M = TCDepth<T>::kMax;
    if (out[0] == 0) {
        std::memcpy(out, in, 4 * sizeof(T));
        return;
    }
    const float outAlpha = static_cast<float>(out[0]);
    const float inAlpha = static_cast<float>(in[0]);
    const float a = outAlpha / M;
    if constexpr (Mode == 2) {
        const float rest = 1.0f - a;
        for (int c = 1; c < 4; ++c)
            out[c] = StoreChannel<T>(a * static_cast<float>(out[c]) + rest * static_cast<float>(in[c]));
        out[0] = StoreChannel<T>(std::max(outAlpha, inAlpha));
    } else if constexpr (Mode == 3) {
        const float inScale = inAlpha / M;
        const bool opaque = inAlpha >= M;
        for (int c = 1; c < 4; ++c) {
            const float t = opaque ? static_cast<float>(in[c]) : static_cast<float>(in[c]) * inScale;
            out[c] = StoreChannel<T>(std::min(M, static_cast<float>(out[c]) * a + t));
        }
        out[0] = StoreChannel<T>(std::min(M, outAlpha + inAlpha));
    }
}

// The mix of the target's rows.
template <typename T, uint8_t Mode>
void MixRows(const CRenderTarget& t, bool fast) {
    T* out = t.Out<T>();
    const T* in = t.In<T>();
    if (out == nullptr) return;
    // Where the input does not reach, it counts as transparent black.
    static const T kNoInput[4] = {0, 0, 0, 0};
    for (int32_t y = t.rowBegin; y < t.rowEnd; ++y) {
        T* outRow = out + static_cast<size_t>(y) * static_cast<size_t>(t.outRowStride);
        int32_t inColumns = 0;
        const T* inRow = nullptr;
        if (in != nullptr && y < t.inHeight) {
            inRow = in + static_cast<size_t>(y) * static_cast<size_t>(t.inRowStride);
            inColumns = std::min(t.width, t.inWidth);
        }
        // Its result is the column the per-pixel loop resumes at; without the fast flag or any
        // input columns, every column goes through MixPixel.
        int32_t x = fast && inColumns > 0 ? MixRowFast(outRow, inRow, inColumns, Mode) : 0;
        for (; x < inColumns; ++x) MixPixel<T, Mode>(outRow + 4 * static_cast<size_t>(x), inRow + 4 * static_cast<size_t>(x));
        for (; x < t.width; ++x) MixPixel<T, Mode>(outRow + 4 * static_cast<size_t>(x), kNoInput);
    }
}

template <typename T>
void MixRowsIn(const CRenderTarget& t, uint8_t mode, bool fast) {
    if (mode == 2)
        MixRows<T, 2>(t, fast);
    else if (mode == 3)
        MixRows<T, 3>(t, fast);
    else
        MixRows<T, 0>(t, fast);
}

void Mix(const CRenderTarget& frame, uint8_t mode, bool fast) {
    // Band offsets count from rowBegin; each band is a sub-target over its own rows, so bands
    // write disjoint rows.
    ForEachRowBand(frame.rowEnd - frame.rowBegin, [&](int32_t first, int32_t end) {
        const CRenderTarget band = frame.Rows(frame.rowBegin + first, frame.rowBegin + end);
        AtTargetDepth(band, [&]<typename T>() { MixRowsIn<T>(band, mode, fast); });
    });
}

}  // namespace

void PlotGlintPixel(CGlintRenderer& r, int32_t x, int32_t y, float intensity) {
    const CGlintFrame& frame = r.state.frame;
    // Bounds are the whole frame, not a row band; the recorded shape covers the single row y up to
    // y + 1.
    if (!(intensity > 0.0f) || x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
    r.Record(r.state.paint, CPixelShape{x, y, intensity}, y, y + 1);
}

void MixWithOriginal(const CRenderTarget& frame, EMixMode mode) { Mix(frame, static_cast<uint8_t>(mode), true); }

// Takes the mode as a raw byte and never uses the fast row routine.
void MixWithOriginalPlain(const CRenderTarget& frame, uint8_t mode) { Mix(frame, mode, false); }

void ColorToHls(int32_t red, int32_t green, int32_t blue, int32_t& h, int32_t& l, int32_t& s) {
    // The components are 8-bit values, whatever a caller passes.
    const int32_t r = static_cast<uint8_t>(red);
    const int32_t g = static_cast<uint8_t>(green);
    const int32_t b = static_cast<uint8_t>(blue);
    const int32_t cMax = std::max(r, std::max(g, b));
    const int32_t cMin = std::min(r, std::min(g, b));
    // Lightness is (max + min) on the scale 240, rounded: max 255, min 0 gives (61200 + 255) / 510
    // = 120.
    l = ((cMax + cMin) * 240 + 255) / 510;
    if (cMax == cMin) {
        s = 0;
        h = 160;
        return;
    }
    const int32_t sum = cMax + cMin;
    const int32_t span = cMax - cMin;
    if (l <= 120)
        s = (span * 240 + sum / 2) / sum;
    else
        s = (span * 240 + (510 - sum) / 2) / (510 - sum);
    // Each component's distance below the maximum in 40ths of the span, rounded. Pure red: dG = dB
    // = 40, so h = dB - dG = 0, and s = (61200 + 127) / 255 = 240.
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
    // Folds the hue into 0..240: -80 becomes 160, 320 becomes 80; 240 itself stays 240.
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
    // The upper and lower levels; l 120, s 240 give m2 = (57600 + 120) / 240 = 240 and m1 = 0.
    const int32_t m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
    const int32_t m1 = 2 * l - m2;
    // Red reads the hue 80 ahead and blue 80 behind: with h 0, m1 0, m2 240, red gets hue 80 → 240
    // → 255, green hue 0 → 0, blue hue -80 → 160 → 0.
    r = (HueToValue(m1, m2, h + 80) * 255 + 120) / 240;
    g = (HueToValue(m1, m2, h) * 255 + 120) / 240;
    b = (HueToValue(m1, m2, h - 80) * 255 + 120) / 240;
}
