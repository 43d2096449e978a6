// The fast fill of a ray polygon: the lane kernel of the processor's vector path (raster_lanes.h),
// or the one-pixel shader of polygon_parts.h with the shading rule chosen once per polygon.
#include "render/pixel_plot.h"
#include "render/polygon_parts.h"
#include "render/raster_lanes.h"
#include "render/ray_polygon.h"


void RasterPolygon(const CRenderTarget& target, CPaint paint, const CPolygonShape& polygon) {
    if (const CLaneKernels* lanes = ActiveKernels()) return lanes->polygon(target, paint, polygon);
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
