#include "geometry/point_hash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "geometry/mesh_point.h"
#include "geometry/trace_interrupt.h"

namespace {
// Unit cells shifted by a quarter, so that whole and half places lie a quarter from every cell
// edge and a point 0.01 from them lies in their own cell.
constexpr double kShift = 0.25;
// A point this close to a cell edge is looked for in the cell beside it too (0.01 and room for
// the float differences IsEqual takes).
constexpr double kEdgeMargin = 0.0101;
// Farther out the cell numbers would lose their precision: such points are not hashed.
constexpr double kLargest = 1 << 24;

bool CellOf(float v, int64_t* cell, int* side) {
    if (!(std::fabs(v) < kLargest)) return false;
    const double t = static_cast<double>(v) + kShift;
    const double floor = std::floor(t);
    *cell = static_cast<int64_t>(floor);
    *side = t - floor < kEdgeMargin ? -1 : (floor + 1 - t < kEdgeMargin ? 1 : 0);
    return true;
}
}  // namespace

bool CPointHash::Hashable(float x, float y) { return std::fabs(x) < kLargest && std::fabs(y) < kLargest; }

void CPointHash::SetArea(size_t columns, size_t rows) {
    if (count_ != 0) return;
    // Places farther out than kLargest are not hashed; an area that reaches them is not used.
    if (columns >= static_cast<size_t>(kLargest) || rows >= static_cast<size_t>(kLargest)) {
        areaBuckets_ = 0;
        return;
    }
    rowStride_ = 1;
    while (rowStride_ < columns + 2) rowStride_ *= 2;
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

uint32_t& CPointHash::LinkOf(CMyPoint* p) { return p->hashLink_; }

bool CPointHash::Holds(const CMyPoint& p) { return p.hashLink_ != 0; }

CMyPoint* CPointHash::Find(float x, float y, float z) const {
    int64_t cx = 0, cy = 0;
    int sx = 0, sy = 0;
    if (bucketCount_ == 0 || !CellOf(x, &cx, &sx) || !CellOf(y, &cy, &sy)) return nullptr;
    // An equal point lies in the cell of (x, y), or across an edge that (x, y) lies near.
    CMyPoint* first = nullptr;
    for (int dx = 0; dx <= (sx != 0 ? 1 : 0); ++dx)
        for (int dy = 0; dy <= (sy != 0 ? 1 : 0); ++dy)
            for (uint32_t i = First(Bucket(cx + dx * sx, cy + dy * sy)); i != kEnd;) {
                CMyPoint* const point = At(i);
                i = NextOf(LinkOf(point));
                if (point->IsAt(x, y, z) && (first == nullptr || PointBefore(*point, *first))) first = point;
            }
    return first;
}

void CPointHash::Add(CMyPoint* p) {
    if (count_ >= kHeld - 1) throw std::bad_alloc();
    int64_t cx = 0, cy = 0;
    int sx = 0, sy = 0;
    if (!CellOf(p->x, &cx, &sx) || !CellOf(p->y, &cy, &sy)) throw std::bad_alloc();  // not Hashable
    if (ChunkOf(count_) == chunks_.size()) {
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(MakeLargeArray<CMyPoint*>(ChunkSize(chunks_.size()), arena_));  // filled as used
    }
    if (count_ >= bucketCount_ && (areaBuckets_ == 0 || bucketCount_ < areaBuckets_)) Grow();
    const size_t bucket = Bucket(cx, cy);
    At(count_) = p;
    LinkOf(p) = kHeld | (First(bucket) + 1);
    buckets_[bucket] = static_cast<uint32_t>(count_) + 1;
    ++count_;
    p->AddRef();
}

void CPointHash::Grow() {
    size_t count = std::max<size_t>(rowStride_ * 64, bucketCount_ * 2);
    // The first table holds an area of a frame or so whole, with no table before it to fill again.
    constexpr size_t kLargestFirst = size_t{1} << 24;
    if (bucketCount_ == 0)
        while (count < areaBuckets_ && count < kLargestFirst) count *= 2;
    buckets_ = MakeZeroedArray<uint32_t>(count, arena_);
    bucketCount_ = count;
    Chain();
}

void CPointHash::Rechain() {
    std::memset(buckets_.get(), 0, bucketCount_ * sizeof(uint32_t));
    Chain();
}

void CPointHash::Chain() {
    CTraceSteps steps;  // a stop leaves the table half filled: the set is only emptied after it
    for (size_t i = 0; i < count_; ++i) {
        steps.Step();
        CMyPoint* const point = At(i);
        if (point == nullptr) continue;
        int64_t cx = 0, cy = 0;
        int sx = 0, sy = 0;
        CellOf(point->x, &cx, &sx);
        CellOf(point->y, &cy, &sy);
        const size_t bucket = Bucket(cx, cy);
        LinkOf(point) = kHeld | (First(bucket) + 1);
        buckets_[bucket] = static_cast<uint32_t>(i) + 1;
    }
}

void CPointHash::TakeOut(CMyPoint*& entry) {
    CMyPoint* const point = entry;
    entry = nullptr;
    LinkOf(point) = 0;
    point->Release();
}

void CPointHash::LetGoChunk(size_t chunk) {
    CMyPoint* const* const points = chunks_[chunk].get();
    if (points == nullptr) return;
    const size_t count = std::min(ChunkSize(chunk), count_ - ChunkStart(chunk));
    // No hash holds them from here, whichever outlive it.
    for (size_t k = 0; k < count; ++k)
        if (points[k] != nullptr) LinkOf(points[k]) = 0;
    CMyPoint::ReleaseEach(points, count);
    chunks_[chunk].reset();
}

void CPointHash::Forget() {
    chunks_.clear();
    buckets_.reset();
    bucketCount_ = 0;
    count_ = 0;
    removedCount_ = 0;
}

void CPointHash::Clear() {
    for (size_t chunk = 0; chunk < chunks_.size(); ++chunk) LetGoChunk(chunk);
    chunks_.clear();
    buckets_.reset();
    bucketCount_ = 0;
    count_ = 0;
    removedCount_ = 0;
}
