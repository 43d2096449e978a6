#include "geometry/point_hash.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <utility>

#include "geometry/mesh_point.h"
#include "geometry/trace_interrupt.h"

void CPointHash::SetArea(size_t columns, size_t rows) {
    if (count_ != 0) return;
    // Places farther out than kLargestPlace are not hashed; an area that reaches them is not used.
    if (columns >= static_cast<size_t>(kLargestPlace) || rows >= static_cast<size_t>(kLargestPlace)) {
        areaBuckets_ = 0;
        return;
    }
    // Rows of whole cache lines, an odd number of them: a walk down a column or a diagonal then
    // spreads over the cache's sets, where rows of a power of two would all fall in a few of them.
    const size_t lines = (columns + 2 + kBucketsPerLine - 1) / kBucketsPerLine;
    rowStride_ = (lines | 1) * kBucketsPerLine;
    // Cells reach a row and a column past the area (places up to a quarter below the next unit).
    const size_t limit = size_t{1} << 30;
    areaBuckets_ = rows + 2 < limit / rowStride_ ? rowStride_ * (rows + 2) : 0;
}

// Neighbouring cells of a row fall in neighbouring buckets, so that a line's walk stays within a
// few cache lines of the table.
size_t CPointHash::Bucket(int64_t cx, int64_t cy) const {
    return static_cast<size_t>(static_cast<uint64_t>(cy) * rowStride_ + static_cast<uint64_t>(cx)) &
           (bucketCount_ - 1);
}

CMyPoint*& CPointHash::NextOf(CMyPoint* p) { return p->hashNext_; }

bool CPointHash::Holds(const CMyPoint& p) { return p.HeldByHash(); }

CMyPoint* CPointHash::Find(float x, float y, float z) const {
    CCell cell{};
    return CellOf(x, y, &cell) ? Find(cell, x, y, z) : nullptr;
}

CMyPoint* CPointHash::Find(const CCell& cell, float x, float y, float z) const {
    if (bucketCount_ == 0) return nullptr;
    // An equal point lies in the cell of (x, y), or across an edge that (x, y) lies near.
    CMyPoint* first = nullptr;
    for (int dx = 0; dx <= (cell.sideX != 0 ? 1 : 0); ++dx)
        for (int dy = 0; dy <= (cell.sideY != 0 ? 1 : 0); ++dy)
            for (CMyPoint* point = buckets_[Bucket(cell.x + dx * cell.sideX, cell.y + dy * cell.sideY)];
                 point != nullptr; point = point->hashNext_)
                if (point->IsAt(x, y, z) && (first == nullptr || PointBefore(*point, *first))) first = point;
    return first;
}

void CPointHash::Add(CMyPoint* p) {
    CCell cell{};
    if (!CellOf(p->x, p->y, &cell)) throw std::bad_alloc();  // not Hashable
    Add(p, cell);
}

void CPointHash::Add(CMyPoint* p, const CCell& cell) {
    if (count_ >= bucketCount_ && (areaBuckets_ == 0 || bucketCount_ < areaBuckets_)) Grow();
    CMyPoint*& head = buckets_[Bucket(cell.x, cell.y)];
    p->hashNext_ = head;
    head = p;
    p->SetHeldByHash(true);
    ++count_;
    p->AddRef();
}

void CPointHash::Grow() {
    size_t count = std::max<size_t>(std::bit_ceil(rowStride_ * 64), bucketCount_ * 2);
    // The first table holds an area of a frame or so whole, with no table before it to fill again.
    constexpr size_t kLargestFirst = size_t{1} << 24;
    if (bucketCount_ == 0)
        while (count < areaBuckets_ && count < kLargestFirst) count *= 2;
    TCZeroedArray<CMyPoint*> old = std::move(buckets_);
    const size_t oldCount = bucketCount_;
    try {
        buckets_ = MakeZeroedArray<CMyPoint*>(count, arena_);
    } catch (...) {
        buckets_ = std::move(old);
        throw;
    }
    bucketCount_ = count;
    // Not stopped half-way, which would leave points in neither table: the host is asked after.
    for (size_t bucket = 0; bucket < oldCount; ++bucket)
        for (CMyPoint* point = old[bucket]; point != nullptr;) {
            CMyPoint* const next = point->hashNext_;
            CCell cell{};
            CellOf(point->x, point->y, &cell);
            CMyPoint*& head = buckets_[Bucket(cell.x, cell.y)];
            point->hashNext_ = head;
            head = point;
            point = next;
        }
    AskHostWhileTracing(static_cast<int64_t>(count_));
}

void CPointHash::TakeOut(CMyPoint* point) {
    point->hashNext_ = nullptr;
    point->SetHeldByHash(false);
    point->Release();
}

void CPointHash::Forget() {
    buckets_.reset();
    bucketCount_ = 0;
    count_ = 0;
}

void CPointHash::Clear() {
    for (size_t bucket = 0; bucket < bucketCount_; ++bucket)
        for (CMyPoint* point = buckets_[bucket]; point != nullptr;) {
            CMyPoint* const next = point->hashNext_;
            TakeOut(point);
            point = next;
        }
    Forget();
}
