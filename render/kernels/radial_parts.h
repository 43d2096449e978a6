// The radial primitives' per-pixel formulas and what their loops share: the direction and the
// modulations, the hue shifts, the clipping of their squares, the disk's shade, the star's grid
// and column runs, and the ring's profile and arc. The plain loops (reference_radial.cpp,
// reference_sprite.cpp) and the lane and one-pixel kernels compute with them; the drawing clips
// its elements with them too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/numeric.h"
#include "framework/texture.h"
#include "render/kernels/hls.h"
#include "render/kernels/paint.h"
#include "render/kernels/pixel_span.h"
#include "render/kernels/raster_math.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

constexpr float kDeepColorScale = 128.50197f;

// Hue shift of the disk and the star at relative distance q with modulation value h.
inline CShiftedHls RadialShift(const CPaint& p, float q, float h, float mix) {
    const float quarter = q / 4.0f;
    const float spread = quarter * quarter;
    const float magnitude = std::fabs(p.hueShift);
    return {static_cast<float>(p.baseHue) + (spread + q * h * mix / 1000.0f) * p.hueShift,
            std::clamp(static_cast<float>(p.baseLightness) - spread * magnitude, 120.0f, 240.0f),
            std::min(static_cast<float>(p.baseSaturation) + 2.0f * q * magnitude, 240.0f)};
}

// Hue shift of the rings and the sprites at weight w.
inline CShiftedHls RingShift(const CPaint& p, float w) {
    const float quarter = w / 4.0f;
    const float spread = quarter * quarter;
    const float magnitude = std::fabs(p.hueShift);
    return {static_cast<float>(p.baseHue) + spread * p.hueShift,
            std::max(static_cast<float>(p.baseLightness) - spread * magnitude, 120.0f),
            std::clamp(static_cast<float>(p.baseSaturation) + 2.0f * w * magnitude, 100.0f, 240.0f)};
}

inline void ShiftColor(CPaint& p, const CShiftedHls& hls) { SetShiftedColor(p, hls.hue, hls.lightness, hls.saturation); }

// The hue shifts as the plain loops take them: the shifted colour into the paint.
inline void ShiftRadialColor(CPaint& p, float q, float h, float mix) { ShiftColor(p, RadialShift(p, q, h, mix)); }
inline void ShiftRingColor(CPaint& p, float w) { ShiftColor(p, RingShift(p, w)); }

template <typename P>
void SetColor(P& p, int32_t r, int32_t g, int32_t b) {
    p.colorR = r;
    p.colorG = g;
    p.colorB = b;
}

// ---- direction and modulation ------------------------------------------------------------------

// Direction of the offset (dx, dy) at distance d, in radians from 0 to 2 pi.
inline float PixelDirection(float dx, float dy, float d) {
    if (d == 0.0f) return 0.0f;
    if (dy == 0.0f) return dx >= 0.0f ? 0.0f : kRenderPi;
    float theta = std::asin(dy / d);
    if (dx < 0.0f) theta = kRenderPi - theta;
    if (theta < 0.0f) theta += 6.283184f;
    return theta;
}

// Distance (times 0.1) from the direction b (radians) shifted by a (degrees) to the nearest of
// evenly spaced rays whose density the paint's `modParam` sets.
inline float RayAngleDistance(const CPaint& paint, float a, float b) {
    const int32_t n = std::max(TruncToInt(200.0f * paint.modParam), 50);
    // With more than 360 rays the period is 0; the truncation helper then leaves both values
    // unreduced, as the original arithmetic did.
    const float period = static_cast<float>(360 / n);
    float bd = b * 180.0f / kRenderPi;
    if (paint.modType == EModulation::kTwistedRays) a = a * paint.modParam;
    bd = bd - period * static_cast<float>(TruncToInt(bd / period));
    if (a < 0.0f) a += 360.0f;
    a = a - period * static_cast<float>(TruncToInt(a / period));
    const float e = std::fabs(a - bd);
    return std::min(e, period - e) * 0.1f;
}

