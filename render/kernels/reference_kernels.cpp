// The reference row of the kernel table: the plain loops, pixel by pixel as each element is
// defined, that every other row must match bit for bit.
#include <cstddef>
#include <cstdint>

#include "render/kernels/hls.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/raster_lanes.h"
#include "render/kernels/reference_loops.h"

namespace {

// Builds one paint from the blend code, mask flag and fixed colour, then sends each of the n
// pixels through PlotPixel one by one, so it defines the result the vector span blenders must
// match.
void BlendSpanPlain(const CRenderTarget& t, EBlend code, bool maskBySource, int32_t y, int32_t x0, int32_t n,
                    const float* light, const CSpanColors* colors, const int32_t rgb[3]) {
    CPaint paint;
    paint.SetBlend(code);
    paint.SetMaskBySource(maskBySource);
    paint.SetColor(rgb[0], rgb[1], rgb[2]);
    // The loop is built for the pixel type that AtTargetDepth picks from the target, so one body
    // serves both depths.
    AtTargetDepth(t, [&]<typename T>() {
        for (int32_t k = 0; k < n; ++k) {
            // A per-pixel colour replaces rgb only when colors is given; otherwise every pixel
            // keeps the colour set above.
            if (colors != nullptr) paint.SetColor(colors->r[k], colors->g[k], colors->b[k]);
            PlotPixel<T>(t, paint, x0 + k, y, light[k]);
        }
    });
}

// Turns a conversion of one triple into the table's array form; n of 0 writes nothing.
template <void (*Convert)(int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&)>
void ConvertEach(const int32_t* a, const int32_t* b, const int32_t* c, int32_t* x, int32_t* y, int32_t* z, size_t n) {
    for (size_t k = 0; k < n; ++k) Convert(a[k], b[k], c[k], x[k], y[k], z[k]);
}

// The plain loops take their paint by value, so these wrappers hand each one a copy and leave the
// caller's paint unchanged.
constexpr CLaneKernels kReferenceKernels = {
    .glowDisk = [](const CRenderTarget& t, CPaint& p, const CGlowDiskShape& s) { RasterGlowDiskPlain(t, p, s); },
    .star = [](const CRenderTarget& t, CPaint& p, const CStarShape& s) { RasterFourPointStarPlain(t, p, s); },
    .ring = [](const CRenderTarget& t, CPaint& p, const CRingShape& s) { RasterHaloRingPlain(t, p, s); },
    .polygon = [](const CRenderTarget& t, CPaint& p, const CPolygonShape& s) { RasterPolygonPlain(t, p, s); },
    .sprite = [](const CRenderTarget& t, CPaint& p, const CSpriteShape& s) { RasterSpritePlain(t, p, s); },
    .mixRow8 = MixRowPlain<uint8_t>,
    .mixRow16 = MixRowPlain<uint16_t>,
    .blendSpan = BlendSpanPlain,
    .hlsToColor = ConvertEach<HlsToColor>,
    .colorToHls = ConvertEach<ColorToHls>,
};

}  // namespace

// Unlike the SSE2 and AVX2 rows, this row is never null.
const CLaneKernels* ReferenceKernels() { return &kReferenceKernels; }
