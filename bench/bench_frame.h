// The 1920 x 1080 frame the renderer's benchmarks draw into, set in the state of their own
// renderer, and the
// memcpy of it that each benchmark program reports beside its own figures so the ratio holds
// on a noisy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "render/renderer.h"

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

template <typename T>
struct CBenchFrame {
    std::vector<T> out, in, copy;
    CGlintRenderer renderer;
    // The renderer shades as the particle module does unless the benchmark says otherwise.
    explicit CBenchFrame(bool deep, const CRendererSettings& shading = {false, ShadeEdge::kByPhase})
        : out(size_t{kWidth} * kHeight * 4), in(out.size()), copy(out.size()), renderer(shading) {
        for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<T>((k * 37) % 200);
        for (size_t k = 0; k < out.size(); ++k) out[k] = static_cast<T>(k % 8 < 4 ? 0 : (k * 13) % 200);
        CGlintFrame& s = renderer.state.frame;
        s.width = s.inWidth = kWidth;
        s.height = s.inHeight = kHeight;
        s.outRowStride = s.inRowStride = kWidth * 4;
        s.deep = deep ? 1 : 0;
        if (deep) {
            s.outPixels16 = reinterpret_cast<uint16_t*>(out.data());
            s.inPixels16 = reinterpret_cast<uint16_t*>(in.data());
        } else {
            s.outPixels8 = reinterpret_cast<uint8_t*>(out.data());
            s.inPixels8 = reinterpret_cast<uint8_t*>(in.data());
        }
    }
    size_t Bytes() const { return out.size() * sizeof(T); }
    CRenderTarget Target() const { return FrameTarget(renderer.state.frame); }
};

template <typename T>
void BM_FrameMemcpy(benchmark::State& state) {
    CBenchFrame<T> frame(sizeof(T) == 2);
    for (auto _ : state) {
        std::memcpy(frame.copy.data(), frame.in.data(), frame.Bytes());
        benchmark::DoNotOptimize(frame.copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.Bytes()));
}
