// Channel access to the reference host's frames at either depth, for tests that set up a layer
// or read back a render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/fxhost/image_io.h"

// Channel c (0 alpha .. 3 blue) of pixel (x, y).
inline int32_t FrameChannel(const CFrame& frame, int x, int y, int c) {
    const uint8_t* row = frame.storage.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.layer.rowbytes);
    const size_t i = static_cast<size_t>(x) * 4 + static_cast<size_t>(c);
    if (frame.layer.world_flags & PF_WorldFlag_DEEP) return reinterpret_cast<const uint16_t*>(row)[i];
    return row[i];
}

inline void SetFramePixel(CFrame& frame, int x, int y, int a, int r, int g, int b) {
    uint8_t* row = frame.storage.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.layer.rowbytes);
    const int v[4] = {a, r, g, b};
    for (size_t c = 0; c < 4; ++c) {
        const size_t i = static_cast<size_t>(x) * 4 + c;
        if (frame.layer.world_flags & PF_WorldFlag_DEEP)
            reinterpret_cast<uint16_t*>(row)[i] = static_cast<uint16_t>(v[c]);
        else
            row[i] = static_cast<uint8_t>(v[c]);
    }
}
