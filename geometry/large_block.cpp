#include "geometry/large_block.h"

#include <cstdlib>
#include <new>

#include "geometry/trace_arena.h"
#include "platform/platform.h"

namespace {
constexpr size_t kLargePage = size_t{2} << 20;
}  // namespace

void* AllocateLargeBlock(size_t bytes, CTraceArena* arena) {
    if (arena != nullptr) return arena->Allocate(bytes);
    if (bytes < kLargePage) return ::operator new(bytes);
    void* block = ::operator new(bytes, std::align_val_t{kLargePage});
    platform::AdviseLargePages(block, bytes);
    return block;
}

void FreeLargeBlock(void* block, size_t bytes, CTraceArena* arena) {
    if (block == nullptr) return;
    if (arena != nullptr)
        arena->Free(block);
    else if (bytes < kLargePage)
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t{kLargePage});
}

void* AllocateZeroedBlock(size_t bytes, CTraceArena* arena) {
    if (arena != nullptr) return arena->Allocate(bytes);
    void* const block = std::calloc(bytes, 1);
    if (block == nullptr) throw std::bad_alloc();
    platform::AdviseLargePages(block, bytes);
    return block;
}

void FreeZeroedBlock(void* block, CTraceArena* arena) {
    if (arena != nullptr)
        arena->Free(block);
    else
        std::free(block);
}

void* PageAllocFilledOnce(size_t bytes) {
    void* const block = platform::PageAlloc(bytes);
    if (block != nullptr) platform::AdviseLargePages(block, bytes);
    return block;
}
