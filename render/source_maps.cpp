#include "render/source_maps.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

#include "framework/host_interrupt.h"
#include "framework/thread_pool.h"
#include "platform/platform.h"
#include "render/render_state.h"
#include "render/source_pixels.h"

namespace {

template <typename T>
void FillBrightness(const CGlintFrame& frame, int32_t first, int32_t end, float* map) {
    ForEachSourcePixel<T>(frame, first, end, [map](size_t i, const T* p) {
        if (p[0] == 0) return;
        constexpr float k = TCDepth<T>::kColorScale;
        const float mean = (static_cast<float>(p[1]) / k + static_cast<float>(p[2]) / k +
                            static_cast<float>(p[3]) / k) / 3.0f;
        if (mean > 0.0f) map[i] = mean;
    });
}

template <typename T>
void FillAlphaMask(const CGlintFrame& frame, int32_t first, int32_t end, uint8_t* mask) {
    ForEachSourcePixel<T>(frame, first, end, [mask](size_t i, const T* p) {
        if (p[0] != 0) mask[i] = 255;
    });
}

// A zeroed frame-sized map filled at the frame's depth, row band by row band; null when it
// cannot be had.
template <typename V>
V* BuildMap(const CGlintFrame& frame, void (*fill8)(const CGlintFrame&, int32_t, int32_t, V*),
            void (*fill16)(const CGlintFrame&, int32_t, int32_t, V*)) {
    if (frame.width <= 0 || frame.height <= 0) return nullptr;
    const size_t pixels = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    auto* map = static_cast<V*>(platform::PageAlloc(pixels * sizeof(V)));
    if (map == nullptr) return nullptr;
    platform::AdviseLargePages(map, pixels * sizeof(V));  // filled once: large pages fault less
    const auto fill = frame.deep ? fill16 : fill8;
    try {
        ForEachRowBand(frame.height, [&](int32_t first, int32_t end) { fill(frame, first, end, map); });
    } catch (...) {
        // Memory for the bands ran out: the map goes, and so does the render.
        platform::PageFree(map);
        throw;
    }
    return map;
}

}  // namespace

float* BuildSourceBrightnessMap(const CGlintFrame& frame) {
    return BuildMap<float>(frame, FillBrightness<uint8_t>, FillBrightness<uint16_t>);
}

uint8_t* BuildSourceAlphaMask(const CGlintFrame& frame) {
    return BuildMap<uint8_t>(frame, FillAlphaMask<uint8_t>, FillAlphaMask<uint16_t>);
}

namespace {

// The pixels the maps read: rows and columns the input covers, as the maps visit them.
struct CLayerRows {
    const uint8_t* first = nullptr;
    size_t stride = 0, bytes = 0;
    int32_t rows = 0;
};
CLayerRows LayerRows(const CGlintFrame& frame) {
    CLayerRows l;
    const size_t channel = frame.deep ? 2 : 1;
    const uint8_t* in = frame.deep ? reinterpret_cast<const uint8_t*>(frame.inPixels16) : frame.inPixels8;
    if (in == nullptr) return l;
    l.first = in;
    l.rows = std::max(0, std::min(frame.height, frame.inHeight));
    l.stride = static_cast<size_t>(std::max(frame.inRowStride, 0)) * channel;
    l.bytes = static_cast<size_t>(std::max(0, std::min(frame.width, frame.inWidth))) * 4 * channel;
    return l;
}

// Stops taking what a stopped render would leave half-done.
bool RenderStopping() { return ModuleInterrupt().Stopping(); }

}  // namespace

uint64_t CSourceMapCache::LayerGeneration(const CGlintFrame& frame) {
    const CLayerRows l = LayerRows(frame);
    const CLayerKey key{frame.deep != 0, l.first != nullptr, frame.width, frame.height, frame.inWidth, frame.inHeight};
    const bool sameKey = valid_ && key == key_;
    valid_ = false;
    if (!sameKey) {
        try {
            const size_t bytes = l.bytes * static_cast<size_t>(l.rows);
            // A copy of megabytes, in large pages where the system can, which fault less.
            if (layer_.capacity() < bytes) {
                std::vector<uint8_t>().swap(layer_);
                layer_.reserve(bytes);
                platform::AdviseLargePages(layer_.data(), bytes);
            }
            layer_.resize(bytes);
        } catch (const std::bad_alloc&) {
            Clear();
            return 0;
        }
    }
    // Each band compares its rows with the kept ones and takes those that differ.
    std::atomic<bool> changed{!sameKey};
    ForEachRowBand(l.rows, [&](int32_t first, int32_t end) {
        bool differs = false;
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* row = l.first + static_cast<size_t>(y) * l.stride;
            uint8_t* kept = layer_.data() + static_cast<size_t>(y) * l.bytes;
            if (sameKey && std::memcmp(kept, row, l.bytes) == 0) continue;
            std::memcpy(kept, row, l.bytes);
            differs = true;
        }
        if (differs) changed.store(true, std::memory_order_relaxed);
    });
    if (changed.load()) {
        ++generation_;
        brightnessGeneration_ = keptGeneration_ = 0;
        // What was kept for the old layer serves no frame again: it goes now, not after this
        // frame has traced the new layer beside it.
        std::vector<uint8_t>().swap(kept_);
    }
    // A stopped pass may have skipped rows: the copy is then not the layer.
    if (RenderStopping()) return 0;
    key_ = key;
    valid_ = true;
    return generation_;
}

float* CSourceMapCache::BrightnessMap(const CGlintFrame& frame) {
    const uint64_t generation = LayerGeneration(frame);
    if (generation == 0 || generation != brightnessGeneration_) {
        float* map = BuildSourceBrightnessMap(frame);
        if (map == nullptr || generation == 0 || RenderStopping()) return map;
        try {
            brightness_.assign(map, map + static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
            brightnessGeneration_ = generation;
        } catch (const std::bad_alloc&) {
            brightnessGeneration_ = 0;
        }
        return map;
    }
    // Every value is copied over: the block needs no clear first, which would be the pass's only
    // work on one thread.
    auto* map = static_cast<float*>(platform::PageAllocUncleared(brightness_.size() * sizeof(float)));
    if (map == nullptr) return nullptr;
    const size_t width = static_cast<size_t>(frame.width);
    try {
        ForEachRowBand(frame.height, [&](int32_t first, int32_t end) {
            const size_t from = static_cast<size_t>(first) * width;
            std::memcpy(map + from, brightness_.data() + from,
                        static_cast<size_t>(end - first) * width * sizeof(float));
        });
    } catch (...) {
        // As BuildMap: the map goes, and so does the render.
        platform::PageFree(map);
        throw;
    }
    return map;
}

const std::vector<uint8_t>* CSourceMapCache::Kept(uint64_t generation, uint64_t tag) const {
    return generation != 0 && generation == keptGeneration_ && tag == keptTag_ ? &kept_ : nullptr;
}

void CSourceMapCache::Keep(uint64_t generation, uint64_t tag, std::vector<uint8_t> bytes) {
    if (generation == 0 || generation != generation_) return;
    kept_ = std::move(bytes);
    keptGeneration_ = generation;
    keptTag_ = tag;
}

void CSourceMapCache::Clear() {
    valid_ = false;
    key_ = {};
    brightnessGeneration_ = keptGeneration_ = 0;
    std::vector<uint8_t>().swap(layer_);
    std::vector<float>().swap(brightness_);
    std::vector<uint8_t>().swap(kept_);
}
