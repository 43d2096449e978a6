// The host's say over a long trace. A layer of scattered pixels makes millions of border points,
// so the tracer asks the render's watch (ModuleInterrupt) as it goes, as the drawing does, and
// leaves by CRenderInterrupted once the host has asked to stop; its owners free what it held as
// they unwind. Outside a watched render nothing is asked.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/host_interrupt.h"

// Elements of the tracer's work (pixels, node steps, points) per unit of the watch's weight: the
// clock is read every few hundred thousand of them.
constexpr int64_t kTraceWorkPerWeight = 128;

// Counts `work` elements done since the last call toward the next look at the clock.
inline void AskHostWhileTracing(int64_t work) {
    const int64_t weight = std::clamp<int64_t>(work / kTraceWorkPerWeight, 1, CHostInterrupt::kWeightPerLook);
    if (ModuleInterrupt().Poll(static_cast<int32_t>(weight))) throw CRenderInterrupted{};
}

// After a pass that skipped its rows because the host asked to stop.
inline void LeaveIfStopping() {
    if (ModuleInterrupt().Stopping()) throw CRenderInterrupted{};
}

// A loop over elements that may number millions asks once every kStepsPerAsk of them.
class CTraceSteps {
public:
    static constexpr uint32_t kStepsPerAsk = 1 << 14;
    void Step() {
        if (++steps_ % kStepsPerAsk == 0) AskHostWhileTracing(kStepsPerAsk);
    }

private:
    uint32_t steps_ = 0;
};
