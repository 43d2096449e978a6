#include "framework/texture.h"

#include <cmath>
#include <cstdint>

CGlintTexture g_modulationTexture;
CGlintTexture g_largeSprite;
CGlintTexture g_mediumSprite;
CGlintTexture g_smallSprite;

void CGlintTexture::Release() {
    if (pixels != nullptr) platform::PageFree(pixels);
    pixels = nullptr;
    width = 0;
    height = 0;
}

void LoadTextureFromBitmap(CGlintTexture& texture, platform::ModuleHandle module, int resourceId,
                           int width, int height, float scale) {
    if (module == nullptr || resourceId == 0 || width <= 0 || height <= 0) return;
    platform::CResourceBitmap* bitmap = platform::OpenBitmapResource(module, resourceId);
    if (bitmap == nullptr) return;
    // A second load replaces the first rather than leaking its block.
    texture.Release();
    auto* pixels = static_cast<float*>(
        platform::PageAlloc(static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(float)));
    if (pixels != nullptr) {
        texture.pixels = pixels;
        texture.width = width;
        texture.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t colour = platform::BitmapPixel(bitmap, x, y);
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    static_cast<float>(colour & 0xFF) * scale;
            }
    }
    platform::CloseBitmapResource(bitmap);
}

namespace {

// Wraps an index into 0..size-1: the Euclidean remainder.
int32_t WrapIndex(int64_t index, int32_t size) {
    int64_t r = index % size;
    if (r < 0) r += size;
    return static_cast<int32_t>(r);
}

// Index of a coordinate: (v + 0.5) truncated toward zero. False for values no int holds.
bool TexelIndex(float v, int64_t& index) {
    const float shifted = v + 0.5f;
    if (!std::isfinite(shifted) || std::fabs(shifted) >= 2147483648.0f) return false;
    index = static_cast<int64_t>(shifted);
    return true;
}

float Texel(const CGlintTexture& texture, float x, float y) {
    const int32_t column = TexelAt(x, texture.width);
    const int32_t row = TexelAt(y, texture.height);
    if (column < 0 || row < 0) return 0.0f;
    return texture.pixels[static_cast<size_t>(row) * static_cast<size_t>(texture.width) +
                          static_cast<size_t>(column)];
}

}  // namespace

int32_t TexelAt(float v, int32_t size) {
    int64_t index = 0;
    return TexelIndex(v, index) ? WrapIndex(index, size) : -1;
}

float SampleTexture(const CGlintTexture& texture, float x, float y, float box) {
    if (texture.pixels == nullptr || texture.width <= 0 || texture.height <= 0) return 0.0f;
    if (box == 0.0f) return Texel(texture, x, y);
    if (!(box > 1.0f)) return 0.0f;
    int64_t i = 0;
    int64_t j = 0;
    // A box no texture could need, or a coordinate no int holds, samples nothing.
    if (!TexelIndex(x, i) || !TexelIndex(y, j) || !(box < 4096.0f)) return 0.0f;
    const float fi = static_cast<float>(i);
    const float fj = static_cast<float>(j);
    float sum = 0.0f;
    float count = 0.0f;
    // Counted by integers so the loops end even where a float step no longer moves the value;
    // below 2^24 this visits exactly the rows and columns j, j+1, ... <= j + box.
    for (int dr = 0; dr <= 4096; ++dr) {
        const float r = fj + static_cast<float>(dr);
        if (!(r <= fj + box)) break;
        for (int dc = 0; dc <= 4096; ++dc) {
            const float c = fi + static_cast<float>(dc);
            if (!(c <= fi + box)) break;
            sum += Texel(texture, c, r);
            count += 1.0f;
        }
    }
    return sum / count;
}
