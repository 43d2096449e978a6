#include "render/raster_shape.h"

#include <variant>

#include "render/pixel_plot.h"

namespace {

struct CRasterVisit {
    const CRenderTarget& target;
    const CPaint& paint;
    bool plain;
    void operator()(const CPixelShape& pixel) const {
        AtTargetDepth(target, [&]<typename T>() { PlotPixel<T>(target, paint, pixel.x, pixel.y, pixel.intensity); });
    }
    void operator()(const CGlowDiskShape& disk) const {
        plain ? RasterGlowDiskPlain(target, paint, disk) : RasterGlowDisk(target, paint, disk);
    }
    void operator()(const CStarShape& star) const {
        plain ? RasterFourPointStarPlain(target, paint, star) : RasterFourPointStar(target, paint, star);
    }
    void operator()(const CRingShape& ring) const {
        plain ? RasterHaloRingPlain(target, paint, ring) : RasterHaloRing(target, paint, ring);
    }
    void operator()(const CSpriteShape& sprite) const {
        plain ? RasterSpritePlain(target, paint, sprite) : RasterSprite(target, paint, sprite);
    }
    void operator()(const CPolygonShape& polygon) const {
        plain ? RasterPolygonPlain(target, paint, polygon) : RasterPolygon(target, paint, polygon);
    }
};

}  // namespace

void RasterShape(const CRenderTarget& target, const CPaint& paint, const CDrawShape& shape, ERasterLoops loops) {
    std::visit(CRasterVisit{target, paint, loops == ERasterLoops::kPlain}, shape);
}
