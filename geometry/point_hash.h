// An index of mesh points by place, for point sets whose points lie far apart compared with the
// 0.01 within which two points are one: a hash over cells of the plane answers each insert after
// one or a few short chains, where the ordered tree walks some twenty nodes.
//
// The tree keeps its points in plain x, y, z order whatever it answers (a point it stores goes
// between the last point its walk went right at and the first it went left at), so its answer
// for a point near stored ones follows from that order unless a point it tells apart from the new
// one lies between it and an equal point after it: then the walk's answers break the order and
// the tree's shape decides. The hash answers every other insert; for those it says so, and its
// owner rebuilds the tree from the hash's history, which holds every insertion and removal in
// order and so grows the very tree the plain set would hold.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "geometry/large_block.h"
#include "geometry/trace_interrupt.h"
#include "geometry/tree_order.h"
#include "geometry/tree_shape.h"

class CMyPoint;

class CPointHash {
public:
    enum class EFind {
        kNone,   // the tree would store it: no equal point, or one its walk passes by
        kFound,  // the stored point the tree's walk ends at, whatever its shape
        kNear,   // the tree's answer depends on its shape: ask the tree
    };

    CPointHash() = default;
    CPointHash(const CPointHash&) = delete;
    CPointHash& operator=(const CPointHash&) = delete;
    ~CPointHash() { Clear(); }

    EFind Find(float x, float y, float z, CMyPoint** found) const;
    // The tree's own answer where Find answered kNear, from the shape of the tree the stored
    // points grew, brought up to date first: kFound with the stored point, or kNone. kNear when
    // that shape cannot be had here (a history with removals, a place the hash cannot hold).
    EFind FindByTreeShape(float x, float y, float z, CMyPoint** found);
    size_t TreeShapeSize() const { return treeShape_.Size(); }
    // The size of the area the points lie in, in whole units, while nothing is stored: the
    // table keeps the cells of a row together, and once it holds a bucket for every cell of the
    // area it no longer grows (its chains are then the points of a cell, whatever its size).
    void SetArea(size_t columns, size_t rows);
    // Stores p, which Find answered kNone for and no hash holds, with a reference of its own.
    // Throws std::bad_alloc and then stores nothing.
    void Add(CMyPoint* p);
    // Whether a hash holds p (its chain runs through the point): no other hash can take it.
    static bool Holds(const CMyPoint& p);
    // Takes out every stored point for which remove(point) holds; the history keeps them.
    template <typename F>
    void RemoveIf(F remove);
    size_t Size() const { return count_ - removedCount_; }
    void Clear();

    // The history in order: insert(point) for every point once stored, and remove(points) for
    // every RemoveIf that took any, with the points in the tree's order.
    template <typename I, typename R>
    void Replay(I insert, R remove) const;
    bool HasRemovals() const { return !removals_.empty(); }
    // For a history without removals: for every entry, the entry that followed it in the tree's
    // order when it was stored (kEnd for none), so that the tree can be grown from hints.
    void EarlierSuccessors(std::vector<uint32_t>& out) const;
    // insert(index, point) for every entry in order; the entries are let go chunk by chunk as
    // they are passed, and the hash is empty after.
    template <typename I>
    void Drain(I insert);
    // Lets go of the lookup table before a Drain, leaving Find unusable.
    void DropTable() {
        buckets_.reset();
        bucketCount_ = 0;
    }

    static constexpr uint32_t kEnd = CTreeShape::kNone;

    // A place in the plane with its z, as the tree orders it.
    struct CPlace {
        float x, y, z;
    };

private:
    // Chunk 0 holds the first 2^kFirstChunkShift entries and every later chunk as many as all
    // before it: a small trace takes little, and a large one takes its millions of entries in a
    // few blocks of large pages rather than in thousands of small mappings.
    static constexpr size_t kFirstChunkShift = 14;
    static size_t ChunkOf(size_t i) { return static_cast<size_t>(std::bit_width(i >> kFirstChunkShift)); }
    static size_t ChunkStart(size_t chunk) { return chunk == 0 ? 0 : size_t{1} << (kFirstChunkShift + chunk - 1); }
    static size_t ChunkSize(size_t chunk) { return size_t{1} << (kFirstChunkShift + (chunk == 0 ? 0 : chunk - 1)); }

    // An entry is the stored point; its link, in the point, holds the next entry of its
    // bucket's chain plus one (0: none), kHeld, and kRemoved once taken out. A point is held by
    // one hash at most, so a large trace keeps a pointer an entry, not a copy of every place.
    static constexpr uint32_t kRemoved = 0x80000000u;
    static constexpr uint32_t kHeld = 0x40000000u;  // entries number fewer
    static uint32_t& LinkOf(CMyPoint* p);
    static uint32_t NextOf(uint32_t link) { return (link & ~(kRemoved | kHeld)) - 1; }  // kEnd for none
    bool RemovedAt(size_t i) const;
    // The stored points near p in x and y, whatever their z.
    struct CNear {
        const CMyPoint* const* points;
        int count;
        CPlace place;  // p
    };
    // Cells a column search may read per stored entry, and before any: the searches together
    // read no more than a few times the table.
    static constexpr int64_t kColumnCellsPerEntry = 4;
    static constexpr int64_t kColumnCellsAtStart = 1 << 16;

