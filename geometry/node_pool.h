// Blocks of one size for millions of small objects (list nodes, points): carved from large chunks
// of a trace arena and reused through a free list, so that each costs neither a heap header nor a
// walk of the heap's bins. The chunks go back to the arena when the last block comes back, or with
// it. A pool without an arena (this thread's, for points made outside a trace) hands out heap
// blocks one by one; it has nothing to destroy, so it may be a thread's block of a module that is
// unloaded before its threads end. Blocks must come back on the thread that took them.
#pragma once

#include <cstddef>
#include <new>

#include "platform/thread_block.h"

// Under the address sanitizer every block is a heap block of its own, so that the sanitizer sees
// an overrun or a use after release of each node and point.
#if defined(__SANITIZE_ADDRESS__)
#define FX_NODE_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FX_NODE_POOL_PASS_THROUGH 1
#endif
#endif
#ifndef FX_NODE_POOL_PASS_THROUGH
#define FX_NODE_POOL_PASS_THROUGH 0
#endif

class CTraceArena;

class CNodePool {
public:
    // Heap blocks, one by one.
    constexpr CNodePool() = default;
    // Chunks from the arena, which gives back what is left of them when it ends.
    explicit constexpr CNodePool(CTraceArena& arena) : arena_(&arena) {}
    CNodePool(const CNodePool&) = delete;
    CNodePool& operator=(const CNodePool&) = delete;

    // A block of `size` bytes, aligned for pointers; the first request fixes the size the pool
    // serves, and larger sizes come from the heap. Throws std::bad_alloc. The common cases, a
    // block of the free list or of the newest chunk taken and one given back that is not the
    // last, are inline: a trace takes and gives back millions.
    void* Allocate(size_t size) {
        if (FX_NODE_POOL_PASS_THROUGH || size != size_ || (free_ == nullptr && left_ == 0)) return AllocateSlowly(size);
        ++outstanding_;
        if (free_ != nullptr) {
            CFreeBlock* const block = free_;
            free_ = block->next;
            return block;
        }
        void* const block = next_;
        next_ += size_;
        --left_;
        return block;
    }
    void Free(void* block, size_t size) {
        if (FX_NODE_POOL_PASS_THROUGH || block == nullptr || size > size_ || outstanding_ <= 1) {
            FreeSlowly(block, size);
            return;
        }
        free_ = new (block) CFreeBlock{free_};
        --outstanding_;
    }

    // A count the users of the pool keep of their own objects among its blocks (the points of a
    // thread made outside a trace), taken with the pool in one look-up of the thread's storage.
    long& Tally() { return tally_; }
    // Whether its blocks end with a trace arena, so that they need not come back one by one. Never
    // under the address sanitizer, which sees every block come back.
    bool InArena() const { return !FX_NODE_POOL_PASS_THROUGH && arena_ != nullptr; }

private:
    // Chunks double from the first to the largest, so that a small trace takes little and a
    // large one takes its millions of blocks in large pages.
    static constexpr size_t kFirstChunkBlocks = 4096;
    static constexpr size_t kLargestChunkBlocks = size_t{1} << 18;
    static constexpr size_t kChunkHeader = alignof(std::max_align_t);

    struct CFreeBlock {
        CFreeBlock* next;
    };
    struct CChunk {
        CChunk* previous;
    };

    void* AllocateSlowly(size_t size);
    void FreeSlowly(void* block, size_t size);
    void FreeChunks();

    CTraceArena* arena_ = nullptr;
    size_t size_ = 0;
    CFreeBlock* free_ = nullptr;
    std::byte* next_ = nullptr;  // unused part of the newest chunk
    size_t left_ = 0;            // blocks in it
    size_t chunkBlocks_ = kFirstChunkBlocks;  // of the next chunk
    size_t outstanding_ = 0;
    CChunk* chunks_ = nullptr;   // the newest chunk, linked to the ones before it
    long tally_ = 0;
};

// Blocks of T take this many bytes: its size rounded up to pointer alignment.
template <typename T>
constexpr size_t kBlockSize = (sizeof(T) + alignof(void*) - 1) / alignof(void*) * alignof(void*);

// The pool of this thread for blocks of one size: heap blocks, with the count its users keep.
template <size_t kSize>
CNodePool& ThreadNodePool() {
    return ThreadBlock<CNodePool, kSize>();
}

// A container's single nodes from the pool it is given (a trace arena's blocks, of the size of T's
// nodes), whatever their size; the container keeps that pool for every node.
template <typename T>
class TCNodePoolAllocator {
public:
    typedef T value_type;
    static_assert(alignof(T) <= alignof(void*), "pool blocks are aligned for pointers");

    explicit TCNodePoolAllocator(CNodePool& pool) : pool_(&pool) {}
    template <typename U>
    TCNodePoolAllocator(const TCNodePoolAllocator<U>& other) : pool_(other.Pool()) {}

    T* allocate(size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(pool_->Allocate(kBlockSize<T>));
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        pool_->Free(p, kBlockSize<T>);
    }

    CNodePool* Pool() const { return pool_; }
    // Allocators of one pool serve each other's blocks.
    template <typename U>
    bool operator==(const TCNodePoolAllocator<U>& other) const {
        return pool_ == other.Pool();
    }

private:
    CNodePool* pool_;
};
