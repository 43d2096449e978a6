#include "render/pixel_writer.h"

#include <algorithm>
#include <cstring>

#include "framework/numeric.h"
#include "render/mix_fast.h"
#include "render/render_state.h"

namespace {

template <typename T>
struct TCDepth;
template <>
struct TCDepth<uint8_t> {
    static constexpr float kMax = 255.0f;
    static constexpr float kColorScale = 1.0f;
    static uint8_t* Out() { return g_renderState.outPixels8; }
    static const uint8_t* In() { return g_renderState.inPixels8; }
};
template <>
struct TCDepth<uint16_t> {
    static constexpr float kMax = 32768.0f;
    static constexpr float kColorScale = 128.50197f;
    static uint16_t* Out() { return g_renderState.outPixels16; }
    static const uint16_t* In() { return g_renderState.inPixels16; }
};

// Truncating store; the clamp only bites for values no valid colour produces (and NaN).
template <typename T>
T Store(float v) {
    // Written so NaN lands on 0 and the compiler keeps it branch-free.
    return static_cast<T>(std::min(TCDepth<T>::kMax, std::max(0.0f, v)));
}

float Clamp(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// The input layer's alpha at (x, y); 0 where the input does not reach.
template <typename T>
float InputAlpha(int32_t x, int32_t y) {
    const CGlintRenderState& s = g_renderState;
    const T* in = TCDepth<T>::In();
    if (in == nullptr || x >= s.inWidth || y >= s.inHeight) return 0.0f;
    return static_cast<float>(in[static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * s.inRowStride]);
}

template <typename T>
void PlotPixel(int32_t x, int32_t y, float intensity) {
    const CGlintRenderState& s = g_renderState;
    T* out = TCDepth<T>::Out();
    if (out == nullptr) return;
    constexpr float M = TCDepth<T>::kMax;
    T* p = out + static_cast<size_t>(x) * static_cast<size_t>(s.pixelStride) +
           static_cast<size_t>(y) * static_cast<size_t>(s.outRowStride);
    const float color[3] = {static_cast<float>(s.colorR) * TCDepth<T>::kColorScale,
                            static_cast<float>(s.colorG) * TCDepth<T>::kColorScale,
                            static_cast<float>(s.colorB) * TCDepth<T>::kColorScale};
    const float alpha = static_cast<float>(p[0]);
    float ch[3] = {static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
    float i = intensity;

    uint8_t code = s.blendMode;
    if (code == 10 || code == 20 || code == 31) {
        if (s.maskBySource) i = i * InputAlpha<T>(x, y) / M;
        i = std::min(i, M);
        if (code == 10) {
            if (!(i > 0.0f)) return;
            code = 0;
        } else {
            i = std::max(i, 0.0f);
            code = code == 20 ? 2 : 21;
        }
    }

    float newAlpha = alpha;
    switch (code) {
        case 0:
            i = Clamp(i, 0.0f, M);
            if (alpha == 0.0f || i == M) {
                for (int c = 0; c < 3; ++c) ch[c] = color[c];
                newAlpha = alpha == 0.0f ? i : M;
            } else {
                const float f = i / M;
                for (int c = 0; c < 3; ++c) ch[c] = f * color[c] + ch[c] * (1.0f - f);
                newAlpha = std::max(alpha, i);
            }
            break;
        case 1: {
            i = Clamp(i, 0.0f, M);
            const float f = i / M;
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, ch[c] + color[c] * f);
            newAlpha = std::min(M, alpha + i);
            break;
        }
        case 2:
        case 21: {
            i = Clamp(i, 0.0f, M);
            const float f = i / M;
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, std::max(ch[c], color[c] * f));
            const float largest = std::max(ch[0], std::max(ch[1], ch[2]));
            newAlpha = code == 2 ? largest : std::max(alpha, std::max(i, largest));
            break;
        }
        case 3:
        case 4:
            if (code == 4) i = Clamp(i, 0.0f, M);
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, ch[c] + color[c]);
            newAlpha = std::min(M, alpha + i);
            break;
        case 5:
            for (int c = 0; c < 3; ++c) ch[c] = std::min(M, ch[c] + color[c]);
            newAlpha = std::max(alpha, std::max(ch[0], std::max(ch[1], ch[2])));
            break;
        default:
            return;
    }
    p[0] = Store<T>(newAlpha);
    p[1] = Store<T>(ch[0]);
    p[2] = Store<T>(ch[1]);
    p[3] = Store<T>(ch[2]);
}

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
            out[c] = Store<T>(a * static_cast<float>(out[c]) + rest * static_cast<float>(in[c]));
        out[0] = Store<T>(std::max(outAlpha, inAlpha));
    } else if constexpr (Mode == 3) {
        const float inScale = inAlpha / M;
        const bool opaque = inAlpha >= M;
        for (int c = 1; c < 4; ++c) {
            const float t = opaque ? static_cast<float>(in[c]) : static_cast<float>(in[c]) * inScale;
            out[c] = Store<T>(std::min(M, static_cast<float>(out[c]) * a + t));
        }
        out[0] = Store<T>(std::min(M, outAlpha + inAlpha));
    }
}

