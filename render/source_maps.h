// Maps of the input layer that emission from pixels and from the alpha contour need, built at
// output coordinates for one render, row band by row band.
#pragma once

#include <cstdint>

struct CGlintRenderState;

// The mean of red, green and blue (0..255 in both depths) where the pixel is not transparent
// and not black, else 0: width x height floats, page-allocated; null when that fails.
float* BuildSourceBrightnessMap(const CGlintRenderState& state);
// 255 where the pixel is not transparent, else 0: width x height bytes, page-allocated.
uint8_t* BuildSourceAlphaMask(const CGlintRenderState& state);