    struct CRemoval {
        size_t at;  // entries stored before it
        std::vector<uint32_t> entries;
    };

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
    void Grow();
    void SortByTreeOrder(std::vector<CMyPoint*>& points) const;
    CPlace PlaceAt(uint32_t i) const;
    // The shape of the tree over every entry: the first time every entry between its neighbours
    // when it was stored, from the order of places; after, each entry stored since between its
    // neighbours where that order shows them, else by a walk down the tree.
    void GrowTreeShape();
    // Every entry in the tree's order, from a table of places where the area is known and the
    // entries fill it well.
    std::unique_ptr<CTreeOrder> MakeTreeOrder() const;
    // neighbour(i, n, after) for every entry i, with the entry n before it (after: after it) in
    // the tree's order that was nearest when i was stored, kEnd for none.
    template <typename F>
    void ForEarlierNeighbours(const CTreeOrder& order, F neighbour) const;
    static uint32_t ZOf(const void* hash, uint32_t entry);  // for the order's rare ties
    void ForgetTreeShape() {
        treeShape_.Clear();
        treeOrder_.reset();
    }

    // Whether a stored point lies strictly between a and b in the tree's order, leaving out points
    // equal to p where skipEqual; a and b are near p, and one of them is p. Unknown when the
    // search would pass its budget, and then the tree answers.
    enum class EBetween { kNone, kSome, kUnknown };
    EBetween Between(const CPlace& a, const CPlace& b, const CNear& nearP, bool skipEqual) const;
    // Marks the entries taken out.
    void MarkRemoved(const std::vector<uint32_t>& entries);
    // Lets go of the points of a chunk (no longer held, their references released) and frees
    // it; a chunk already let go is left.
    void LetGoChunk(size_t chunk);

    // Entries in chunks that never move, so that growing costs no copy.
    std::vector<TCLargeArray<CMyPoint*>> chunks_;
    size_t count_ = 0;
    size_t removedCount_ = 0;
    struct CFree {
        void operator()(uint32_t* table) const { std::free(table); }
    };
    // The first entry of each chain, plus one (0: none), bucketCount_ of them, a power of two.
    // Taken zeroed from the system, so that pages of cells no point reaches cost nothing.
    std::unique_ptr<uint32_t[], CFree> buckets_;
    size_t bucketCount_ = 0;
    size_t rowStride_ = 1024;        // buckets from a cell to the one below it
    size_t areaBuckets_ = 0;         // buckets that give each cell of the area its own; 0: unknown
    size_t areaColumns_ = 0, areaRows_ = 0;  // of SetArea
    std::vector<CRemoval> removals_;
    CTreeShape treeShape_;  // of the first entries, as many as it holds; none after a removal
    std::unique_ptr<CTreeOrder> treeOrder_;  // of the entries in treeShape_
    int64_t minRow_ = 0, maxRow_ = 0;  // of the cells that hold entries
    mutable int64_t columnBudget_ = kColumnCellsAtStart;
};

template <typename F>
void CPointHash::RemoveIf(F remove) {
    CRemoval removal{count_, {}};
    for (size_t i = 0; i < count_; ++i)
        if (!RemovedAt(i) && remove(At(i))) removal.entries.push_back(static_cast<uint32_t>(i));
    if (removal.entries.empty()) return;
    ForgetTreeShape();
    removals_.reserve(removals_.size() + 1);
    MarkRemoved(removal.entries);
    removedCount_ += removal.entries.size();
    removals_.push_back(std::move(removal));
}

template <typename I, typename R>
void CPointHash::Replay(I insert, R remove) const {
    size_t next = 0;
    CTraceSteps steps;
    const auto insertNext = [&] {
        steps.Step();
        insert(At(next));
    };
    for (const CRemoval& removal : removals_) {
        for (; next < removal.at; ++next) insertNext();
        std::vector<CMyPoint*> points;
        points.reserve(removal.entries.size());
        for (uint32_t i : removal.entries) points.push_back(At(i));
        SortByTreeOrder(points);
        remove(points);
    }
    for (; next < count_; ++next) insertNext();
}

template <typename I>
void CPointHash::Drain(I insert) {
    DropTable();
    ForgetTreeShape();
    CTraceSteps steps;  // a stop lets go of the rest
    try {
        for (size_t i = 0; i < count_; ++i) {
            steps.Step();
            insert(static_cast<uint32_t>(i), At(i));
            if (i + 1 == ChunkStart(ChunkOf(i) + 1)) LetGoChunk(ChunkOf(i));
        }
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
}
