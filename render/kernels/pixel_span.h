// What the raster loops keep per column of a primitive and hand the span blender (span_lanes.h, and
// the kernel table's blendSpan for the tests): buffers of values per column, with room past the
// last for a group of lanes of the widest path, and the colours of a run where the hue shift
// changes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Room past the last column of a primitive's buffers, for a group of lanes of the widest path.
inline constexpr size_t kColumnPadding = 16;

// Per-pixel colours of a run (0 .. 255 each), for primitives whose hue shift changes them.
struct CSpanColors {
    const int32_t* r;
    const int32_t* g;
    const int32_t* b;
};

// A buffer of values per column of a primitive: on the stack when they are few. Its values are
// not set: a primitive drawn in many row bands makes its buffers in every band, and sets what it
// reads.
template <typename V>
class TCColumnBuffer {
public:
    explicit TCColumnBuffer(size_t n) {
        if (n > kLocal) heap_ = std::make_unique_for_overwrite<V[]>(n);
        data_ = n > kLocal ? heap_.get() : local_;
    }
    TCColumnBuffer(const TCColumnBuffer&) = delete;
    TCColumnBuffer& operator=(const TCColumnBuffer&) = delete;
    V& operator[](size_t k) { return data_[k]; }
    V* Data() { return data_; }

private:
    static constexpr size_t kLocal = 256;
    V local_[kLocal];
    std::unique_ptr<V[]> heap_;
    V* data_;
};
