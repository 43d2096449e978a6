/*
 * Turns the layer into a per-pixel highlight map and scatters glints over the frame where that map
 * is not zero. BuildHighlightMap allocates one float per pixel and fills it in parallel row bands.
 * For Contour each entry is the pixel's alpha, later thinned; for the other types it is the
 * CKeyScorer score times alpha. PreviewHighlightMap can show the map in place of glints.
 * ScatterHighlightGlints walks a grid of cells; each cell places a glint, reads the map under it
 * and, if the value is not zero, varies the glint's look and draws its elements and then the
 * glint. Every offset, spread and random choice comes from the shared random generator in a fixed
 * order per cell, so each cell's draws depend on all the cells before it.
 */
#include "render/highlight_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/numeric.h"
#include "framework/random.h"
#include "framework/thread_pool.h"
#include "platform/platform.h"
#include "render/glint_elements.h"
#include "render/kernels/hls.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/render_math.h"
#include "render/renderer.h"
#include "render/source_pixels.h"

namespace {

// HLS components as ColorToHls returns them, on the 240-unit scale the key settings use.
struct CHls {
    int32_t h, l, s;
};

// The normaliser of an accepted range; a range of one value counts as 1 wide.
float RangeNormaliser(float lo, float hi) { return hi > lo ? 1.0f / (hi - lo) : 1.0f; }

// A distance normalised by its tension; a tension of 0 only lets an exact match through.
float Normalised(float d, float tension) { return tension != 0.0f ? d / tension : std::fmin(d, 1.0f); }

// The score of one pixel (colour on the 0..255 scale) under the mask type.
class CKeyScorer {
public:
    // The mask colour's HLS and the three range normalisers are computed once here rather than per
    // pixel. Example: a hue range of 40 to 80 gives nH_ = 1/40.
    explicit CKeyScorer(const CHighlightKeyParams& key) : key_(key) {
        ColorToHls(key_.maskColorR, key_.maskColorG, key_.maskColorB, ref_.h, ref_.l, ref_.s);
        nH_ = RangeNormaliser(key_.hueMin, key_.hueMax);
        nL_ = RangeNormaliser(key_.lightingMin, key_.lightingMax);
        nS_ = RangeNormaliser(key_.saturationMin, key_.saturationMax);
    }

    // Contour never reaches here because KeyLayer keys it from alpha. kWhole and any value no case
    // names are scored by brightness.
    float Score(float r, float g, float b) const {
        switch (key_.maskType) {
            case EHighlightMaskType::kColor: return ColorScore(r, g, b);
            case EHighlightMaskType::kLighting: return LightingScore(Hls(r, g, b));
            case EHighlightMaskType::kHlsRange: return RangeScore(Hls(r, g, b));
            default: return WholeScore(r, g, b);
        }
    }

private:
    static CHls Hls(float r, float g, float b) {
        CHls c;
        ColorToHls(TruncToInt(r), TruncToInt(g), TruncToInt(b), c.h, c.l, c.s);
        return c;
    }

    // The distance is measured in the unit RGB cube, 0 to about 1.732. Example: mask 255,0,0 and
    // pixel 204,0,0 give d = 0.2; with tension 0.4 and fade 1 the score is 1 - 0.5 = 0.5. The
    // negated test also scores a NaN distance 0.
    float ColorScore(float r, float g, float b) const {
        const float dR = std::fabs(r - static_cast<float>(key_.maskColorR)) / 255.0f;
        const float dG = std::fabs(g - static_cast<float>(key_.maskColorG)) / 255.0f;
        const float dB = std::fabs(b - static_cast<float>(key_.maskColorB)) / 255.0f;
        const float d = std::sqrt(dR * dR + dG * dG + dB * dB);
        if (!(key_.colorTension >= d)) return 0.0f;
        return ClampUnit(1.0f - key_.maskFade * Normalised(d, key_.colorTension));
    }

    // Each HLS difference must lie within its own tension. The score then falls by the fade times
    // the mean of the three normalised distances. Example: dL = 0.1 with lighting tension 0.2, dH
    // and dS 0, fade 1 gives 1 - 0.5/3, about 0.83.
    float LightingScore(const CHls& c) const {
        const float dH = static_cast<float>(std::abs(c.h - ref_.h)) / 240.0f;
        const float dL = static_cast<float>(std::abs(c.l - ref_.l)) / 240.0f;
        const float dS = static_cast<float>(std::abs(c.s - ref_.s)) / 240.0f;
        if (!(key_.hueTension >= dH && key_.lightingTension >= dL && key_.saturationTension >= dS)) return 0.0f;
        const float sum = Normalised(dS, key_.saturationTension) + Normalised(dL, key_.lightingTension) +
                          Normalised(dH, key_.hueTension);
        return 1.0f - key_.maskFade * sum / 3.0f;
    }

