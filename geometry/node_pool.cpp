/*
 * Serves the pool's uncommon paths: heap blocks without an arena, fixing the served size on the
 * first request, carving blocks from chunks the arena gives, and returning every chunk once the
 * last outstanding block comes back.
 */
#include "geometry/node_pool.h"

#include <algorithm>

#include "geometry/trace_arena.h"

void* CNodePool::AllocateSlowly(size_t size) {
    if (!InArena()) return ::operator new(size);
    // The first request fixes the size, rounded up to pointer alignment and with room for a
    // free-list link: 12 bytes with 8-byte pointers gives 16.
    if (size_ == 0) size_ = (std::max(size, sizeof(CFreeBlock)) + alignof(void*) - 1) / alignof(void*) * alignof(void*);
    if (size > size_) return ::operator new(size);
    if (free_ != nullptr) {
        CFreeBlock* block = free_;
        free_ = block->next;
        ++outstanding_;
        return block;
    }
    if (left_ == 0) {
        const size_t bytes = kChunkHeader + size_ * chunkBlocks_;
        auto* chunk = static_cast<std::byte*>(arena_->Allocate(bytes));
        chunks_ = new (chunk) CChunk{chunks_};
        next_ = chunk + kChunkHeader;
        left_ = chunkBlocks_;
        // Each later chunk holds twice the blocks of the one before, from 4096 up to 2^18.
        chunkBlocks_ = std::min(chunkBlocks_ * 2, kLargestChunkBlocks);
    }
    void* block = next_;
    next_ += size_;
    --left_;
    ++outstanding_;
    return block;
}

void CNodePool::FreeSlowly(void* block, size_t size) {
    if (block == nullptr) return;
    if (!InArena() || size > size_) {
        ::operator delete(block);
        return;
    }
    free_ = new (block) CFreeBlock{free_};
    if (--outstanding_ == 0) FreeChunks();
}

void CNodePool::FreeChunks() {
    while (chunks_ != nullptr) {
        CChunk* previous = chunks_->previous;
        arena_->Free(chunks_);
        chunks_ = previous;
    }
    // The free list lives inside the returned chunks, so it is dropped with them.
    free_ = nullptr;
    next_ = nullptr;
    left_ = 0;
    chunkBlocks_ = kFirstChunkBlocks;
}
