// Blocks of one size for the nodes of one container: carved from large chunks, reused through a
// free list and released all together with the pool. Millions of small nodes then cost neither
// a heap header each nor a walk of the heap's bins.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

class CNodePool {
public:
    CNodePool() = default;
    CNodePool(const CNodePool&) = delete;
    CNodePool& operator=(const CNodePool&) = delete;

    // A block of `size` bytes; the first request fixes the size the pool serves, and other sizes
    // come from the heap. Throws std::bad_alloc.
    void* Allocate(size_t size);
    void Free(void* block, size_t size);

private:
    static constexpr size_t kBlocksPerChunk = 4096;

    struct CFreeBlock {
        CFreeBlock* next;
    };
    struct CChunkFree {
        void operator()(std::byte* chunk) const { ::operator delete(chunk); }
    };

    size_t size_ = 0;
    CFreeBlock* free_ = nullptr;
    std::byte* next_ = nullptr;  // unused part of the newest chunk
    size_t left_ = 0;            // blocks in it
    std::vector<std::unique_ptr<std::byte, CChunkFree>> chunks_;
};

// The allocator that hands a container's single nodes to a pool.
template <typename T>
class TCPoolAllocator {
public:
    typedef T value_type;

    explicit TCPoolAllocator(CNodePool* pool) : pool_(pool) {}
    template <typename U>
    TCPoolAllocator(const TCPoolAllocator<U>& other) : pool_(other.Pool()) {}

    T* allocate(size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(pool_->Allocate(sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        pool_->Free(p, sizeof(T));
    }

    CNodePool* Pool() const { return pool_; }
    template <typename U>
    bool operator==(const TCPoolAllocator<U>& other) const {
        return pool_ == other.Pool();
    }

private:
    CNodePool* pool_;
};
