/*
 * Keeps a small, mutex-guarded table of freed large blocks, up to a total byte cap, and hands the
 * best-fitting one back on the next request.
 */
#include "platform/page_pool.h"

#include <bit>
#include <mutex>

namespace platform {

namespace {

// A few frame-sized maps of both depths fit; more would hold memory no render asks for again.
constexpr int kPoolSlots = 6;
// 192 MiB across all kept blocks.
constexpr size_t kPoolBytes = size_t{192} << 20;

struct CPooledBlock {
    void* block;
    size_t size;
};

std::mutex g_poolLock;
CPooledBlock g_pool[kPoolSlots] = {};
size_t g_pooledBytes = 0;

}  // namespace

size_t PooledBlockSize(size_t size) {
    if (size < kPooledBlockMin) return size;
    // The grain is a sixteenth of the largest power of two not above size: 307200 bytes gives a
    // grain of 16384, rounded up to 311296.
    const size_t grain = std::bit_floor(size) / 16;
    return (size + grain - 1) / grain * grain;
}

void* TakePooledBlock(size_t size) {
    const std::lock_guard<std::mutex> lock(g_poolLock);
    CPooledBlock* best = nullptr;
    // A slot fits when it is at least size and at most size/8 larger; the smallest fitting slot
    // wins.
    for (CPooledBlock& slot : g_pool)
        if (slot.block != nullptr && slot.size >= size && slot.size - size <= size / 8 &&
            (best == nullptr || slot.size < best->size))
            best = &slot;
    if (best == nullptr) return nullptr;
    void* const block = best->block;
    g_pooledBytes -= best->size;
    *best = {};
    return block;
}

bool PoolBlock(void* block, size_t size) {
    if (size < kPooledBlockMin) return false;
    const std::lock_guard<std::mutex> lock(g_poolLock);
    // The block is refused when it would pass the byte cap or when every slot is full.
    if (g_pooledBytes + size > kPoolBytes) return false;
    for (CPooledBlock& slot : g_pool)
        if (slot.block == nullptr) {
            slot = {block, size};
            g_pooledBytes += size;
            return true;
        }
    return false;
}

void DrainPagePool(void (*release)(void* block, size_t size)) {
    const std::lock_guard<std::mutex> lock(g_poolLock);
    for (CPooledBlock& slot : g_pool)
        if (slot.block != nullptr) {
            release(slot.block, slot.size);
            slot = {};
        }
    g_pooledBytes = 0;
}

}  // namespace platform
