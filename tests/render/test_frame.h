// A frame in the render state for the renderer's tests: output and input buffers with padded
// rows, set up the way a render's frame set-up does.
#pragma once

#include <cstdint>
#include <vector>

#include "render/render_state.h"

class CTestFrame {
public:
    CTestFrame(int32_t width, int32_t height, bool deep) : width_(width), height_(height), deep_(deep) {
        const int32_t channels = width * 4 + 8;  // some padding per row
        out_.assign(static_cast<size_t>(channels) * height, 0);
        in_.assign(static_cast<size_t>(channels) * height, 0);
        ResetRenderState();
        CGlintRenderState& s = g_renderState;
        s.width = width;
        s.height = height;
        s.inWidth = width;
        s.inHeight = height;
        s.outRowStride = channels;
        s.inRowStride = channels;
        s.deep = deep ? 1 : 0;
        s.outPixels16 = out_.data();
        s.inPixels16 = in_.data();
        out8_.assign(out_.size(), 0);
        in8_.assign(in_.size(), 0);
        s.outPixels8 = out8_.data();
        s.inPixels8 = in8_.data();
        s.antiAlias = 0;
        s.hueShiftOn = 0;
        s.blendMode = 0;
    }
    ~CTestFrame() { ResetRenderState(); }

    // Channel c (0 alpha .. 3 blue) of output pixel (x, y).
    int32_t Out(int32_t x, int32_t y, int c) const {
        const size_t p = static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * g_renderState.outRowStride + c;
        return deep_ ? out_[p] : out8_[p];
    }
    void SetOut(int32_t x, int32_t y, int32_t a, int32_t r, int32_t g, int32_t b) { Set(true, x, y, a, r, g, b); }
    void SetIn(int32_t x, int32_t y, int32_t a, int32_t r, int32_t g, int32_t b) { Set(false, x, y, a, r, g, b); }
    void ClearOut() {
        std::fill(out_.begin(), out_.end(), 0);
        std::fill(out8_.begin(), out8_.end(), 0);
    }
    int32_t LitCount() const {
        int32_t n = 0;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) n += Out(x, y, 0) != 0 ? 1 : 0;
        return n;
    }
    // Every padding channel of the output is still 0.
    bool PaddingUntouched() const {
        const int32_t stride = g_renderState.outRowStride;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t c = width_ * 4; c < stride; ++c) {
                const size_t p = static_cast<size_t>(y) * stride + c;
                if ((deep_ ? out_[p] : out8_[p]) != 0) return false;
            }
        return true;
    }

private:
    void Set(bool output, int32_t x, int32_t y, int32_t a, int32_t r, int32_t g, int32_t b) {
        const size_t p = static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * g_renderState.outRowStride;
        const int32_t values[4] = {a, r, g, b};
        for (int c = 0; c < 4; ++c) {
            if (deep_)
                (output ? out_ : in_)[p + c] = static_cast<uint16_t>(values[c]);
            else
                (output ? out8_ : in8_)[p + c] = static_cast<uint8_t>(values[c]);
        }
    }

    int32_t width_, height_;
    bool deep_;
    std::vector<uint16_t> out_, in_;
    std::vector<uint8_t> out8_, in8_;
};