// Two families of rays curving in opposite senses as the distance d grows.
inline float TwinRayDistance(const CPaint& paint, float d, float angle) {
    const float r =
        std::min(RayAngleDistance(paint, d * 0.5f, angle), RayAngleDistance(paint, -(d * 0.5f), angle));
    return d > 0.0f ? r * d : r;
}

// Modulation texture sampled along a twisted spiral; `modParam` is the twist.
inline float SamplePolarTexture(const CPaint& paint, float a, float b) {
    const float twist = paint.modParam;
    const float angle = b * kRenderPi / 500.0f + twist;
    const float radius = std::fabs(a) * 8.0f * twist - 850.0f;
    return SampleTexture(g_modulationTexture, radius * std::cos(angle), radius * std::sin(angle), 2.0f);
}

// Modulation value of selector m for a pixel at distance d in direction theta, with
// (polarA, polarB) the texture offsets.
inline float ModulationValue(const CPaint& paint, EModulation m, float d, float theta, float polarA, float polarB) {
    switch (m) {
        case EModulation::kRays:
        case EModulation::kTwistedRays: {
            const float t = TwinRayDistance(paint, d, theta);
            return 25.5f * (5.0f + std::max(0.0f, 10.0f - t));
        }
        case EModulation::kTexture:
            return SamplePolarTexture(paint, polarA, polarB);
        case EModulation::kRings: {
            const float x = d * 100000.0f * paint.modParam;
            return x - 255.0f * static_cast<float>(TruncToInt(x / 255.0f));
        }
        default:  // none, and selectors no caller should pass: unmodulated
            return 255.0f;
    }
}

// ---- the square of a disk or a ring ------------------------------------------------------------

// Offsets -R .. R - 1 around a centre that may reach the frame, in both directions.
struct CSquareSpan {
    int32_t firstColumn, lastColumn, firstRow, lastRow;
};
inline CSquareSpan ClipSquare(float centerX, float centerY, int32_t radius, int32_t width, int32_t height) {
    CSquareSpan span{-radius, radius - 1, -radius, radius - 1};
    ClipOffsets(centerX, width, span.firstColumn, span.lastColumn);
    ClipOffsets(centerY, height, span.firstRow, span.lastRow);
    return span;
}

inline int32_t SquareRow(int32_t i, float centerY) { return TruncToInt(static_cast<float>(i) + centerY); }

// The square clipped to the frame and to the target's rows.
inline CSquareSpan BandSquare(const CRenderTarget& t, float centerX, float centerY, int32_t radius) {
    CSquareSpan span = ClipSquare(centerX, centerY, radius, t.width, t.height);
    NarrowToRows(span.firstRow, span.lastRow, t.rowBegin, t.rowEnd,
                 [centerY](int32_t i) { return SquareRow(i, centerY); });
    return span;
}

// Offset of a pixel of the square from the centre, and its distance.
inline float SquareOffset(int32_t i, int32_t j, float fx, float fy, float& dx, float& dy) {
    dx = static_cast<float>(j) - fx;
    dy = static_cast<float>(i) - fy;
    return std::sqrt(dx * dx + dy * dy);
}

