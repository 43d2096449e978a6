/*
 * Each Allocate gets a block of its own, a kHeader-byte header followed by the bytes asked for,
 * from the heap below kMappedBlockMin and from page mappings above it, linked at the head of a
 * two-way list of held blocks. Free unlinks one block early; the destructor releases whatever is
 * left.
 */
#include "geometry/trace_arena.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"

CTraceArena::~CTraceArena() {
    while (held_ != nullptr) {
        CBlock* const next = held_->next;
        Release(held_);
        held_ = next;
    }
}

void* CTraceArena::Allocate(size_t bytes) {
    // Refused before kHeader + bytes could wrap around.
    if (bytes > SIZE_MAX - kHeader) throw std::bad_alloc();
    const size_t length = kHeader + bytes;
    void* start = nullptr;
    if (bytes < kMappedBlockMin) {
        start = ::operator new(length);
        std::memset(start, 0, length);
    } else {
        start = platform::MapPages(length);
        if (start == nullptr) throw std::bad_alloc();
    }
    auto* const block = new (start) CBlock{nullptr, held_, length};
    if (held_ != nullptr) held_->previous = block;
    held_ = block;
    return static_cast<std::byte*>(start) + kHeader;
}

void CTraceArena::Free(void* start) {
    if (start == nullptr) return;
    auto* const block = reinterpret_cast<CBlock*>(static_cast<std::byte*>(start) - kHeader);
    if (block->previous != nullptr) block->previous->next = block->next;
    if (block->next != nullptr) block->next->previous = block->previous;
    if (held_ == block) held_ = block->next;
    Release(block);
}

void CTraceArena::Release(CBlock* block) {
    // The same size test Allocate made, on the stored length, so each block goes back the way it
    // came.
    if (block->bytes - kHeader < kMappedBlockMin)
        ::operator delete(block);
    else
        platform::UnmapPages(block, block->bytes);
}
