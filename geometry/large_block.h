// Blocks of megabytes for the tracer's tables and chunks, which a large mask fills with millions
// of entries: those of a large page or more start at one and are mapped in large pages where the
// system can, so that filling them costs a page fault a large page instead of hundreds. With a
// trace arena they are mappings of the arena's own, given back with it at the latest.
#pragma once

#include <cstddef>
#include <memory>

class CTraceArena;

// Not zeroed (but from an arena it is). Throws std::bad_alloc.
void* AllocateLargeBlock(size_t bytes, CTraceArena* arena = nullptr);
// A block of AllocateLargeBlock with the size and arena it was asked with; null does nothing.
void FreeLargeBlock(void* block, size_t bytes, CTraceArena* arena = nullptr);
// Zeroed, taken from the system as pages that cost nothing until they are written. Throws
// std::bad_alloc.
void* AllocateZeroedBlock(size_t bytes, CTraceArena* arena = nullptr);
// A block of AllocateZeroedBlock with the arena it was asked with; null does nothing.
void FreeZeroedBlock(void* block, CTraceArena* arena = nullptr);

// A page block of the page allocator (platform::PageAlloc, freed with platform::PageFree) that is
// filled once, as a contour's arrays are: one of megabytes is mapped in large pages where the
// system can, each taking a page fault where small pages take hundreds. Null on failure.
void* PageAllocFilledOnce(size_t bytes);

// A zeroed table of T; T is trivially destructible.
class CZeroedBlockFree {
public:
    CZeroedBlockFree() = default;
    explicit CZeroedBlockFree(CTraceArena* arena) : arena_(arena) {}
    void operator()(void* table) const { FreeZeroedBlock(table, arena_); }

private:
    CTraceArena* arena_ = nullptr;
};
template <typename T>
using TCZeroedArray = std::unique_ptr<T[], CZeroedBlockFree>;

template <typename T>
TCZeroedArray<T> MakeZeroedArray(size_t count, CTraceArena* arena = nullptr) {
    return TCZeroedArray<T>(static_cast<T*>(AllocateZeroedBlock(count * sizeof(T), arena)), CZeroedBlockFree(arena));
}
