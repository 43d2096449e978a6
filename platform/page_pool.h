// Large blocks the page allocator keeps when they are freed, for the next request of the same size:
// a render's frame-sized maps then cost a clear instead of a fresh mapping, its page faults and the
// unmapping. Shared by the Windows and the Linux allocator; internal to platform/.
#pragma once

#include <cstddef>

namespace platform {

// Blocks below this size go straight back to the system.
constexpr size_t kPooledBlockMin = size_t{256} << 10;

// A kept block of exactly `size` bytes (the allocator's own measure), or null.
void* TakePooledBlock(size_t size);
// Keeps the block of `size` bytes when the pool has room; false when the caller must release it.
bool PoolBlock(void* block, size_t size);
// Hands every kept block to `release`.
void DrainPagePool(void (*release)(void* block, size_t size));

}  // namespace platform
