// Maps of the input layer that emission from pixels and from the alpha contour need, built at
// output coordinates for one render, row band by row band.
#pragma once

#include <cstdint>

struct CGlintFrame;

// The mean of red, green and blue (0..255 in both depths) where the pixel is not transparent
// and not black, else 0: width x height floats, page-allocated; null when that fails.
float* BuildSourceBrightnessMap(const CGlintFrame& frame);
// 255 where the pixel is not transparent, else 0: width x height bytes, page-allocated.
uint8_t* BuildSourceAlphaMask(const CGlintFrame& frame);
