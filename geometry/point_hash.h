// An index of mesh points by place: a hash over unit cells of the plane finds every stored point
// within 0.01 of a new one after one or a few short chains, where an ordered set walks some
// twenty nodes and then the points beside the new one's place.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "geometry/large_block.h"

class CMyPoint;

class CTraceArena;

class CPointHash {
public:
    // With an arena its entries and table are blocks of the arena.
    explicit CPointHash(CTraceArena* arena = nullptr) : arena_(arena) {}
    CPointHash(const CPointHash&) = delete;
    CPointHash& operator=(const CPointHash&) = delete;
    ~CPointHash() { Clear(); }

    // Whether a point at (x, y) can be stored: farther out the cells would lose their precision.
    static bool Hashable(float x, float y);
    // Of the stored points equal to (x, y, z) by CMyPoint::IsEqual, the first in the order of
    // points (PointBefore); null for none.
    CMyPoint* Find(float x, float y, float z) const;
    // The size of the area the points lie in, in whole units, while nothing is stored: the
    // table keeps the cells of a row together, and once it holds a bucket for every cell of the
    // area it no longer grows (its chains are then the points of a cell, whatever its size).
    void SetArea(size_t columns, size_t rows);
    // Stores p, which is Hashable and which no hash holds, with a reference of its own. Throws
    // std::bad_alloc and then stores nothing.
    void Add(CMyPoint* p);
    // Whether a hash holds p (its chain runs through the point): no other hash can take it.
    static bool Holds(const CMyPoint& p);
    // Takes out every stored point for which remove(point) holds, releasing its reference.
    template <typename F>
    void RemoveIf(F remove);
    size_t Size() const { return count_ - removedCount_; }
    void Clear();
    // Empties the hash without letting go of its points, which end with the arena they were made
    // in: they keep a reference and a link that nothing reads any more.
    void Forget();

private:
    // Chunk 0 holds the first 2^kFirstChunkShift entries and every later chunk as many as all
    // before it: a small trace takes little, and a large one takes its millions of entries in a
    // few blocks of large pages rather than in thousands of small mappings.
    static constexpr size_t kFirstChunkShift = 14;
    static size_t ChunkOf(size_t i) { return static_cast<size_t>(std::bit_width(i >> kFirstChunkShift)); }
    static size_t ChunkStart(size_t chunk) { return chunk == 0 ? 0 : size_t{1} << (kFirstChunkShift + chunk - 1); }
    static size_t ChunkSize(size_t chunk) { return size_t{1} << (kFirstChunkShift + (chunk == 0 ? 0 : chunk - 1)); }

    // An entry is the stored point (null once taken out); its link, in the point, holds kHeld and
    // the next entry of its bucket's chain plus one (0: none). A point is held by one hash at
    // most, so a large trace keeps a pointer an entry, not a copy of every place.
    static constexpr uint32_t kHeld = 0x80000000u;  // entries number fewer
    static constexpr uint32_t kEnd = UINT32_MAX;
    static uint32_t& LinkOf(CMyPoint* p);
    static uint32_t NextOf(uint32_t link) { return (link & ~kHeld) - 1; }  // kEnd for none

    CMyPoint*& At(size_t i) {
        const size_t chunk = ChunkOf(i);
        return chunks_[chunk][i - ChunkStart(chunk)];
    }
    CMyPoint* At(size_t i) const {
        const size_t chunk = ChunkOf(i);
        return chunks_[chunk][i - ChunkStart(chunk)];
    }
    size_t Bucket(int64_t cx, int64_t cy) const;
    uint32_t First(size_t bucket) const { return buckets_[bucket] - 1; }  // kEnd for none
    // Chains every stored entry into the table, which holds none (Rechain: after emptying it).
    void Chain();
    void Rechain();
    void Grow();
    // Takes the point of an entry out: no longer held, its reference released, the entry null.
    static void TakeOut(CMyPoint*& entry);
    // Lets go of the points of a chunk (no longer held, their references released) and frees
    // it; a chunk already let go is left.
    void LetGoChunk(size_t chunk);

    CTraceArena* arena_;
    // Entries in chunks that never move, so that growing costs no copy.
    std::vector<TCLargeArray<CMyPoint*>> chunks_;
    size_t count_ = 0;
    size_t removedCount_ = 0;
    // The first entry of each chain, plus one (0: none), bucketCount_ of them, a power of two.
    // Taken zeroed from the system, so that pages of cells no point reaches cost nothing.
    TCZeroedArray<uint32_t> buckets_;
    size_t bucketCount_ = 0;
    size_t rowStride_ = 1024;  // buckets from a cell to the one below it
    size_t areaBuckets_ = 0;   // buckets that give each cell of the area its own; 0: unknown
};

template <typename F>
void CPointHash::RemoveIf(F remove) {
    const size_t before = removedCount_;
    for (size_t i = 0; i < count_; ++i) {
        CMyPoint*& entry = At(i);
        if (entry != nullptr && remove(static_cast<const CMyPoint*>(entry))) {
            TakeOut(entry);
            ++removedCount_;
        }
    }
    if (removedCount_ != before) Rechain();
}