    // Inside all three ranges the score falls from 1 at the minima toward 1 - fade at the maxima.
    // Example: hue range 40 to 80 with h = 60, l and s at their minima and fade 1 gives 1 - 0.5/3,
    // about 0.83.
    float RangeScore(const CHls& c) const {
        const float h = static_cast<float>(c.h);
        const float l = static_cast<float>(c.l);
        const float s = static_cast<float>(c.s);
        if (!(key_.hueMin <= h && h <= key_.hueMax && key_.lightingMin <= l && l <= key_.lightingMax &&
              key_.saturationMin <= s && s <= key_.saturationMax))
            return 0.0f;
        const float sum = std::fabs(s - key_.saturationMin) * nS_ + std::fabs(l - key_.lightingMin) * nL_ +
                          std::fabs(h - key_.hueMin) * nH_;
        return 1.0f - key_.maskFade * sum / 3.0f;
    }

    // The score is 1 - fade × (1 - brightest channel). Fade 0 keys every pixel at 1; fade 1 keys
    // by the brightest channel, so 128,0,0 scores about 0.5.
    float WholeScore(float r, float g, float b) const {
        const float m = std::fmax(r, std::fmax(g, b)) / 255.0f;
        return ClampUnit((m - 1.0f) * key_.maskFade + 1.0f);
    }

    // Held by reference, so the settings must outlive the scorer.
    const CHighlightKeyParams& key_;
    CHls ref_{};
    float nH_ = 1.0f, nL_ = 1.0f, nS_ = 1.0f;
};

// Keys rows [first, end) of the layer into the map.
template <typename T>
void KeyLayer(const CRenderTarget& frame, EHighlightMaskType maskType, const CKeyScorer& scorer, int32_t first,
              int32_t end, float* map) {
    // Pixels are stored alpha first, then red, green and blue. kColorScale brings a channel to
    // 0..255 and kMax turns alpha into a fraction.
    constexpr float kColor = TCDepth<T>::kColorScale;
    constexpr float kAlpha = TCDepth<T>::kMax;
    if (maskType == EHighlightMaskType::kContour) {
        // Contour writes every pixel's alpha, transparent ones included, so the thinning pass has
        // the whole frame to work on.
        ForEachSourcePixel<T>(frame, first, end,
                              [map](size_t i, const T* p) { map[i] = static_cast<float>(p[0]) / kAlpha; });
        return;
    }
    ForEachSourcePixel<T>(frame, first, end, [map, &scorer](size_t i, const T* p) {
        // A fully transparent pixel is skipped and its entry is not written.
        if (p[0] == 0) return;
        // The score is weighted by alpha: a score of 0.8 at half alpha stores 0.4.
        const float a = static_cast<float>(p[0]) / kAlpha;
        const float v = scorer.Score(static_cast<float>(p[1]) / kColor, static_cast<float>(p[2]) / kColor,
                                     static_cast<float>(p[3]) / kColor);
        // Settings no parameter gives (an infinite fade) must not leave NaN for the scatter.
        map[i] = std::isnan(v) ? 0.0f : v * a;
    });
}

// The Contour clean-up of rows [first, end): opaque values inside the frame (not row 0, not the
// side columns) become 0.
void ThinRows(float* map, int32_t width, int32_t first, int32_t end) {
    if (map == nullptr) return;
    // Only values of exactly 1 (fully opaque pixels) are cleared. Inside a solid shape only the
    // partly transparent pixels keep a value, so glints land on its outline. A band that starts at
    // row 0 begins at row 1.
    for (int32_t y = first < 1 ? 1 : first; y < end; ++y) {
        float* row = map + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 1; x < width - 1; ++x)
            if (row[x] == 1.0f) row[x] = 0.0f;
    }
}

