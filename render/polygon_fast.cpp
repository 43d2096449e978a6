#include "render/ray_polygon.h"

void RasterPolygon(const CRenderTarget& target, CPaint paint, const CPolygonShape& polygon) {
    RasterPolygonPlain(target, paint, polygon);
}
