/*
 * Sends one recorded primitive to the drawing code for its kind. The visitor holds the target, the
 * recorded paint and a kernel table, and std::visit picks the overload for the shape's
 * alternative. Pixels are plotted directly at the target's depth, and every other kind goes to its
 * function pointer in the table.
 */
#include "render/raster_shape.h"

#include <variant>

#include "render/kernels/pixel_plot.h"
#include "render/kernels/raster_lanes.h"

namespace {

// Each kind through its kernel, on a copy of the paint (the per-pixel hue shift changes it).
struct CRasterVisit {
    const CRenderTarget& target;
    const CPaint& paint;
    const CLaneKernels& kernels;
    void operator()(const CPixelShape& pixel) const {
        // Single pixels use no table entry, so they draw the same whichever kernel row is passed.
        AtTargetDepth(target, [&]<typename T>() { PlotPixel<T>(target, paint, pixel.x, pixel.y, pixel.intensity); });
    }
    void operator()(const CGlowDiskShape& disk) const {
        CPaint p = paint;
        kernels.glowDisk(target, p, disk);
    }
    void operator()(const CStarShape& star) const {
        CPaint p = paint;
        kernels.star(target, p, star);
    }
    void operator()(const CRingShape& ring) const {
        CPaint p = paint;
        kernels.ring(target, p, ring);
    }
    void operator()(const CSpriteShape& sprite) const {
        CPaint p = paint;
        kernels.sprite(target, p, sprite);
    }
    void operator()(const CPolygonShape& polygon) const {
        CPaint p = paint;
        kernels.polygon(target, p, polygon);
    }
};

}  // namespace

// The table's shape pointers are called without a null check, so every row passed here must have
// all five set.
void RasterShape(const CRenderTarget& target, const CPaint& paint, const CDrawShape& shape,
                 const CLaneKernels& kernels) {
    std::visit(CRasterVisit{target, paint, kernels}, shape);
}
