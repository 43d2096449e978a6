// The emitter of one render, shared by the particle and the rays effects: the path the parameters
// describe, prepared for the frame, and the map of the layer that a pixel emitter picks from.
#pragma once

#include <cstdint>

#include "geometry/emitter_path.h"
#include "host/pf_api.h"

class CSourceMapCache;
struct CGlintFrame;

// Built at the start of a render, after the frame is set up. It builds the map the chosen
// standard path needs (the brightness map of "Source as raster mask", the alpha mask of "Contour
// alpha channel"), checks out a chosen mask path or measures the shape, traces the contour, and
// lets a chosen mask stand in for the standard path. What it took goes back when it goes: maps and
// contour freed, the mask path checked in, the suites released, also when the host stops the
// render while they are being built. With a cache, the brightness map
// and the traced contour of a layer that has not changed are taken from it instead of built again.
class CEmitterFrame {
public:
    CEmitterFrame(const CEmitterPath& fromParams, const CGlintFrame& frame, PF_InData* in_data,
                  CSourceMapCache* cache = nullptr);
    ~CEmitterFrame();
    CEmitterFrame(const CEmitterFrame&) = delete;
    CEmitterFrame& operator=(const CEmitterFrame&) = delete;

    const CEmitterPath& Path() const { return path_; }
    // Frame-sized brightness of the layer for the raster emitter; null for every other kind.
    const float* BrightnessMap() const { return brightness_; }
    // False when there is nothing to emit from: a kind no choice names, or a map that could not
    // be had (unless a mask path stands in).
    bool CanEmit() const { return canEmit_; }

private:
    void Release();

    CEmitterPath path_;
    PF_InData* in_data_;
    float* brightness_ = nullptr;
    bool canEmit_ = false;
};
