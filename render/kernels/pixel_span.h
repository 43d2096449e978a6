// What the lane kernels of the primitives hand the span blender (the kernel table's blendSpan, or
// its own width's copy inside a row of the table): a row's light a run of columns at a time, with
// the colour of each column where the hue shift changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/kernels/paint.h"
#include "render/kernels/render_target.h"

// Room past the last column of a primitive's buffers, for a group of lanes of the widest path.
inline constexpr size_t kColumnPadding = 16;

// Per-pixel colours of a run (0 .. 255 each), for primitives whose hue shift changes them.
struct CSpanColors {
    const int32_t* r;
    const int32_t* g;
    const int32_t* b;
};

// A buffer of values per column of a primitive: on the stack when they are few. Its values are
// not set: a primitive drawn in many row bands makes its buffers in every band, and sets what it
// reads.
template <typename V>
class TCColumnBuffer {
public:
    explicit TCColumnBuffer(size_t n) {
        if (n > kLocal) heap_ = std::make_unique_for_overwrite<V[]>(n);
        data_ = n > kLocal ? heap_.get() : local_;
    }
    TCColumnBuffer(const TCColumnBuffer&) = delete;
    TCColumnBuffer& operator=(const TCColumnBuffer&) = delete;
    V& operator[](size_t k) { return data_[k]; }
    V* Data() { return data_; }

private:
    static constexpr size_t kLocal = 256;
    V local_[kLocal];
    std::unique_ptr<V[]> heap_;
    V* data_;
};

// The light (and, where the hue shift changes it, the colour) a primitive gives the columns it
// covers in the row being drawn, written a run of columns at a time by the span blender of the
// loop's width. Column k lies on pixel column px[k]; where those are not consecutive the run is
// written pixel by pixel, in order. The buffers have room for a group of lanes past the last
// column, so lane code may fill whole groups. The loop sets the light of every column of a run it
// writes, and the colour of every column it lights: the blender uses no other colour.
template <typename T, typename Blender>
class TCColumnLight {
public:
    TCColumnLight(const CRenderTarget& target, const CPaint& paint, const int32_t* px, size_t count, bool varying)
        : blender_(target, paint), px_(px), light_(count + kColumnPadding), r_(varying ? count + kColumnPadding : 0),
          g_(varying ? count + kColumnPadding : 0), b_(varying ? count + kColumnPadding : 0), varying_(varying) {
        consecutive_ = true;
        for (size_t k = 1; k < count; ++k) consecutive_ = consecutive_ && px[k] == px[k - 1] + 1;
    }
    float& Light(size_t k) { return light_[k]; }
    float* LightData() { return light_.Data(); }
    int32_t* RedData() { return r_.Data(); }
    int32_t* GreenData() { return g_.Data(); }
    int32_t* BlueData() { return b_.Data(); }
    void SetColor(size_t k, int32_t r, int32_t g, int32_t b) {
        r_[k] = r;
        g_[k] = g;
        b_[k] = b;
    }
    // Columns [first, first + n) into row y.
    void Write(int32_t y, size_t first, size_t n) {
        if (n == 0) return;
        const CSpanColors colors{r_.Data() + first, g_.Data() + first, b_.Data() + first};
        const CSpanColors* c = varying_ ? &colors : nullptr;
        if (consecutive_) {
            blender_.Blend(y, px_[first], static_cast<int32_t>(n), light_.Data() + first, c);
            return;
        }
        for (size_t k = 0; k < n; ++k) {
            const CSpanColors one{r_.Data() + first + k, g_.Data() + first + k, b_.Data() + first + k};
            blender_.Blend(y, px_[first + k], 1, light_.Data() + first + k, varying_ ? &one : nullptr);
        }
    }

private:
    Blender blender_;
    const int32_t* px_;
    TCColumnBuffer<float> light_;
    TCColumnBuffer<int32_t> r_, g_, b_;
    bool varying_, consecutive_;
};
