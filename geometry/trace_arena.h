// The short-lived memory of one trace: the chunks of its points and line nodes, made by the
// million, and its tables. Every block of a large trace is a mapping of its own, apart from the
// heap, and whatever is left is given back when the arena ends with the trace. So what a render
// keeps of the trace (the contour, the layer's cached copies) never lands among the trace's
// blocks and pins them in the process, and the points need no walk to be freed one by one.
#pragma once

#include <cstddef>
#include <memory>

#include "geometry/node_pool.h"

class CTraceArena {
public:
    CTraceArena() = default;
    ~CTraceArena();
    CTraceArena(const CTraceArena&) = delete;
    CTraceArena& operator=(const CTraceArena&) = delete;

    // `bytes` zeroed, aligned for any object. Throws std::bad_alloc.
    void* Allocate(size_t bytes);
    // Gives a block of Allocate back before the arena ends (a table outgrown); null does nothing.
    void Free(void* block);

    // Blocks of one size (points and the nodes of lines) carved from the arena's blocks.
    CNodePool& Blocks() { return blocks_; }

    // Blocks smaller than this come from the heap: the first chunks of a trace, all of a small
    // one, which the heap serves again warm where fresh pages would each cost a fault.
    static constexpr size_t kMappedBlockMin = size_t{1} << 20;

private:
    // In front of every block, linking the blocks still held.
    struct CBlock {
        CBlock* previous;
        CBlock* next;
        size_t bytes;  // with the header
    };
    static constexpr size_t kHeader = 64;
    static_assert(sizeof(CBlock) <= kHeader);
    static void Release(CBlock* block);

    CBlock* held_ = nullptr;
    CNodePool blocks_{*this};
};

// A zeroed table of T (trivially destructible) in a block of an arena, given back to the arena
// when it is outgrown and with the arena at the latest.
class CZeroedBlockFree {
public:
    explicit CZeroedBlockFree(CTraceArena& arena) : arena_(&arena) {}
    void operator()(void* table) const { arena_->Free(table); }

private:
    CTraceArena* arena_;
};
template <typename T>
using TCZeroedArray = std::unique_ptr<T[], CZeroedBlockFree>;

// Throws std::bad_alloc.
template <typename T>
TCZeroedArray<T> MakeZeroedArray(size_t count, CTraceArena& arena) {
    return TCZeroedArray<T>(static_cast<T*>(arena.Allocate(count * sizeof(T))), CZeroedBlockFree(arena));
}
