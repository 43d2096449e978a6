// Float textures made from the module's bitmap resources at global set-up.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct CGlintTexture {
    float* pixels = nullptr;  // width x height texels, top row first
    int32_t width = 0;
    int32_t height = 0;

    CGlintTexture() = default;
    CGlintTexture(const CGlintTexture&) = delete;
    CGlintTexture& operator=(const CGlintTexture&) = delete;
    ~CGlintTexture() { Release(); }
    void Release();
};

// The module's four textures.
extern CGlintTexture g_modulationTexture;  // resource 999
extern CGlintTexture g_largeSprite;        // resource 9993
extern CGlintTexture g_mediumSprite;       // resource 9992
extern CGlintTexture g_smallSprite;        // resource 9991

void LoadTextureFromBitmap(CGlintTexture& texture, platform::ModuleHandle module, int resourceId,
                           int width, int height, float scale);

// Texel (x + 0.5, y + 0.5) truncated and wrapped; box 0 reads one texel, box > 1 averages the
// (box + 1) x (box + 1) texels from there, every other box gives 0. Non-finite or huge
// coordinates give 0.
float SampleTexture(const CGlintTexture& texture, float x, float y, float box);
// The wrapped index, along an extent of `size` texels (size > 0), of the texel box 0 reads at
// coordinate v; -1 where it reads none.
int32_t TexelAt(float v, int32_t size);
