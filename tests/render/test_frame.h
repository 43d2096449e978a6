// A frame for the renderer's tests, with the test's own renderer: output and input buffers with
// padded rows, set in the renderer's state the way a render's frame set-up does. Reading the
// output rasterises what the test has drawn so far.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/renderer.h"

class CTestFrame {
public:
    // The renderer shades as the particle module does unless the test says otherwise.
    CTestFrame(int32_t width, int32_t height, bool deep,
               const CRendererSettings& options = {false, ShadeEdge::kByPhase})
        : renderer_(options), width_(width), height_(height), deep_(deep) {
        const int32_t channels = width * 4 + 8;  // some padding per row
        out_.assign(static_cast<size_t>(channels) * height, 0);
        in_.assign(static_cast<size_t>(channels) * height, 0);
        CGlintFrame& s = renderer_.state.frame;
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
        CPaint& paint = renderer_.state.paint;
        paint.SetAntiAlias(false);
        paint.SetHueShiftOn(false);
        paint.SetBlend(EBlend::kCover);
    }

    CGlintRenderer& Renderer() { return renderer_; }
    CGlintRenderState& State() { return renderer_.state; }
    CGlintFrame& Frame() { return renderer_.state.frame; }
    CPaint& Paint() { return renderer_.state.paint; }
    // The whole frame, with everything drawn so far in it.
    CRenderTarget Target() {
        renderer_.Flush();
        return FrameTarget(renderer_.state.frame);
    }

    // Channel c (0 alpha .. 3 blue) of output pixel (x, y).
    int32_t Out(int32_t x, int32_t y, int c) {
        renderer_.Flush();
        const size_t p = static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * renderer_.state.frame.outRowStride + c;
        return deep_ ? out_[p] : out8_[p];
    }
    void SetOut(int32_t x, int32_t y, int32_t a, int32_t r, int32_t g, int32_t b) { Set(true, x, y, a, r, g, b); }
    void SetIn(int32_t x, int32_t y, int32_t a, int32_t r, int32_t g, int32_t b) { Set(false, x, y, a, r, g, b); }
    void ClearOut() {
        renderer_.list.Clear();
        std::fill(out_.begin(), out_.end(), 0);
        std::fill(out8_.begin(), out8_.end(), 0);
    }
    // Every channel of every pixel, row by row.
    std::vector<int32_t> Pixels() {
        std::vector<int32_t> v;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                for (int c = 0; c < 4; ++c) v.push_back(Out(x, y, c));
        return v;
    }
    // The output back as Pixels() gave it.
    void SetPixels(const std::vector<int32_t>& v) {
        size_t k = 0;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x, k += 4) SetOut(x, y, v[k], v[k + 1], v[k + 2], v[k + 3]);
    }
    int32_t LitCount() {
        int32_t n = 0;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) n += Out(x, y, 0) != 0 ? 1 : 0;
        return n;
    }
    // Every padding channel of the output is still 0.
    bool PaddingUntouched() {
        renderer_.Flush();
        const int32_t stride = renderer_.state.frame.outRowStride;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t c = width_ * 4; c < stride; ++c) {
                const size_t p = static_cast<size_t>(y) * stride + c;
                if ((deep_ ? out_[p] : out8_[p]) != 0) return false;
            }
        return true;
    }

private:
    void Set(bool output, int32_t x, int32_t y, int32_t a, int32_t r, int32_t g, int32_t b) {
        renderer_.Flush();
        const size_t p = static_cast<size_t>(x) * 4 + static_cast<size_t>(y) * renderer_.state.frame.outRowStride;
        const int32_t values[4] = {a, r, g, b};
        for (int c = 0; c < 4; ++c) {
            if (deep_)
                (output ? out_ : in_)[p + c] = static_cast<uint16_t>(values[c]);
            else
                (output ? out8_ : in8_)[p + c] = static_cast<uint8_t>(values[c]);
        }
    }

    CGlintRenderer renderer_;
    int32_t width_, height_;
    bool deep_;
    std::vector<uint16_t> out_, in_;
    std::vector<uint8_t> out8_, in8_;
};
