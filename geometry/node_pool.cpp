#include "geometry/node_pool.h"

#include <algorithm>

void* CNodePool::Allocate(size_t size) {
    if (size_ == 0) size_ = std::max(size, sizeof(CFreeBlock));
    if (size > size_) return ::operator new(size);
    if (free_ != nullptr) {
        CFreeBlock* block = free_;
        free_ = block->next;
        return block;
    }
    if (left_ == 0) {
        chunks_.reserve(chunks_.size() + 1);  // so that a new chunk is never lost to a failed push
        chunks_.emplace_back(static_cast<std::byte*>(::operator new(size_ * kBlocksPerChunk)));
        next_ = chunks_.back().get();
        left_ = kBlocksPerChunk;
    }
    void* block = next_;
    next_ += size_;
    --left_;
    return block;
}

void CNodePool::Free(void* block, size_t size) {
    if (block == nullptr) return;
    if (size > size_) {
        ::operator delete(block);
        return;
    }
    free_ = new (block) CFreeBlock{free_};
}
