// Maps of the input layer that emission from pixels and from the alpha contour need, built at
// output coordinates for one render, row band by row band.
#pragma once

#include <cstdint>
#include <vector>

struct CGlintFrame;

// The mean of red, green and blue (0..255 in both depths) where the pixel is not transparent
// and not black, else 0: width x height floats, page-allocated; null when that fails.
float* BuildSourceBrightnessMap(const CGlintFrame& frame);
// 255 where the pixel is not transparent, else 0: width x height bytes, page-allocated.
uint8_t* BuildSourceAlphaMask(const CGlintFrame& frame);

// The layer the last frame's maps read, kept with what was built from it, so that work which
// depends on the layer's pixels alone is done once while they stay the same. The module's
// renderer holds it. The layer is compared byte for byte, never by a digest, so a kept result is
// only ever used for the very pixels it was built from. A frame still gets its maps as page
// blocks of its own, which it frees: without one it draws nothing, kept or not.
class CSourceMapCache {
public:
    // A number naming the frame's layer: the one of the last call when its size, depth and every
    // byte of the pixels the maps read are the same, a new one otherwise (and what Keep kept for
    // the old one is freed); 0 when the layer cannot be kept (no memory, or the host stopped the
    // render while it was being taken).
    uint64_t LayerGeneration(const CGlintFrame& frame);
    // BuildSourceBrightnessMap, copied from the one kept for the same layer when there is one (a
    // copy the host stopped holds only the rows it reached).
    float* BrightnessMap(const CGlintFrame& frame);
    // Bytes a caller kept for the layer of `generation` under `tag` (its own encoding of what it
    // built and the settings it built it with); null when there are none.
    const std::vector<uint8_t>* Kept(uint64_t generation, uint64_t tag) const;
    // Keeps the bytes for the layer of `generation` under `tag`, in place of what was kept before.
    void Keep(uint64_t generation, uint64_t tag, std::vector<uint8_t> bytes);
    // Forgets the layer and everything kept with it.
    void Clear();

private:
    struct CLayerKey {
        bool deep = false, input = false;
        int32_t width = 0, height = 0, inWidth = 0, inHeight = 0;
        bool operator==(const CLayerKey&) const = default;
    };
    CLayerKey key_;
    bool valid_ = false;
    uint64_t generation_ = 0;
    std::vector<uint8_t> layer_;
    uint64_t brightnessGeneration_ = 0;
    std::vector<float> brightness_;
    uint64_t keptGeneration_ = 0, keptTag_ = 0;
    std::vector<uint8_t> kept_;
};
