// The fast fill of a ray polygon: the shading rule is chosen once per polygon instead of per pixel,
// what a row or the paint shares is taken once, pixels without light skip the hue shift and the
// writer, and hue-shifted colours of a repeated triple are not converted again. Each pixel's value
// comes from the same operations in the same order as in the plain fill of ray_polygon.cpp, which
// the tests hold this one to bit for bit.
#include "render/pixel_plot.h"
#include "render/polygon_parts.h"
#include "render/ray_polygon.h"

namespace {

template <typename T, EShadeRule R>
class TCFastShader {
public:
    TCFastShader(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon)
        : p_(paint), g_(polygon), hue_(RayHueBase(paint)), writer_(target, paint) {}

    void Pixel(int32_t x, int32_t y, float intensity) {
        float bfy[3];
        RowTerms(y, bfy);
        Shade(x, y, bfy, intensity);
    }
    void Span(int32_t y, int32_t begin, int32_t end) {
        float bfy[3];
        RowTerms(y, bfy);
        for (int32_t x = begin; x < end; ++x) Shade(x, y, bfy, TCDepth<T>::kMax);
    }

private:
    CPaint& p_;
    const CPolygonShape& g_;
    const CRayHueBase hue_;
    TCPixelWriter<T> writer_;
    CHlsCache hls_;

    // b y of each line: the distance a x + b y + c adds it first.
    void RowTerms(int32_t y, float bfy[3]) const {
        const float fy = static_cast<float>(y);
        for (int k = 0; k < 3; ++k) bfy[k] = g_.edgeLines[k].b * fy;
    }

    FX_ALWAYS_INLINE void Shade(int32_t x, int32_t y, const float bfy[3], float intensity) {
        const float fx = static_cast<float>(x);
        auto distance = [&](int k) {
            const CEdgeLine& line = g_.edgeLines[k];
            return std::fabs(line.a * fx + bfy[k] + line.c) / line.n;
        };
        const float l = distance(0) / g_.length;
        float g = RuleLight<R>(p_, g_, l, distance);
        // Without light the pixel is left as it is: rule 1's colour weight lies in 0.5 .. 1, so it
        // cannot bring light where the opacity alone gives none.
        float light = ClampUnit(g * p_.opacity);
        if (light == 0.0f) return;
        if (p_.hueShiftOn) {
            const CShiftedHls shifted = RuleShift<R>(hue_, g_, l, distance);
            ApplyRuleShift<R>(p_, shifted, g, [this](CPaint& p, float h, float lt, float s) {
                hls_.SetShiftedColor(p, h, lt, s);
                writer_.SetColor(p.colorR, p.colorG, p.colorB);
            });
            if constexpr (R == EShadeRule::kBar) light = ClampUnit(g * p_.opacity);
        }
        writer_.Put(x, y, intensity * light);
    }
};

}  // namespace

void RasterPolygon(const CRenderTarget& target, CPaint paint, const CPolygonShape& polygon) {
    AtTargetDepth(target, [&]<typename T>() {
        if (target.Out<T>() == nullptr) return;
        AtShadeRule(paint.shadeRule, [&]<EShadeRule R>() {
            // A rule no value names lights nothing.
            if constexpr (R == EShadeRule::kSpike || R == EShadeRule::kBar || R == EShadeRule::kAxis ||
                          R == EShadeRule::kSideEdge || R == EShadeRule::kAxisFromCenter ||
                          R == EShadeRule::kAxisRoot || R == EShadeRule::kSideRoot) {
                TCFastShader<T, R> shader(target, paint, polygon);
                TCPolygonScan<T, TCFastShader<T, R>>(target, paint, polygon, shader).ScanFill();
            }
        });
    });
}
