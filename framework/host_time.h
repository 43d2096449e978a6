// The frame a host time falls on.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

// The time over the local time step, in 64 bits: the most negative time over a step of -1 has no
// 32-bit quotient. A step of 0 gives frame 0.
inline int64_t HostFrameIndex(A_long currentTime, A_long localTimeStep) {
    return localTimeStep != 0 ? int64_t{currentTime} / int64_t{localTimeStep} : 0;
}
