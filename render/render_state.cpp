/*
 * Prepares the render state for one frame from the host's world descriptions and turns it into a
 * raster target. SetupRenderFrame copies sizes, strides and pointers from the output and input
 * worlds and clears the output bytes. It then sets anti-aliasing from the quality and switches to
 * 16-bit views when the output is deep. Last, it zeroes the sizes of any world that fails the
 * usability test. FrameTarget then exposes the view the depth flag selects over the whole frame.
 */
#include "render/render_state.h"

#include <cstring>

#include "framework/thread_pool.h"

namespace {

// True when the world's rows hold `width` pixels of four channels of the given size.
bool WorldIsUsable(const PF_LayerDef* world, size_t channelBytes) {
    // A 100-pixel-wide 8-bit world needs rowbytes of at least 400, and a 16-bit one at least 800.
    return world != nullptr && world->data != nullptr && world->width > 0 && world->height > 0 &&
           world->rowbytes > 0 &&
           static_cast<size_t>(world->rowbytes) >= static_cast<size_t>(world->width) * 4 * channelBytes;
}

// Every byte of the rows, padding included, to transparent black.
void ClearRows(uint8_t* pixels, int32_t rows, int32_t rowBytes) {
    ForEachRowBand(rows, [=](int32_t first, int32_t end) {
        // Offsets and lengths are widened to size_t before multiplying, so large frames do not
        // overflow int32_t.
        std::memset(pixels + static_cast<size_t>(first) * static_cast<size_t>(rowBytes), 0,
                    static_cast<size_t>(end - first) * static_cast<size_t>(rowBytes));
    });
}

}  // namespace

CGlintRenderState InitialRenderState(const CRendererSettings& settings) {
    CGlintRenderState state;
    state.paint.fadingFromSlider = settings.fadingFromSlider ? 1 : 0;
    return state;
}

void SetupRenderFrame(CGlintRenderState& state, const PF_InData* in_data, const PF_LayerDef* input,
                      PF_LayerDef* output) {
    CGlintFrame& s = state.frame;
    const float outWidth = output != nullptr ? static_cast<float>(output->width) : 0.0f;
    const A_long layerWidth = in_data != nullptr ? in_data->width : 0;
    // A 1920-wide layer rendered into a 960-wide output gives 0.5. A missing output or a zero
    // layer width gives 0, which becomes 1.
    s.resolutionScale = layerWidth != 0 ? outWidth / static_cast<float>(layerWidth) : 0.0f;
    if (s.resolutionScale == 0.0f) s.resolutionScale = 1.0f;

    s.width = output != nullptr ? output->width : 0;
    s.height = output != nullptr ? output->height : 0;
    s.outRowStride = output != nullptr ? output->rowbytes : 0;
    s.inRowStride = input != nullptr ? input->rowbytes : 0;
    s.outPixels8 = output != nullptr ? static_cast<uint8_t*>(output->data) : nullptr;
    s.inPixels8 = input != nullptr ? static_cast<uint8_t*>(input->data) : nullptr;
    s.inWidth = input != nullptr ? input->width : 0;
    s.inHeight = input != nullptr ? input->height : 0;

    // The clear comes before the strides are halved: it counts bytes.
    if (s.outPixels8 != nullptr && s.height > 0 && s.outRowStride > 0)
        ClearRows(s.outPixels8, s.height, s.outRowStride);

    if (in_data != nullptr) state.paint.SetAntiAlias(in_data->quality == PF_Quality_HI);

    const bool deep = output != nullptr && (output->world_flags & PF_WorldFlag_DEEP) != 0;
    if (deep) {
        s.deep = 1;
        // Strides change from bytes to uint16_t units, and the 16-bit pointers view the same
        // buffers.
        s.outRowStride = s.outRowStride / 2;
        s.inRowStride = s.inRowStride / 2;
        s.outPixels16 = reinterpret_cast<uint16_t*>(s.outPixels8);
        s.inPixels16 = reinterpret_cast<uint16_t*>(s.inPixels8);
    } else {
        s.deep = 0;
    }

    // A world whose rows cannot hold its pixels is drawn as an empty frame; an input that
    // cannot be read is treated as absent.
    const size_t channelBytes = deep ? 2 : 1;
    // Only the sizes are zeroed; pointers and strides keep their values.
    if (!WorldIsUsable(output, channelBytes)) {
        s.width = 0;
        s.height = 0;
    }
    if (!WorldIsUsable(input, channelBytes)) {
        s.inWidth = 0;
        s.inHeight = 0;
    }
}

CRenderTarget FrameTarget(const CGlintFrame& frame) {
    CRenderTarget t;
    t.deep = frame.deep != 0;
    if (t.deep) {
        t.out16 = frame.outPixels16;
        t.in16 = frame.inPixels16;
    } else {
        t.out8 = frame.outPixels8;
        t.in8 = frame.inPixels8;
    }
    t.outRowStride = frame.outRowStride;
    t.inRowStride = frame.inRowStride;
    t.width = frame.width;
    t.height = frame.height;
    t.inWidth = frame.inWidth;
    t.inHeight = frame.inHeight;
    t.rowBegin = 0;
    // rowEnd is never below 0, so a bad height gives an empty row range.
    t.rowEnd = frame.height > 0 ? frame.height : 0;
    return t;
}