// The map's rows of the target, white with the map value as opacity.
template <typename T>
void PreviewRows(const CRenderTarget& t, const float* map) {
    constexpr float kFull = TCDepth<T>::kMax;
    T* out = t.Out<T>();
    if (out == nullptr) return;
    // Output rows step by outRowStride and map rows by t.width floats. Both are indexed by the
    // absolute row y, so the map must cover the whole frame.
    for (int32_t y = t.rowBegin; y < t.rowEnd; ++y) {
        T* row = out + static_cast<size_t>(y) * static_cast<size_t>(t.outRowStride);
        for (int32_t x = 0; x < t.width; ++x) {
            const float v = map[static_cast<size_t>(y) * static_cast<size_t>(t.width) + x];
            T* p = row + 4 * static_cast<size_t>(x);
            // Any positive value gives a white pixel; the value only sets its alpha.
            const T color = v > 0.0f ? static_cast<T>(kFull) : T(0);
            // Only 16-bit alpha above full scale can score above 1; the cast needs the limit.
            p[0] = v > 0.0f ? static_cast<T>(ClampUnit(v) * kFull) : T(0);
            p[1] = p[2] = p[3] = color;
        }
    }
}

// The source pixel's colour on the 0..255 scale, truncated; black where the input does not reach.
template <typename T>
void SourceColor(const CGlintFrame& frame, int32_t x, int32_t y, int32_t rgb[3]) {
    const T* p = SourcePixel<T>(frame, x, y);
    for (int c = 0; c < 3; ++c)
        rgb[c] = p != nullptr ? TruncToInt(static_cast<float>(p[c + 1]) / TCDepth<T>::kColorScale) : 0;
}

