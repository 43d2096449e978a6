#include "render/render_state.h"

#include "framework/preset_library.h"

#include <cstring>

CGlintRenderState g_renderState;

namespace {
// A preset applied from the effect panel takes the layer's size into the render state and scales
// its points by it; the preset code sits below the renderer, so the renderer hands it the fields.
[[maybe_unused]] const bool g_presetFrameBound = (BindPresetFrameSize(&g_renderState.width, &g_renderState.height), true);
}  // namespace

namespace {

// True when the world's rows hold `width` pixels of four channels of the given size.
bool WorldIsUsable(const PF_LayerDef* world, size_t channelBytes) {
    return world != nullptr && world->data != nullptr && world->width > 0 && world->height > 0 &&
           world->rowbytes > 0 &&
           static_cast<size_t>(world->rowbytes) >= static_cast<size_t>(world->width) * 4 * channelBytes;
}

}  // namespace

void SetupRenderFrame(const PF_InData* in_data, const PF_LayerDef* input, PF_LayerDef* output) {
    CGlintRenderState& s = g_renderState;
    s.renderer = g_moduleConfig.renderer;

    const float outWidth = output != nullptr ? static_cast<float>(output->width) : 0.0f;
    const A_long layerWidth = in_data != nullptr ? in_data->width : 0;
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
        std::memset(s.outPixels8, 0, static_cast<size_t>(s.height) * static_cast<size_t>(s.outRowStride));

    if (in_data != nullptr) s.antiAlias = in_data->quality == PF_Quality_HI ? 1 : 0;

    const bool deep = output != nullptr && (output->world_flags & PF_WorldFlag_DEEP) != 0;
    if (deep) {
        s.deep = 1;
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
    if (!WorldIsUsable(output, channelBytes)) {
        s.width = 0;
        s.height = 0;
    }
    if (!WorldIsUsable(input, channelBytes)) {
        s.inWidth = 0;
        s.inHeight = 0;
    }
}

void ResetRenderState() { g_renderState = CGlintRenderState{}; }
