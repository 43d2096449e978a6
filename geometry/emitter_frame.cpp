#include "geometry/emitter_frame.h"

#include <memory>

#include "geometry/contour_emitter.h"
#include "geometry/trace_interrupt.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "render/source_maps.h"

namespace {
struct CAlphaMaskRelease {
    void operator()(uint8_t* block) const { platform::PageFree(block); }
};
}  // namespace

CEmitterFrame::CEmitterFrame(const CEmitterPath& fromParams, const CGlintRenderState& frame, PF_InData* in_data)
    : path_(fromParams), in_data_(in_data) {
    // A render the host stops while the maps are built or the layer is traced leaves from here;
    // what was taken goes back first.
    try {
        Build(frame);
    } catch (...) {
        Release();
        throw;
    }
}

void CEmitterFrame::Build(const CGlintRenderState& frame) {
    // The maps follow the chosen standard path, before a mask path overrides it.
    const EEmitterKind kind = path_.emitterKind;
    if (kind == EEmitterKind::kRasterMask) brightness_ = BuildSourceBrightnessMap(frame);
    // The contour holds what it needs of the mask.
    const std::unique_ptr<uint8_t, CAlphaMaskRelease> alphaMask(
        kind == EEmitterKind::kContour ? BuildSourceAlphaMask(frame) : nullptr);
    LeaveIfStopping();  // a pass the host stopped leaves its map part filled
    const bool mapMissing = (kind == EEmitterKind::kRasterMask && brightness_ == nullptr) ||
                            (kind == EEmitterKind::kContour && alphaMask == nullptr);
    PrepareEmitterPath(path_, in_data_);
    if (alphaMask != nullptr)
        SetupContourEmitter(path_, frame.width, frame.height, alphaMask.get(), frame.resolutionScale);
    const bool masked = path_.pathId != 0;
    if (masked) path_.emitterKind = EEmitterKind::kBezier;
    canEmit_ = IsEmitterKind(path_.emitterKind) && (masked || !mapMissing);
}

CEmitterFrame::~CEmitterFrame() { Release(); }

void CEmitterFrame::Release() {
    platform::PageFree(brightness_);
    brightness_ = nullptr;
    FreeContourEmitter(path_);
    ReleaseEmitterPath(path_, in_data_);
}
