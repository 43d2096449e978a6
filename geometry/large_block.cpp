#include "geometry/large_block.h"

#include <new>

#include "platform/platform.h"

namespace {
constexpr size_t kLargePage = size_t{2} << 20;
}  // namespace

void* AllocateLargeBlock(size_t bytes) {
    if (bytes < kLargePage) return ::operator new(bytes);
    void* block = ::operator new(bytes, std::align_val_t{kLargePage});
    platform::AdviseLargePages(block, bytes);
    return block;
}

void FreeLargeBlock(void* block, size_t bytes) {
    if (block == nullptr) return;
    if (bytes < kLargePage)
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t{kLargePage});
}

void AdviseLargeBlock(const void* block, size_t bytes) { platform::AdviseLargePages(const_cast<void*>(block), bytes); }
