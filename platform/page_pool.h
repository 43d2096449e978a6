// Large blocks the page allocator keeps when they are freed, for the next request of the same size:
// a render's frame-sized maps then cost a clear instead of a fresh mapping, its page faults and the
// unmapping. Shared by the Windows and the Linux allocator; internal to platform/.
#pragma once

#include <cstddef>

namespace platform {

// Blocks below this size go straight back to the system.
constexpr size_t kPooledBlockMin = size_t{256} << 10;

// What to take from the system for a block of `size` bytes (the allocator's own measure) that may
// be kept: up to a sixteenth more, so that the block also serves a next request a little larger.
size_t PooledBlockSize(size_t size);
// The smallest kept block of `size` bytes to an eighth more, or null. A request whose size changes
// a little from frame to frame (a contour traced again from a layer that changed a little) thus
// takes the block it left, which would otherwise stay kept, never asked for again, until the pool
// drains.
void* TakePooledBlock(size_t size);
// Keeps the block of `size` bytes when the pool has room; false when the caller must release it.
bool PoolBlock(void* block, size_t size);
// Hands every kept block to `release`.
void DrainPagePool(void (*release)(void* block, size_t size));

}  // namespace platform
