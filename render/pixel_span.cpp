/*
 * Keeps the target, blend code, source-mask flag and the paint's integer colour, then passes each
 * run of n pixels' light, with optional per-pixel colours, to the four-lane span routine; built
 * for 8- and 16-bit channels.
 */
#include "render/pixel_span.h"

// The span blender runs four lanes, SSE2 on every x86-64 processor.
#define FX_LANES 4
#include "render/span_lanes.h"

template <typename T>
TCSpanBlender<T>::TCSpanBlender(const CRenderTarget& target, const CPaint& paint)
    : t_(target), code_(paint.blend), maskBySource_(paint.maskBySource != 0),
      color_{paint.colorR, paint.colorG, paint.colorB} {}

template <typename T>
void TCSpanBlender<T>::Blend(int32_t y, int32_t x0, int32_t n, const float* light, const CSpanColors* colors) const {
    BlendSpanLanes<T>(t_, code_, maskBySource_, y, x0, n, light, colors, color_);
}

template class TCSpanBlender<uint8_t>;
template class TCSpanBlender<uint16_t>;