int32_t ClampChannel(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// (rand() % 2000 - offset) / 1000 as a float.
float Spread(int offset) { return static_cast<float>(Random() % 2000 - offset) / 1000.0f; }

// The fraction of a step a glint sits right of or below its cell's corner: 0.5 to just under 1.
float CellOffset(float step) { return step * (0.5f + static_cast<float>(Random() % 1000) / 2000.0f); }

// Into [0, 1) by the fractional part.
float WrapUnit(float v) {
    // Example: 1.3 becomes 0.3 and -0.2 becomes 0.8.
    if (v >= 1.0f) return v - std::trunc(v);
    if (v < 0.0f) return v - std::trunc(v) + 1.0f;
    return v;
}

// n also sets the phase of the jitters and picks the rotation direction by its parity.
struct CGridCell {
    float x, y;  // fractions of the frame
    int32_t n;   // cells visited before this one
};

// The glint's position in fractions of the frame after the offsets and the place jitter.
void PlaceGlint(const CGlintParams& g, const CGridCell& cell, float step, float& px, float& py) {
    // Both offsets are drawn first, so a cell always takes two draws, or four when there is no
    // place jitter. The amplitude A is in fractions of the frame, like the cell position.
    const float A = g.placeJitterAmplitude;
    const float F = g.placeJitterFrequency;
    const float T = g.frameTime;
    const float n = static_cast<float>(cell.n);
    px = cell.x;
    py = cell.y;
    float offX = CellOffset(step);
    float offY = CellOffset(step);
    // Jitter counts as off for kNone, for any smaller value and for a zero amplitude.
    if (!(g.placeJitter > EPlaceJitter::kNone && A != 0.0f)) {
        // The first pair is drawn and dropped: the sequence of draws depends on it.
        offX = CellOffset(step);
        offY = CellOffset(step);
        px += offX;
        py += offY;
        return;
    }
    bool wrap = false;
    float t = 0.0f;
    switch (g.placeJitter) {
        // Moving drifts every glint the same way, at angle π × frequency, by time × amplitude. It
        // then wraps the glint into the frame, so a glint leaving one edge comes back at the
        // other.
        case EPlaceJitter::kMoving: {
            const float a = static_cast<float>(std::numbers::pi * static_cast<double>(F));
            px += std::cos(a) * T * A;
            py += std::sin(a) * T * A;
            wrap = true;
            break;
        }
        // Swing 1 keeps radius A and swings the direction by a sine, within ±1 radian. Its phase
        // comes from the cell's position; Swing 2 takes its phase from the cell index instead.
        case EPlaceJitter::kSwing1:
            t = std::sin(T * F + cell.x + cell.y);
            px += std::cos(t) * A;
            py += std::sin(t) * A;
            break;
        case EPlaceJitter::kSwing2:
            t = std::sin(T * F + n);
            px += std::cos(t) * A;
            py += std::sin(t) * A;
            wrap = true;
            break;
        // Rotate circles at radius A, with the angle growing with time; odd cells turn the other
        // way.
        case EPlaceJitter::kRotate:
            t = T * F + n;
            if (cell.n % 2 != 0) t = -t;
            px += std::cos(t) * A;
            py += std::sin(t) * A;
            break;
        // Values past kRotate move nothing but still get the offsets below.
        default: break;
    }
    // The offsets are added after the jitter and, for the wrapping types, before the wrap.
    px += offX;
    py += offY;
    if (wrap) {
        px = WrapUnit(px);
        py = WrapUnit(py);
    }
}

struct CGlintLook {
    float size, width, angle, value;
    int32_t rays;
    int32_t rgb[3];
};

// Steps 4 to 14 of a cell that draws: the glint's look from the map value m, in draw order.
CGlintLook VaryGlint(const CGlintFrame& frame, const CGlintParams& g, float m, int32_t ix, int32_t iy,
                     int32_t cellIndex) {
    // The look always takes seven draws, in this order: size, rays, angle, red, green, blue,
    // value. The count does not depend on the settings, even at zero dispersion.
    const float T = g.frameTime;
    const float n = static_cast<float>(cellIndex);
    CGlintLook k;
    // Example: map value 0.5 halves the size and sets the width to 0.75 of the setting.
    if (g.sizeDependOnSource != 0.0f) {
        k.size = g.size * m;
        k.width = g.width * (m * 0.5f + 0.5f);
    } else {
        k.size = g.size;
        k.width = g.width;
    }
    k.value = g.value * m;
    k.angle = g.angle;
    k.rays = g.raysCount;

    // For a non-negative draw, Spread(500) runs from -0.5 to 1.499, so the size moves from half
    // the dispersion below to one and a half above.
    k.size = k.size + g.size * Spread(500) * g.sizeDispersion;
    if (g.sizeJitterAmplitude != 0.0f)
        k.size = k.size * (1.0f + std::sin(T * g.sizeJitterFrequency + n) * g.sizeJitterAmplitude);
    if (k.size < 0.0f) k.size = 0.0f;

    // The ray count varies by up to 15 times the dispersion. The sum is done in 64 bits and
    // clamped, so a huge dispersion cannot overflow. Example: 6 rays, dispersion 1 and a spread of
    // -0.6 give 6 - 9 = -3, which is raised to 3.
    const int64_t rays = static_cast<int64_t>(k.rays) + TruncToInt(15.0f * Spread(1000) * g.raysCountDispersion);
    k.rays = static_cast<int32_t>(rays < INT32_MIN ? INT32_MIN : rays > INT32_MAX ? INT32_MAX : rays);
    if (k.rays < 3) k.rays = g.raysCount >= 3 ? 3 : std::max(g.raysCount, k.rays);

    // This moves the angle by about ±36 degrees times the angle dispersion.
    k.angle = k.angle + static_cast<float>(Random() % 2000 - 1000) * 36.0f / 1000.0f * g.angleDispersion;
    const float AA = g.angleJitterAmplitude;
    if (AA != 0.0f) {
        if (g.angleJitter == EAngleJitter::kSwing) {
            k.angle += std::sin(T * g.angleJitterFrequency + n) * AA;
        } else if (g.angleJitter == EAngleJitter::kRotate) {
            // Rotate turns by time × cell index × amplitude / 300: later cells turn faster, cell 0
            // does not turn and odd cells turn the other way.
            float a = T * n * AA / 300.0f;
            if (cellIndex % 2 != 0) a = -a;
            k.angle += a;
        }
    }

    const int32_t solid[3] = {g.colorR, g.colorG, g.colorB};
    for (int c = 0; c < 3; ++c) k.rgb[c] = solid[c];
    if (g.colorSchema == EColorSchema::kSource) {
        if (frame.deep)
            SourceColor<uint16_t>(frame, ix, iy, k.rgb);
        else
            SourceColor<uint8_t>(frame, ix, iy, k.rgb);
        // Mixes the source pixel with the solid colour. Example: colority 0.75 with rest 0.25,
        // source 200 and solid 0 give 150.
        if (g.colority != 1.0f)
            for (int c = 0; c < 3; ++c)
                k.rgb[c] = TruncToInt(static_cast<float>(k.rgb[c]) * g.colority +
                                      static_cast<float>(solid[c]) * g.colorityRest);
    }
    // The three colour spreads, each up to ±255 times the dispersion, are drawn even at zero
    // dispersion.
    for (int c = 0; c < 3; ++c) {
        const float spread = static_cast<float>(Random() % 2000 - 1000) * 255.0f / 1000.0f;
        k.rgb[c] = ClampChannel(TruncToInt(static_cast<float>(k.rgb[c]) + spread * g.colorDispersion));
    }

    k.value = k.value + Spread(700) * g.valueDispersion;
    if (k.value < 0.0f) k.value = 0.0f;
    if (g.valueJitterAmplitude != 0.0f) {
        k.value += std::sin(T * g.valueJitterFrequency + n) * g.valueJitterAmplitude;
        if (k.value < 0.0f) k.value = 0.0f;
    }

    const float CA = g.colorJitterAmplitude;
    if (CA != 0.0f) {
        const float CF = g.colorJitterFrequency;
        // Each channel follows its own wave at its own rate, with blue's time running backward, so
        // the channels do not move together.
        const float wave[3] = {std::sin(T * CF + n), std::cos(T * 1.532f * CF + n), std::sin(n - T * 0.7532f * CF)};
        for (int c = 0; c < 3; ++c) k.rgb[c] = ClampChannel(TruncToInt(static_cast<float>(k.rgb[c]) + wave[c] * CA));
    }
    return k;
}

void DrawHighlightGlint(CGlintRenderer& renderer, const CGlintParams& g, EGlintType t, float px, float py,
                        const CGlintLook& k) {
    CPaint& paint = renderer.state.paint;
    const int32_t r = k.rgb[0], gr = k.rgb[1], b = k.rgb[2];
    // Ray types 1 to 5 go to the ray polygons with the low blend site. Star to blics use the high
    // site and the hue shift below.
    if (t >= EGlintType::kRays1 && t <= EGlintType::kRays5) {
        paint.SetBlend(BlendForAddMode(EDrawingSite::kHighlightLow, g.addMode, paint.blend));
        DrawRayGlint(renderer, t, px, py, k.size, k.width, k.angle, static_cast<float>(k.rays), r,
                     gr, b, k.value);
        return;
    }
    // Dots, kRandom and values past kBlics draw nothing here.
    if (t < EGlintType::kStar || t > EGlintType::kBlics) return;
    paint.SetBlend(BlendForAddMode(EDrawingSite::kHighlightHigh, g.addMode, paint.blend));
    paint.SetHueShift(g.colorRainbow);
    // Twisted star adds twisted-ray modulation. Every other look resets the modulation, so none
    // carries over from earlier drawing on the shared paint.
    if (t == EGlintType::kTwistedStar) {
        paint.SetModType(EModulation::kTwistedRays);
        paint.SetModParam(-0.5f);
        paint.SetModMix(0.75f);
    } else {
        paint.SetModType(EModulation::kNone);
        paint.SetModParam(0.0f);
        paint.SetModMix(0.0f);
    }
    if (t <= EGlintType::kTwistedStar) {
        // Here the angle goes to radians without the negation the glint elements' star applies.
        DrawFourPointStar(renderer, k.size, px, py, k.angle * kRenderPi / 180.0f, r, gr, b, k.value);
    } else if (t <= EGlintType::kGlow2) {
        // Glow 1 uses spectral scale 1.25 and Glow 2 uses 0.75.
        paint.SetSpectralScale(t == EGlintType::kGlow1 ? 1.25f : 0.75f);
        DrawGlowDisk(renderer, px, py, k.size, r, gr, b, k.value, EModulation::kNone, EGlowProfile::kSpectral);
    } else {
        paint.SetSpriteContrast(0.0f);
        DrawHaloRing(renderer, px, py, k.size, r, gr, b, k.value, ERingType::kBlink, 0.1f);
    }
}

void VisitCell(CGlintRenderer& renderer, const CGlintParams& g, const float* map, const CGridCell& cell, float step) {
    CPaint& paint = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    float px = 0.0f, py = 0.0f;
    PlaceGlint(g, cell, step, px, py);
    px = px * static_cast<float>(frame.width);
    py = py * static_cast<float>(frame.height);
    // Only the whole pixel under the position is checked against the frame and read from the map.
    const int32_t ix = TruncToInt(px);
    const int32_t iy = TruncToInt(py);
    // A cell off the frame or on a zero map value stops after PlaceGlint's draws. Which cells draw
    // therefore shifts the generator for every later cell.
    if (ix < 0 || iy < 0 || ix >= frame.width || iy >= frame.height) return;
    const float m = map[static_cast<size_t>(iy) * static_cast<size_t>(frame.width) + static_cast<size_t>(ix)];
    if (m == 0.0f) return;

    const CGlintLook k = VaryGlint(frame, g, m, ix, iy, cell.n);
    // The elements' seed is one more draw. One more follows only for a Random type, which picks 1
    // to 10 for a non-negative draw.
    const int32_t seed = Random();
    DrawGlintElements(renderer, g, px, py, k.size, k.width, k.angle, static_cast<float>(k.rgb[0]),
                      static_cast<float>(k.rgb[1]), static_cast<float>(k.rgb[2]), k.value, seed);
    // The glint is drawn after its elements, with the same varied size, colour and value.
    paint.SetRainbow(g.colorRainbow);
    EGlintType t = g.type;
    if (t == EGlintType::kRandom) t = static_cast<EGlintType>(Random() % 10 + 1);
    DrawHighlightGlint(renderer, g, t, px, py, k);
}

}  // namespace

