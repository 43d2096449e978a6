#include "geometry/emitter_frame.h"

#include <cstring>
#include <new>
#include <vector>

#include "framework/host_interrupt.h"
#include "geometry/contour_emitter.h"
#include "geometry/trace_interrupt.h"
#include "geometry/large_block.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "render/source_maps.h"

namespace {

// The traced contour as the cache keeps it: the counts, the length, then the arrays.
struct CKeptContourHead {
    int32_t pointCount, segmentCount;
    float totalLength;
};

// Appended piece by piece, so that the megabytes of a large contour are written once, not cleared
// first.
std::vector<uint8_t> KeepContour(const CEmitterPath& path) {
    const CKeptContourHead head{path.contourPointCount, path.contourSegmentCount, path.totalLength};
    const size_t points = static_cast<size_t>(head.pointCount) * sizeof(CContourPoint);
    const size_t segments = static_cast<size_t>(head.segmentCount) * sizeof(CContourSegment);
    const auto* const headBytes = reinterpret_cast<const uint8_t*>(&head);
    std::vector<uint8_t> bytes(headBytes, headBytes + sizeof head);
    bytes.reserve(sizeof head + points + segments);
    platform::AdviseLargePages(bytes.data(), bytes.capacity());
    const auto* const pointBytes = reinterpret_cast<const uint8_t*>(path.contourPoints);
    const auto* const segmentBytes = reinterpret_cast<const uint8_t*>(path.contourSegments);
    bytes.insert(bytes.end(), pointBytes, pointBytes + points);
    bytes.insert(bytes.end(), segmentBytes, segmentBytes + segments);
    return bytes;
}

// The kept contour into page blocks of the path's own; false (and no arrays) when they cannot be had.
bool TakeKeptContour(CEmitterPath& path, const std::vector<uint8_t>& bytes) {
    CKeptContourHead head{};
    std::memcpy(&head, bytes.data(), sizeof head);
    const size_t points = static_cast<size_t>(head.pointCount) * sizeof(CContourPoint);
    const size_t segments = static_cast<size_t>(head.segmentCount) * sizeof(CContourSegment);
    path.contourPointCount = head.pointCount;
    path.contourSegmentCount = head.segmentCount;
    path.totalLength = head.totalLength;
    path.contourPoints = static_cast<CContourPoint*>(PageAllocFilledOnce(points));
    path.contourSegments = static_cast<CContourSegment*>(PageAllocFilledOnce(segments));
    if (path.contourPoints == nullptr || path.contourSegments == nullptr) {
        FreeContourEmitter(path);
        return false;
    }
    std::memcpy(path.contourPoints, bytes.data() + sizeof head, points);
    std::memcpy(path.contourSegments, bytes.data() + sizeof head + points, segments);
    return true;
}

// What the contour depends on besides the layer: the tracing step, set by the resolution.
uint64_t ContourTag(float resolutionScale) {
    uint32_t bits = 0;
    std::memcpy(&bits, &resolutionScale, sizeof bits);
    return bits;
}

}  // namespace

CEmitterFrame::CEmitterFrame(const CEmitterPath& fromParams, const CGlintFrame& frame, PF_InData* in_data,
                             CSourceMapCache* cache)
    : path_(fromParams), in_data_(in_data) {
    uint8_t* alphaMask = nullptr;
    // Memory that runs out half-way (the contour's), or a render the host stops while the maps are
    // built or the layer is traced, gives back what was taken so far, as the destructor would,
    // which does not run for a frame that was never made.
    try {
        // The maps follow the chosen standard path, before a mask path overrides it.
        const EEmitterKind kind = path_.emitterKind;
        if (kind == EEmitterKind::kRasterMask)
            brightness_ = cache != nullptr ? cache->BrightnessMap(frame) : BuildSourceBrightnessMap(frame);
        // A contour kept for this very layer is taken instead of tracing the layer's mask again.
        const uint64_t generation =
            kind == EEmitterKind::kContour && cache != nullptr ? cache->LayerGeneration(frame) : 0;
        const uint64_t tag = ContourTag(frame.resolutionScale);
        const std::vector<uint8_t>* kept = generation != 0 ? cache->Kept(generation, tag) : nullptr;
        if (kind == EEmitterKind::kContour && kept == nullptr) alphaMask = BuildSourceAlphaMask(frame);
        LeaveIfStopping();  // a pass the host stopped leaves its map part filled
        bool mapMissing = (kind == EEmitterKind::kRasterMask && brightness_ == nullptr) ||
                          (kind == EEmitterKind::kContour && alphaMask == nullptr && kept == nullptr);
        PrepareEmitterPath(path_, in_data_);
        if (kept != nullptr) {
            // As the tracing does, nothing when a mask path is checked out.
            path_.contourPoints = nullptr;
            path_.contourSegments = nullptr;
            if (path_.pathHandle == nullptr && !TakeKeptContour(path_, *kept)) mapMissing = true;
        } else if (alphaMask != nullptr) {
            SetupContourEmitter(path_, frame.width, frame.height, alphaMask, frame.resolutionScale);
            // Only a whole contour is kept, never one of a render the host stopped.
            if (generation != 0 && path_.pathHandle == nullptr && path_.contourPoints != nullptr &&
                path_.contourSegments != nullptr && !ModuleInterrupt().Stopping()) {
                try {
                    cache->Keep(generation, tag, KeepContour(path_));
                } catch (const std::bad_alloc&) {
                }
            }
        }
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
