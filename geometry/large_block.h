// Blocks of megabytes for the tracer's tables and chunks, which a large mask fills with millions
// of entries: those of a large page or more start at one and are mapped in large pages where the
// system can, so that filling them costs a page fault a large page instead of hundreds.
#pragma once

#include <cstddef>
#include <memory>

// Not zeroed. Throws std::bad_alloc.
void* AllocateLargeBlock(size_t bytes);
// A block of AllocateLargeBlock with the size it was asked for; null does nothing.
void FreeLargeBlock(void* block, size_t bytes);
// The large pages of a block of the heap (a vector's buffer, a zeroed table), whatever its start.
void AdviseLargeBlock(const void* block, size_t bytes);

// An array of n T in a large block; T is trivially destructible.
template <typename T>
class TCLargeArrayFree {
public:
    TCLargeArrayFree() = default;
    explicit TCLargeArrayFree(size_t count) : count_(count) {}
    void operator()(T* array) const { FreeLargeBlock(array, count_ * sizeof(T)); }

private:
    size_t count_ = 0;
};
template <typename T>
using TCLargeArray = std::unique_ptr<T[], TCLargeArrayFree<T>>;

template <typename T>
TCLargeArray<T> MakeLargeArray(size_t count) {
    return TCLargeArray<T>(static_cast<T*>(AllocateLargeBlock(count * sizeof(T))), TCLargeArrayFree<T>(count));
}
