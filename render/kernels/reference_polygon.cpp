// The plain fill of a ray polygon, pixel by pixel as its shading rule defines it: the reference row
// of the kernel table, which every other row must match bit for bit.
#include <cmath>
#include <cstdint>

#include "render/kernels/pixel_plot.h"
#include "render/kernels/polygon_parts.h"
#include "render/kernels/reference_loops.h"

namespace {

// Lights the pixels of a polygon one by one as its shading rule defines it.
template <typename T>
class TCPlainShader {
public:
    TCPlainShader(const CRenderTarget& target, CPaint& paint, const CPolygonShape& polygon)
        : t_(target), p_(paint), g_(polygon) {}
    void Pixel(int32_t x, int32_t y, float intensity);
    template <EShadeRule R>
    void PixelAs(int32_t x, int32_t y, float intensity);
    void Span(int32_t y, int32_t begin, int32_t end) {
        for (int32_t x = begin; x < end; ++x) Pixel(x, y, TCDepth<T>::kMax);
    }

private:
    const CRenderTarget& t_;
    CPaint& p_;
    const CPolygonShape& g_;
};

template <typename T>
void TCPlainShader<T>::Pixel(int32_t x, int32_t y, float intensity) {
    AtShadeRule(p_.shadeRule, [&]<EShadeRule R>() { PixelAs<R>(x, y, intensity); });
}

template <typename T>
template <EShadeRule R>
void TCPlainShader<T>::PixelAs(int32_t x, int32_t y, float intensity) {
    CPaint& st = p_;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    auto distance = [&](int k) {
        const CEdgeLine& line = g_.edgeLines[k];
        return std::fabs(line.a * fx + line.b * fy + line.c) / line.n;
    };
    const float l = distance(0) / g_.length;
    float g = RuleLight<R>(st, g_, l, distance);
    if (st.hueShiftOn && g != 0.0f) {
        const CShiftedHls shifted = RuleShift<R>(RayHueBase(st), g_, l, distance);
        ApplyRuleShift<R>(st, shifted, g, [](CPaint& p, float h, float l, float s) { SetShiftedColor(p, h, l, s); });
    }
    g = ClampUnit(g * st.opacity);
    PlotPixel<T>(t_, st, x, y, intensity * g);
}

}  // namespace

void RasterPolygonPlain(const CRenderTarget& target, CPaint paint, const CPolygonShape& polygon) {
    AtTargetDepth(target, [&]<typename T>() {
        TCPlainShader<T> shader(target, paint, polygon);
        TCPolygonScan<T, TCPlainShader<T>>(target, paint, polygon, shader).ScanFill();
    });
}
