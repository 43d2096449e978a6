// The kernel table's row one lane wide: scalar code, no vector kernel, for every processor. The
// lane source built at one lane, with the one-pixel loops where those are faster.
#define FX_LANES 1
#include "render/kernels/lane_kernels.h"
#include "render/kernels/one_pixel_kernels.h"

namespace {

constexpr CLaneKernels kScalarKernels = [] {
    CLaneKernels k = kLaneKernels;
    k.glowDisk = AtDepth<CGlowDiskShape, GlowDiskLoopOnePixel<uint8_t>, GlowDiskLoopOnePixel<uint16_t>>;
    k.ring = AtDepth<CRingShape, RingLoopOnePixel<uint8_t>, RingLoopOnePixel<uint16_t>>;
    k.polygon = AtDepth<CPolygonShape, PolygonLoopOnePixel<uint8_t>, PolygonLoopOnePixel<uint16_t>>;
    // The plain mix: its pixel by pixel test for an empty pixel costs less than the lanes'.
    k.mixRow8 = MixRowPlain<uint8_t>;
    k.mixRow16 = MixRowPlain<uint16_t>;
    return k;
}();

}  // namespace

const CLaneKernels* ScalarKernels() { return &kScalarKernels; }