template <typename T, uint8_t Mode>
void MixFrame(bool fast) {
    const CGlintRenderState& s = g_renderState;
    T* out = TCDepth<T>::Out();
    const T* in = TCDepth<T>::In();
    if (out == nullptr) return;
    // Where the input does not reach, it counts as transparent black.
    static const T kNoInput[4] = {0, 0, 0, 0};
    for (int32_t y = 0; y < s.height; ++y) {
        T* outRow = out + static_cast<size_t>(y) * static_cast<size_t>(s.outRowStride);
        int32_t inColumns = 0;
        const T* inRow = nullptr;
        if (in != nullptr && y < s.inHeight) {
            inRow = in + static_cast<size_t>(y) * static_cast<size_t>(s.inRowStride);
            inColumns = std::min(s.width, s.inWidth);
        }
        int32_t x = fast && inColumns > 0 ? MixRowFast(outRow, inRow, inColumns, Mode) : 0;
        for (; x < inColumns; ++x) MixPixel<T, Mode>(outRow + 4 * static_cast<size_t>(x), inRow + 4 * static_cast<size_t>(x));
        for (; x < s.width; ++x) MixPixel<T, Mode>(outRow + 4 * static_cast<size_t>(x), kNoInput);
    }
}

template <typename T>
void MixFrameIn(uint8_t mode, bool fast) {
    if (mode == 2)
        MixFrame<T, 2>(fast);
    else if (mode == 3)
        MixFrame<T, 3>(fast);
    else
        MixFrame<T, 0>(fast);
}

}  // namespace

void PlotGlintPixel(int32_t x, int32_t y, float intensity) {
    const CGlintRenderState& s = g_renderState;
    if (!(intensity > 0.0f) || x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    if (s.deep)
        PlotPixel<uint16_t>(x, y, intensity);
    else
        PlotPixel<uint8_t>(x, y, intensity);
}

void MixWithOriginal(uint8_t mode) {
    if (g_renderState.deep)
        MixFrameIn<uint16_t>(mode, true);
    else
        MixFrameIn<uint8_t>(mode, true);
}

void MixWithOriginalPlain(uint8_t mode) {
    if (g_renderState.deep)
        MixFrameIn<uint16_t>(mode, false);
    else
        MixFrameIn<uint8_t>(mode, false);
}

void ColorToHls(int32_t red, int32_t green, int32_t blue, int32_t& h, int32_t& l, int32_t& s) {
    // The components are 8-bit values, whatever a caller passes.
    const int32_t r = static_cast<uint8_t>(red);
    const int32_t g = static_cast<uint8_t>(green);
    const int32_t b = static_cast<uint8_t>(blue);
    const int32_t cMax = std::max(r, std::max(g, b));
    const int32_t cMin = std::min(r, std::min(g, b));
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
    const int32_t m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
    const int32_t m1 = 2 * l - m2;
    r = (HueToValue(m1, m2, h + 80) * 255 + 120) / 240;
    g = (HueToValue(m1, m2, h) * 255 + 120) / 240;
    b = (HueToValue(m1, m2, h - 80) * 255 + 120) / 240;
}

float FullScale() { return g_renderState.deep ? 32768.0f : 255.0f; }

void TakeBaseHls() {
    CGlintRenderState& s = g_renderState;
    ColorToHls(s.colorR, s.colorG, s.colorB, s.baseHue, s.baseLightness, s.baseSaturation);
}

void SetShiftedColor(float hue, float lightness, float saturation) {
    CGlintRenderState& s = g_renderState;
    HlsToColor(TruncToInt(hue), TruncToInt(lightness), TruncToInt(saturation), s.colorR, s.colorG, s.colorB);
}

namespace {

struct CAddModeRow {
    DrawingSite site;
    uint8_t codes[3];
};

constexpr CAddModeRow kAddModeTable[] = {
    {DrawingSite::kParticle, {0, 1, 21}},
    {DrawingSite::kParticleGlow, {5, 3, 21}},
    {DrawingSite::kRay, {0, 1, 21}},
    {DrawingSite::kHaloSimple, {0, 1, 21}},
    {DrawingSite::kHaloNormalOrStar, {3, 4, 21}},
    {DrawingSite::kBlinkRingOrRainbow, {0, 4, 21}},
    {DrawingSite::kBlinkBlink, {3, 4, 21}},
    {DrawingSite::kHighlightLow, {0, 4, 21}},
    {DrawingSite::kHighlightHigh, {1, 4, 21}},
    {DrawingSite::kBlinkEffect, {10, 20, 31}},
};

}  // namespace

uint8_t BlendForAddMode(DrawingSite site, uint8_t addMode) {
    const int column = addMode == 1 ? 0 : addMode == 2 ? 1 : 2;
    for (const CAddModeRow& row : kAddModeTable)
        if (row.site == site) return row.codes[column];
    return 0;
}
