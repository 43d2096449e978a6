// An index of mesh points by place: a hash over unit cells of the plane finds every stored point
// within 0.01 of a new one after one or a few short chains, where an ordered set walks some
// twenty nodes and then the points beside the new one's place.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "geometry/trace_arena.h"

class CMyPoint;

class CPointHash {
public:
    // Its table is a block of the arena.
    explicit CPointHash(CTraceArena& arena) : arena_(arena), buckets_(nullptr, CZeroedBlockFree(arena)) {}
    CPointHash(const CPointHash&) = delete;
    CPointHash& operator=(const CPointHash&) = delete;
    ~CPointHash() { Clear(); }

    // Whether a point at (x, y) can be stored: farther out the cells would lose their precision.
    static bool Hashable(float x, float y) { return std::fabs(x) < kLargestPlace && std::fabs(y) < kLargestPlace; }
    // Where a place falls: its unit cell, and the cell across each edge it lies near (side -1 or
    // 1, 0 for none), where a point equal to it may lie.
    struct CCell {
        int64_t x, y;
        int sideX, sideY;
    };
    // False for a place that is not Hashable.
    static bool CellOf(float x, float y, CCell* cell) {
        return CoordinateCell(x, &cell->x, &cell->sideX) && CoordinateCell(y, &cell->y, &cell->sideY);
    }
    // Of the stored points equal to (x, y, z) by CMyPoint::IsEqual, the first in the order of
    // points (PointBefore); null for none.
    CMyPoint* Find(float x, float y, float z) const;
    // The same for a place whose cell is known.
    CMyPoint* Find(const CCell& cell, float x, float y, float z) const;
    // The size of the area the points lie in, in whole units, while nothing is stored: the
    // table keeps the cells of a row together, and once it holds a bucket for every cell of the
    // area it no longer grows (its chains are then the points of a cell, whatever its size).
    void SetArea(size_t columns, size_t rows);
    // Stores p, which is Hashable and which no hash holds, with a reference of its own. Throws
    // std::bad_alloc and then stores nothing.
    void Add(CMyPoint* p);
    // The same for a point whose cell is known.
    void Add(CMyPoint* p, const CCell& cell);
    // Whether a hash holds p (its chain runs through the point): no other hash can take it.
    static bool Holds(const CMyPoint& p);
    // Takes out every stored point for which remove(point) holds, releasing its reference.
    template <typename F>
    void RemoveIf(F remove);
    size_t Size() const { return count_; }
    void Clear();
    // Empties the hash without letting go of its points, which end with the arena they were made
    // in: they keep a reference and a link that nothing reads any more.
    void Forget();

private:
    // Unit cells shifted by a quarter, so that whole and half places lie a quarter from every cell
    // edge and a point 0.01 from them lies in their own cell.
    static constexpr double kShift = 0.25;
    // A point this close to a cell edge is looked for in the cell beside it too (0.01 and room for
    // the float differences IsEqual takes).
    static constexpr double kEdgeMargin = 0.0101;
    // Farther out the cell numbers would lose their precision: such points are not hashed.
    static constexpr double kLargestPlace = 1 << 24;

    // Inline with the search of every insert.
    static bool CoordinateCell(float v, int64_t* cell, int* side) {
        if (!(std::fabs(v) < kLargestPlace)) return false;
        const double t = static_cast<double>(v) + kShift;
        // std::floor of t, a whole number well within range here, without the baseline's long
        // sequence for it.
        int64_t whole = static_cast<int64_t>(t);
        if (static_cast<double>(whole) > t) --whole;
        const double floor = static_cast<double>(whole);
        *cell = whole;
        *side = t - floor < kEdgeMargin ? -1 : (floor + 1 - t < kEdgeMargin ? 1 : 0);
        return true;
    }

    // A stored point's chain runs through the point itself, so that a large trace keeps no array
    // of entries beside its points.
    static CMyPoint*& NextOf(CMyPoint* p);
    size_t Bucket(int64_t cx, int64_t cy) const;
    // A larger table, the stored points chained into it anew.
    void Grow();
    // Takes a point out: no longer held, its reference released.
    static void TakeOut(CMyPoint* point);

    CTraceArena& arena_;
    size_t count_ = 0;
    // The first point of each chain (null: none), bucketCount_ of them, a power of two. Zeroed by
    // the arena, whose large blocks are fresh mappings: pages of cells no point reaches cost nothing.
    TCZeroedArray<CMyPoint*> buckets_;
    size_t bucketCount_ = 0;
    static constexpr size_t kBucketsPerLine = 64 / sizeof(CMyPoint*);
    size_t rowStride_ = 1024;  // buckets from a cell to the one below it
    size_t areaBuckets_ = 0;   // buckets that give each cell of the area its own; 0: unknown
};

template <typename F>
void CPointHash::RemoveIf(F remove) {
    for (size_t bucket = 0; bucket < bucketCount_; ++bucket)
        for (CMyPoint** link = &buckets_[bucket]; *link != nullptr;) {
            CMyPoint* const point = *link;
            if (remove(static_cast<const CMyPoint*>(point))) {
                *link = NextOf(point);
                TakeOut(point);
                --count_;
            } else {
                link = &NextOf(point);
            }
        }
}
