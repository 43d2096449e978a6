#include "geometry/emitter_frame.h"

#include "geometry/contour_emitter.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "render/source_maps.h"

CEmitterFrame::CEmitterFrame(const CEmitterPath& fromParams, const CGlintFrame& frame, PF_InData* in_data)
    : path_(fromParams), in_data_(in_data) {
    uint8_t* alphaMask = nullptr;
    // Memory that runs out half-way (the contour's) gives back what was taken so far, as the
    // destructor would, which does not run for a frame that was never made.
    try {
        // The maps follow the chosen standard path, before a mask path overrides it.
        const EEmitterKind kind = path_.emitterKind;
        if (kind == EEmitterKind::kRasterMask) brightness_ = BuildSourceBrightnessMap(frame);
        if (kind == EEmitterKind::kContour) alphaMask = BuildSourceAlphaMask(frame);
        const bool mapMissing = (kind == EEmitterKind::kRasterMask && brightness_ == nullptr) ||
                                (kind == EEmitterKind::kContour && alphaMask == nullptr);
        PrepareEmitterPath(path_, in_data_);
        if (alphaMask != nullptr)
            SetupContourEmitter(path_, frame.width, frame.height, alphaMask, frame.resolutionScale);
        platform::PageFree(alphaMask);  // the contour holds what it needs of it
        alphaMask = nullptr;
        const bool masked = path_.pathId != 0;
        if (masked) path_.emitterKind = EEmitterKind::kBezier;
        canEmit_ = IsEmitterKind(path_.emitterKind) && (masked || !mapMissing);
    } catch (...) {
        platform::PageFree(alphaMask);
        Release();
        throw;
    }
}

CEmitterFrame::~CEmitterFrame() { Release(); }

void CEmitterFrame::Release() {
    platform::PageFree(brightness_);
    brightness_ = nullptr;
    FreeContourEmitter(path_);
    ReleaseEmitterPath(path_, in_data_);
}
