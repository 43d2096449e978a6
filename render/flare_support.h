// Helpers the lens-flare drawers share: the guard that lets an element whose settings are not
// drawable numbers, or that would lay out more pieces than any parameter allows by far, draw
// nothing at all; points on the flare axis.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "render/render_math.h"

// Ten times the largest piece count the effect's parameters can ask for; a count above it
// comes from a damaged preset and would only stall the render.
constexpr int32_t kMaxFlarePieces = 100000;

inline bool AllDrawable(std::initializer_list<float> values) {
    for (float v : values)
        if (!IsDrawable(v)) return false;
    return true;
}

// The point at `share` of the way from (x0, y0) to (x1, y1).
struct CAxisPoint {
    float x, y;
};
inline CAxisPoint AlongAxis(float x0, float y0, float x1, float y1, float share) {
    return {x0 * (1.0f - share) + x1 * share, y0 * (1.0f - share) + y1 * share};
}