// Example: 1920 by 1080 gives 2,073,600 floats, or 8,294,400 bytes.
size_t HighlightMapBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(float);
}

CHighlightMap BuildHighlightMap(const CRenderTarget& frame, const CHighlightKeyParams& key) {
    const size_t bytes = HighlightMapBytes(frame.width, frame.height);
    // An empty frame has nothing to key; asking the allocator for 0 bytes would warn for nothing.
    if (bytes == 0) return nullptr;
    // The returned CHighlightMap owns the memory. If the allocation fails, a warning box is shown
    // and no map is returned; the preview and the scatter both do nothing without one.
    CHighlightMap owner(static_cast<float*>(platform::PageAlloc(bytes)));
    if (owner == nullptr) {
        platform::ShowMessageBox(nullptr, "Low memory!", "Warning");
        return nullptr;
    }
    // One scorer is built here and only read from every band.
    const CKeyScorer scorer(key);
    float* map = owner.get();
    // The clean-up only looks at each value itself, so each band cleans its own rows.
    const bool contour = key.maskType == EHighlightMaskType::kContour;
    // Each band keys its own rows at the frame's depth, then thins them for Contour.
    ForEachRowBand(frame.height, [&](int32_t first, int32_t end) {
        AtTargetDepth(frame, [&]<typename T>() { KeyLayer<T>(frame, key.maskType, scorer, first, end, map); });
        if (contour) ThinRows(map, frame.width, first, end);
    });
    return owner;
}

