// The radial primitives' raster loops, fast: what a primitive's pixels share is taken once, pixels
// whose light is provably 0 skip the rest of their work, and hue-shifted colours of repeating
// triples are not converted again. Every value a pixel gets comes from the same operations in the
// same order as in the plain loops of radial.cpp, which the tests hold these to bit for bit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/numeric.h"
#include "render/pixel_plot.h"
#include "render/pixel_writer.h"
#include "render/radial.h"
#include "render/radial_parts.h"
#include "render/render_math.h"

namespace {

// A buffer for a primitive's columns: on the stack when they are few.
template <typename V>
class TCColumnBuffer {
public:
    explicit TCColumnBuffer(size_t n) {
        if (n > kLocal) heap_.resize(n);
        data_ = n > kLocal ? heap_.data() : local_;
    }
    V& operator[](size_t k) { return data_[k]; }

private:
    static constexpr size_t kLocal = 512;
    V local_[kLocal];
    std::vector<V> heap_;
    V* data_;
};

// ---- four-pointed star -------------------------------------------------------------------------

// Half the width, in units of the star's size, of the columns of row offset v whose pixels may
// lie inside the unit circle of the rotated offsets (outside it the star gives no light). The
// margin far exceeds the rounding of the rotation, so no pixel inside is left out; infinite when
// the rotation does not keep lengths within reason.
double StarRowHalfWidth(float c, float sn, float v) {
    const double k = static_cast<double>(c) * c + static_cast<double>(sn) * sn;
    if (!(k > 0.5)) return HUGE_VAL;
    const double w = 1.002 / k - static_cast<double>(v) * v;
    return w > 0.0 ? std::sqrt(w) : -1.0;
}

template <typename T>
void StarLoopFast(const CRenderTarget& t, CPaint& p, const CStarShape& star) {
    const float size = star.size, centerX = star.centerX, centerY = star.centerY;
    const float c = star.cosAngle, sn = star.sinAngle;
    constexpr float M = TCDepth<T>::kMax;
    const float mix = p.modMix;
    const EModulation m = p.modType;
    // A rotation of NaNs gives no pixel any light.
    if (t.Out<T>() == nullptr || !std::isfinite(c) || !std::isfinite(sn)) return;

    CStarGrid grid = StarGrid(t, star);
    // Only the columns whose pixel lies in the frame; the pixel column never falls as n grows.
    auto column = [&](int32_t n) { return TruncToInt(static_cast<float>(n) + centerX - size); };
    while (grid.firstColumn <= grid.lastColumn && column(grid.firstColumn) < 0) {
        grid.uFirst += grid.step;
        ++grid.firstColumn;
    }
    while (grid.firstColumn <= grid.lastColumn && column(grid.lastColumn) >= t.width) --grid.lastColumn;
    if (grid.firstColumn > grid.lastColumn) return;

    // Per column: its offset u, the offset in pixels and the pixel column.
    const size_t count = static_cast<size_t>(grid.lastColumn - grid.firstColumn) + 1;
    TCColumnBuffer<float> us(count), xrs(count);
    TCColumnBuffer<int32_t> pxs(count);
    const float twoSize = 2.0f * size;
    float u = grid.uFirst;
    for (size_t j = 0; j < count; ++j, u += grid.step) {
        us[j] = u;
        xrs[j] = twoSize * u;
        pxs[j] = column(grid.firstColumn + static_cast<int32_t>(j));
    }

    TCPixelWriter<T> writer(t, p);
    CHlsCache hls;
    const bool rays = m == EModulation::kRays || m == EModulation::kTwistedRays;
    float v = grid.vFirst;
    for (int32_t k = grid.firstRow; k <= grid.lastRow; ++k, v += grid.step) {
        const double half = StarRowHalfWidth(c, sn, v);
        if (half < 0.0) continue;
        // The offsets rise with the column: the columns with |u| <= half.
        size_t j = 0, end = count;
        while (j < end && static_cast<double>(us[j]) < -half) ++j;
        while (end > j && static_cast<double>(us[end - 1]) > half) --end;
        const int32_t py = StarRow(k, centerY, size);
        const float yr = twoSize * v;
        for (; j < end; ++j) {
            const float uj = us[j];
            const float rx = uj * c - v * sn;
            const float ry = uj * sn + v * c;
            const float ax = 1.0f - std::fabs(rx);
            const float ay = 1.0f - std::fabs(ry);
            float q = ax * ax + ay * ay - 1.0f;
            if (rx * rx + ry * ry > 1.0f) q = 0.0f;
            const float weight = ClampUnit(ClampUnit(q) * p.opacity);
            // No light whatever the level: the pixel is left as it is.
            if (weight == 0.0f) continue;

            const float xr = xrs[j];
            const float d = std::sqrt(xr * xr + yr * yr);
            const float theta = rays ? PixelDirection(xr, yr, d) : 0.0f;
            const float h = ModulationValue(p, m, d, theta, xr, yr);
            float level = M;
            if (m != EModulation::kNone) level = (h * mix + (1.0f - mix) * 255.0f) * (t.deep ? kDeepColorScale : 1.0f);
            const float intensity = level * weight;
            if (!(intensity > 0.0f)) continue;
            if (p.hueShiftOn) {
                const CShiftedHls shifted = RadialShift(p, d / size, h, mix);
                hls.SetShiftedColor(p, shifted.hue, shifted.lightness, shifted.saturation);
                writer.SetColor(p.colorR, p.colorG, p.colorB);
            }
            writer.Put(pxs[j], py, intensity);
        }
    }
}

}  // namespace

void RasterGlowDisk(const CRenderTarget& target, CPaint paint, const CGlowDiskShape& disk) {
    RasterGlowDiskPlain(target, paint, disk);
}

void RasterFourPointStar(const CRenderTarget& target, CPaint paint, const CStarShape& star) {
    AtTargetDepth(target, [&]<typename T>() { StarLoopFast<T>(target, paint, star); });
}

void RasterHaloRing(const CRenderTarget& target, CPaint paint, const CRingShape& ring) {
    RasterHaloRingPlain(target, paint, ring);
}

void RasterSprite(const CRenderTarget& target, CPaint paint, const CSpriteShape& sprite) {
    RasterSpritePlain(target, paint, sprite);
}
