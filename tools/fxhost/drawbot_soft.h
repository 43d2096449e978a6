// The reference host's drawing suites: a software implementation of the four Drawbot suites,
// of "PF Effect Custom UI Suite" 1 (the drawing reference) and of "PF AE App Suite" 6 (redraw
// requests, recorded), drawing into an RGBA picture.
//
// Rasterising rules, in pixel units with pixel (x, y) covering [x, x+1) x [y, y+1):
// - a filled rectangle covers the pixels whose centre lies in [left, left + width) x
//   [top, top + height) (a negative width or height spans to the other side);
// - a stroked rectangle with pen width p covers the pixels whose centre lies within the band of
//   width p centred on its outline, with the band's inner edges exclusive and outer edges
//   inclusive: pen 1 on a rectangle with integer corners paints columns left and left + width
//   and rows top and top + height;
// - an image is placed with its top-left pixel at the origin rounded down, its first row on top;
// - colours blend over the picture: channel = round(src x alpha + dst x (1 - alpha)) for red,
//   green and blue, and alpha = round(255 x (a + dst a x (1 - a))), where a is the colour's
//   alpha (images: the draw opacity).
#pragma once

#include <cstdint>
#include <vector>

#include "host/pf_api.h"

struct CSoftImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height pixels, top row first, red, green, blue, alpha

    CSoftImage() = default;
    CSoftImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// One DrawImage call, as the drawing code asked for it.
struct CSoftImageDraw {
    int width;
    int height;
    float x;
    float y;
    float opacity;
};

// The suite of that name and version, or null when the soft host has none.
const void* SoftDrawbotSuite(const char* name, int version);

// Where drawing goes; null (the start) gives every event no drawing reference.
void SetSoftDrawbotTarget(CSoftImage* image);

// Recorded PF_InvalidateRect rectangles and DrawImage calls since the last reset.
const std::vector<PF_Rect>& SoftInvalidatedRects();
const std::vector<CSoftImageDraw>& SoftImageDraws();
void ResetSoftDrawbotRecords();

// Drawbot objects made and not yet released, for leak checks.
long SoftDrawbotLiveObjects();