void PreviewHighlightMap(const CRenderTarget& frame, const float* map) {
    if (map == nullptr) return;
    // Bands are counted from the target's first row and shifted by rowBegin; the map is read at
    // the same absolute rows.
    ForEachRowBand(frame.rowEnd - frame.rowBegin, [&](int32_t first, int32_t end) {
        const CRenderTarget band = frame.Rows(frame.rowBegin + first, frame.rowBegin + end);
        AtTargetDepth(band, [&]<typename T>() { PreviewRows<T>(band, map); });
    });
}

// Example: density 0.05 gives 20 cells a row; the floor of 0.005 allows about 200.
float HighlightGridStep(float density) {
    // NaN takes the minimum too.
    return density > 0.005f ? density : 0.005f;
}

void ScatterHighlightGlints(CGlintRenderer& renderer, const CGlintParams& g, const float* map) {
    CPaint& paint = renderer.state.paint;
    if (map == nullptr) return;
    const float step = HighlightGridStep(g.highlightsDensity);
    paint.SetRainbow(g.colorRainbow);
    // x starts at 1 so the first row begins at 0. Each later row starts at (1 - where the last row
    // stopped) / 2, half the overshoot left of 0. Example with step 0.3: row 0 visits 0, 0.3, 0.6
    // and 0.9, stopping at 1.2; row 1 visits -0.1, 0.2, 0.5 and 0.8; row 2 starts at -0.05.
    CGridCell cell{1.0f, 0.0f, 0};
    while (cell.y < 1.0f) {
        cell.x = (1.0f - cell.x) / 2.0f;
        while (cell.x < 1.0f) {
            VisitCell(renderer, g, map, cell, step);
            cell.x = cell.x + step;
            // n counts cells across all rows, so each cell gets its own value for the jitter
            // phases and the rotation direction.
            ++cell.n;
        }
        cell.y = cell.y + step;
    }
}