// The columns of offset row i, within [first, last], whose distance from the centre passes
// `inside`, a test that holds from distance 0 up to some bound. The float distance never falls
// as |dx| grows, so they form one run around the column nearest the centre, found by bisection;
// first > last when no column passes.
template <typename Inside>
void InsideRun(int32_t i, float fx, float fy, int32_t& first, int32_t& last, Inside inside) {
    if (first > last) return;
    auto passes = [&](int32_t j) {
        float dx = 0.0f, dy = 0.0f;
        return inside(SquareOffset(i, j, fx, fy, dx, dy));
    };
    const int32_t below = std::clamp(static_cast<int32_t>(std::floor(fx)), first, last);
    const int32_t above = std::clamp(below + 1, first, last);
    const int32_t nearest =
        std::fabs(static_cast<float>(above) - fx) < std::fabs(static_cast<float>(below) - fx) ? above : below;
    if (!passes(nearest)) {
        first = 1;
        last = 0;
        return;
    }
    int32_t lo = first, hi = nearest;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (passes(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    first = lo;
    lo = nearest;
    hi = last;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (passes(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    last = lo;
}

// Narrows the columns [first, last] to those whose pixel column(j), which never falls as j
// grows, lies in the frame.
template <typename Column>
void FrameColumns(int32_t width, int32_t& first, int32_t& last, Column column) {
    while (first <= last && column(first) < 0) ++first;
    while (first <= last && column(last) >= width) --last;
}

// A disk's or a ring's square clipped to the target's rows and to the frame's columns, the
// fractions of its centre, and per column its pixel column, its offset from the centre and that
// squared; the buffers have room for a group of lanes past the last column.
class CSquareColumns {
public:
    CSquareColumns(const CRenderTarget& t, float centerX, float centerY, int32_t radius)
        : CSquareColumns(Clipped(t, centerX, centerY, radius), centerX, centerY) {}
    const CSquareSpan& Span() const { return span_; }
    size_t Count() const { return count_; }
    float Fx() const { return fx_; }
    float Fy() const { return fy_; }
    const int32_t* PixelX() { return px_.Data(); }
    const float* Dx() { return dxs_.Data(); }
    const float* DxSquared() { return dxxs_.Data(); }

private:
    static CSquareSpan Clipped(const CRenderTarget& t, float centerX, float centerY, int32_t radius) {
        CSquareSpan span = BandSquare(t, centerX, centerY, radius);
        FrameColumns(t.width, span.firstColumn, span.lastColumn,
                     [centerX](int32_t j) { return TruncToInt(static_cast<float>(j) + centerX); });
        return span;
    }
    CSquareColumns(const CSquareSpan& span, float centerX, float centerY)
        : span_(span), count_(span.firstColumn > span.lastColumn
                                  ? 0
                                  : static_cast<size_t>(span.lastColumn - span.firstColumn) + 1),
          fx_(centerX - static_cast<float>(TruncToInt(centerX))),
          fy_(centerY - static_cast<float>(TruncToInt(centerY))), px_(count_ + kColumnPadding), dxs_(count_ + kColumnPadding),
          dxxs_(count_ + kColumnPadding) {
        // The padding repeats the last column.
        for (size_t k = 0; k < count_ + kColumnPadding; ++k) {
            const int32_t j = span_.firstColumn + static_cast<int32_t>(count_ == 0 ? 0 : std::min(k, count_ - 1));
            px_[k] = TruncToInt(static_cast<float>(j) + centerX);
            dxs_[k] = static_cast<float>(j) - fx_;
            dxxs_[k] = dxs_[k] * dxs_[k];
        }
    }

    CSquareSpan span_;
    size_t count_;
    float fx_, fy_;
    TCColumnBuffer<int32_t> px_;
    TCColumnBuffer<float> dxs_, dxxs_;
};

// ---- glow disk ---------------------------------------------------------------------------------

// The spectral profile's terms of a disk paint: red, blue and green fade from 2k, 1.1k and k.
struct CSpectralTerms {
    float k, divRed, divBlue, divGreen;
};
inline CSpectralTerms SpectralTerms(const CPaint& p) {
    const float k = p.spectralScale > 1.0f ? p.spectralScale - 1.0f : 0.0f;
    auto divisor = [](float v) { return v > 0.0f ? v : 1.0f; };
    return {k, divisor(1.0f - 2.0f * k), divisor(1.0f - 1.1f * k), divisor(1.0f - k)};
}

// A disk pixel at relative distance q: the argument of its fall-off 1 - q and its colour, which
// the spectral profile fades channel by channel.
struct CDiskShade {
    float q;
    int32_t red, green, blue;
};
inline CDiskShade DiskShade(EGlowProfile profile, const CSpectralTerms& s, float q, int32_t r, int32_t g, int32_t b) {
    CDiskShade shade{q, r, g, b};
    if (profile == EGlowProfile::kSpectral) {
        const float qRed = (q - 2.0f * s.k) / s.divRed;
        const float qBlue = (q - 1.1f * s.k) / s.divBlue;
        const float qGreen = (q - s.k) / s.divGreen;
        auto fade = [](int32_t channel, float qc) {
            if (!(qc >= 0.0f)) return channel;
            return std::max(0, TruncToInt(static_cast<float>(channel) - 255.0f * qc));
        };
        shade.red = fade(r, qRed);
        shade.blue = fade(b, qBlue);
        shade.green = fade(g, qGreen);
        shade.q = (q - s.k) / s.divGreen;
    } else {
        if (profile == EGlowProfile::kHalfRing) shade.q = 2.0f * std::fabs(0.5f - q);
        shade.q = shade.q * shade.q;
    }
    return shade;
}

// The modulated level of a disk pixel with modulation value h.
inline float DiskLevel(bool deep, float h, float mix, float rest) {
    return deep ? h * kDeepColorScale * mix + rest * 32768.0f : h * mix + rest * 255.0f;
}

// Hue shift of a spectral disk pixel whose base the faded colour set.
inline CShiftedHls SpectralShift(const CPaint& p, float q, float h, float mix) {
    const float quarter = q / 4.0f;
    return {static_cast<float>(p.baseHue) + (quarter * quarter + q * h * mix / 1000.0f) * p.hueShift,
            std::min(static_cast<float>(p.baseLightness), 240.0f),
            std::min(static_cast<float>(p.baseSaturation) + 2.0f * q * std::fabs(p.hueShift), 240.0f)};
}

// ---- four-pointed star -------------------------------------------------------------------------

// Columns or rows n = 0, 1, ... while n < 2 size that may reach the frame, from the star's
// corner `start`.
inline void StarOffsets(float size, float start, int32_t limit, int32_t& first, int32_t& last) {
    const float extent = 2.0f * size;
    first = 0;
    last = static_cast<int32_t>(std::ceil(extent)) - 1;
    ClipOffsets(start, limit, first, last);
}

inline int32_t StarRow(int32_t k, float centerY, float size) {
    return TruncToInt(static_cast<float>(k) + centerY - size);
}

// The star's square clipped to the frame and to the target's rows: columns and rows n = 0, 1, ...
// while n < 2 size that may reach them, and the offsets in units of size of the first ones. The
// offsets accumulate column by column and row by row, so the clipped start is reached by the
// same additions.
struct CStarGrid {
    int32_t firstColumn, lastColumn, firstRow, lastRow;
    float step, uFirst, vFirst;
};
inline CStarGrid StarGrid(const CRenderTarget& t, const CStarShape& star) {
    const float size = star.size;
    const float left = star.centerX - size;
    const float top = star.centerY - size;
    CStarGrid g{};
    StarOffsets(size, left, t.width, g.firstColumn, g.lastColumn);
    StarOffsets(size, top, t.height, g.firstRow, g.lastRow);
    NarrowToRows(g.firstRow, g.lastRow, t.rowBegin, t.rowEnd,
                 [&star](int32_t k) { return StarRow(k, star.centerY, star.size); });
    g.step = 1.0f / size;
    g.uFirst = -1.0f - (left - static_cast<float>(TruncToInt(left))) / size;
    for (int32_t n = 0; n < g.firstColumn; ++n) g.uFirst += g.step;
    g.vFirst = -1.0f - (top - static_cast<float>(TruncToInt(top))) / size;
    for (int32_t k = 0; k < g.firstRow; ++k) g.vFirst += g.step;
    return g;
}

// Half the width, in units of the star's size, of the columns of row offset v whose pixels may
// lie inside the unit circle of the rotated offsets (outside it the star gives no light). The
// margin far exceeds the rounding of the rotation, so no pixel inside is left out; infinite when
// the rotation does not keep lengths within reason.
inline double StarRowHalfWidth(float c, float sn, float v) {
    const double k = static_cast<double>(c) * c + static_cast<double>(sn) * sn;
    if (!(k > 0.5)) return HUGE_VAL;
    const double w = 1.002 / k - static_cast<double>(v) * v;
    return w > 0.0 ? std::sqrt(w) : -1.0;
}

// The first of the columns [from, end) whose offset fails `below`, a test that holds up to
// `target` and fails from there on (std::partition_point over offsets that never fall). The
// offsets are nearly evenly spaced, so the search starts where `target` lies between those of the
// run's ends and steps to the answer; far off, it bisects the side the answer lies on.
template <typename Below>
size_t OffsetPartition(const float* us, size_t from, size_t end, double target, Below below) {
    if (from >= end) return from;
    size_t at = from;
    const double u0 = us[from], span = static_cast<double>(us[end - 1]) - u0;
    const double place = (target - u0) / span * static_cast<double>(end - 1 - from);
    if (place > 0.0) at = place < static_cast<double>(end - from) ? from + static_cast<size_t>(place) : end;
    for (int step = 0; step < 4; ++step) {
        if (at > from && !below(us[at - 1]))
            --at;
        else if (at < end && below(us[at]))
            ++at;
        else
            return at;
    }
    if (at > from && !below(us[at - 1])) return static_cast<size_t>(std::partition_point(us + from, us + at, below) - us);
    return static_cast<size_t>(std::partition_point(us + at, us + end, below) - us);
}
// The columns with offsets u < lo, then those with u <= hi, from `from` on.
inline size_t OffsetsBelow(const float* us, size_t from, size_t end, double lo) {
    return OffsetPartition(us, from, end, lo, [lo](float u) { return static_cast<double>(u) < lo; });
}
inline size_t OffsetsUpTo(const float* us, size_t from, size_t end, double hi) {
    return OffsetPartition(us, from, end, hi, [hi](float u) { return !(static_cast<double>(u) > hi); });
}

// The columns of [first, end) of row offset v whose rotated offsets (rx, ry) may light a star
// pixel, as up to five runs in rising order. Inside the unit circle a pixel stays dark exactly
// where (1 - |rx|)^2 + (1 - |ry|)^2 <= 1, that is inside one of the four unit discs centred on
// (+-1, +-1), each of which lies in its own quadrant. Along the row each disc covers an interval
// of u, found in double; the columns of its inner part are left out, the part whose depth inside
// the disc (1 less the squared distance from its centre) is at least kDepth, which exceeds the
// float rounding of the loop's weight (a few 1e-6) many times over. Rotations that do not keep
// lengths within reason leave the whole row.
struct CColumnRuns {
    static constexpr int kMax = 5;
    size_t first[kMax], end[kMax];
    int count;
};
inline CColumnRuns StarLitRuns(const float* us, size_t first, size_t end, float c, float sn, float v) {
    constexpr double kMargin = 0.01;  // u trimmed from each end of a disc's interval
    constexpr double kDepth = 1e-4;
    struct CCut {
        double lo, hi;
    } cuts[4];
    int cutCount = 0;
    const double dc = c, ds = sn, dv = v;
    const double k = dc * dc + ds * ds;
    if (k > 0.5 && k < 2.0) {
        for (const double sx : {-1.0, 1.0})
            for (const double sy : {-1.0, 1.0}) {
                // |(rx, ry) - (sx, sy)|^2 - 1 = k u^2 - 2 b u + e
                const double b = dc * sx + ds * sy;
                const double e = (dv * ds + sx) * (dv * ds + sx) + (dv * dc - sy) * (dv * dc - sy) - 1.0;
                const double half = std::sqrt(b * b - k * e) / k;
                // The depth at u = lo + kMargin is k kMargin (2 half - kMargin); NaN when the row
                // misses the disc.
                if (!(k * kMargin * (2.0 * half - kMargin) >= kDepth)) continue;
                cuts[cutCount++] = {b / k - half + kMargin, b / k + half - kMargin};
            }
    }
    // In rising order of their starts.
    for (int n = 1; n < cutCount; ++n)
        for (int m = n; m > 0 && cuts[m].lo < cuts[m - 1].lo; --m) std::swap(cuts[m], cuts[m - 1]);
    CColumnRuns runs{};
    size_t from = first;
    auto add = [&runs](size_t a, size_t z) {
        if (a >= z) return;
        runs.first[runs.count] = a;
        runs.end[runs.count] = z;
        ++runs.count;
    };
    // u never falls from column to column.
    for (int n = 0; n < cutCount && from < end; ++n) {
        const size_t cutFrom = OffsetsBelow(us, from, end, cuts[n].lo);
        const size_t cutEnd = OffsetsUpTo(us, cutFrom, end, cuts[n].hi);
        add(from, cutFrom);
        from = cutEnd;
    }
    add(from, end);
    return runs;
}

// The star's columns whose pixel lies in the frame (u reaches the first by the same additions):
// per column its offset u, the offset in pixels and the pixel column. The buffers have room for
// a group of lanes past the last column.
class CStarColumns {
public:
    CStarColumns(const CRenderTarget& t, const CStarShape& star) : CStarColumns(star, ClippedGrid(t, star)) {}
    const CStarGrid& Grid() const { return grid_; }
    size_t Count() const { return count_; }
    const float* U() { return us_.Data(); }
    const float* OffsetX() { return xrs_.Data(); }
    const int32_t* PixelX() { return pxs_.Data(); }
    // Columns [first, end) of row offset v that may lie inside the star's circle.
    bool RowRun(float v, size_t& first, size_t& end) {
        const double half = StarRowHalfWidth(star_.cosAngle, star_.sinAngle, v);
        if (half < 0.0) return false;
        // The offsets never fall from column to column: the columns with |u| <= half.
        const float* us = us_.Data();
        first = OffsetsBelow(us, 0, count_, -half);
        end = OffsetsUpTo(us, first, count_, half);
        return true;
    }

private:
    static int32_t Column(const CStarShape& star, int32_t n) {
        return TruncToInt(static_cast<float>(n) + star.centerX - star.size);
    }
    static CStarGrid ClippedGrid(const CRenderTarget& t, const CStarShape& star) {
        CStarGrid grid = StarGrid(t, star);
        const int32_t clippedFirst = grid.firstColumn;
        FrameColumns(t.width, grid.firstColumn, grid.lastColumn, [&star](int32_t n) { return Column(star, n); });
        for (int32_t n = clippedFirst; n < grid.firstColumn; ++n) grid.uFirst += grid.step;
        return grid;
    }
    static size_t ColumnCount(const CStarGrid& g) {
        return g.firstColumn > g.lastColumn ? 0 : static_cast<size_t>(g.lastColumn - g.firstColumn) + 1;
    }
    CStarColumns(const CStarShape& star, const CStarGrid& grid)
        : star_(star), grid_(grid), count_(ColumnCount(grid)), us_(count_ + kColumnPadding), xrs_(count_ + kColumnPadding),
          pxs_(count_ + kColumnPadding) {
        const float twoSize = 2.0f * star.size;
        float u = grid.uFirst;
        for (size_t j = 0; j < count_; ++j, u += grid.step) {
            us_[j] = u;
            xrs_[j] = twoSize * u;
            pxs_[j] = Column(star, grid.firstColumn + static_cast<int32_t>(j));
        }
        for (size_t j = count_; j < count_ + kColumnPadding; ++j) {
            us_[j] = xrs_[j] = 0.0f;
            pxs_[j] = 0;
        }
    }

    const CStarShape& star_;
    CStarGrid grid_;
    size_t count_;
    TCColumnBuffer<float> us_, xrs_;
    TCColumnBuffer<int32_t> pxs_;
};

// ---- halo ring ---------------------------------------------------------------------------------

// Fall-off argument q of the ring's type at relative distance q; types 5 to 8 also give the
// pixel's hue shift.
inline float RingProfile(const CRingShape& ring, float contrast, float q, float& hueShift) {
    switch (ring.type) {
        case ERingType::kBlink:
            if (q >= ring.edge) return std::fabs(ring.edge - q) / ring.e;
            return std::sqrt(std::min(1.0f, std::fabs(ring.edge - q) * (0.7f + contrast)));
        case ERingType::kSoft:
            return std::sqrt(q);
        case ERingType::kBand:
        case ERingType::kBandRainbow:
        case ERingType::kArc: {
            float v = 1.0f;
            if (q >= ring.inner)
                v = std::fabs(ring.inner - q) / ring.thickness;
            else if (ring.type != ERingType::kArc || q >= ring.inner2)
                v = 1.0f - (q - ring.inner2) / ring.thickness;
            return v * v;
        }
        case ERingType::kShadeRim:
        case ERingType::kArcRim: {
            const float sign = ring.type == ERingType::kShadeRim ? -1.0f : 1.0f;
            if (q >= ring.edge) {
                const float v = std::fabs(ring.edge - q) / ring.e;
                hueShift = sign * 30.0f * std::sqrt(v);
                return v;
            }
            hueShift = 0.0f;
            return std::sqrt(std::min(1.0f, 0.25f * std::fabs(ring.edge - q)));
        }
        case ERingType::kShadeHalves:
        case ERingType::kArcHalves: {
            const float sign = ring.type == ERingType::kShadeHalves ? -1.0f : 1.0f;
            if (q < 0.5f) {
                hueShift = sign * 10.0f;
                return 10.0f * std::fabs(0.5f - q);
            }
            hueShift = sign * 3.0f;
            return 2.0f * std::fabs(0.5f - q);
        }
        default:
            return q;
    }
}

// The direction of a ring pixel in degrees, as the arc compares it.
inline float ArcDegrees(float theta) {
    return static_cast<float>(static_cast<double>(theta) * 180.0 / 3.14159265358979323846);
}

// Strength of an arc of a ring at direction t (degrees) for the arc from a0 to a1 with its
// full-strength middle from b0 to b1 and fade width f; 0 outside the arc.
inline float ArcFactor(float t, float a0, float a1, float b0, float b1, float f) {
    const bool inOrder = a1 >= a0 && a0 <= t && t <= a1;
    // Equal ends make the whole ring inside.
    if (!inOrder && !(a0 >= a1 && (t >= a0 || t <= a1))) return 0.0f;
    if (inOrder) {
        if (t <= b0) return (t - a0) / f;
        if (t >= b1) return (a1 - t) / f;
        return 1.0f;
    }
    // The arc crosses 0 degrees.
    if (a0 > 180.0f && b0 < 180.0f && t <= b0) return 1.0f - std::min(1.0f, (b0 - t) / f);
    if (b1 > 180.0f && a1 < 180.0f && t >= b1) return std::min(1.0f, (a1 + 360.0f - t) / f);
    if (t >= a0) return std::min(1.0f, (t - a0) / f);
    if (t <= a1) return std::min(1.0f, (a1 - t) / f);
    return 1.0f;
}

// The moire mix's factor of a ring pixel whose twin-ray distance is a.
inline float RingMoire(float a, float mix, float rest) { return mix * 0.1f * (5.0f + std::max(0.0f, 10.0f - a)) + rest; }

// The hue-shift weight of a ring pixel at relative distance q0.
inline float RingShiftWeight(const CRingShape& ring, float q0) {
    return ring.type == ERingType::kBandRainbow ? 10.0f * std::fabs(q0 - ring.inner2) + 1.0f : 5.0f * q0;
}
