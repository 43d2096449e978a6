#include "geometry/point_hash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
// Farther out the cell numbers would lose their precision: such points are left to the tree.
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

void CPointHash::SetArea(size_t columns, size_t rows) {
    if (count_ != 0) return;
    // Places farther out than kLargest are not hashed; an area that reaches them is not used.
    const bool usable = columns < static_cast<size_t>(kLargest) && rows < static_cast<size_t>(kLargest);
    areaColumns_ = usable ? columns : 0;
    areaRows_ = usable ? rows : 0;
    rowStride_ = 1;
    while (rowStride_ < columns + 2 && rowStride_ < (size_t{1} << 24)) rowStride_ *= 2;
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

namespace {
// The tree's order where no two of the points compared are one key: x, then y, then z.
bool Before(float ax, float ay, float az, float bx, float by, float bz) {
    if (ax != bx) return ax < bx;
    if (ay != by) return ay < by;
    return az < bz;
}

bool Before(const CPointHash::CPlace& a, const CPointHash::CPlace& b) { return Before(a.x, a.y, a.z, b.x, b.y, b.z); }

CPointHash::CPlace PlaceOf(const CMyPoint& p) { return {p.x, p.y, p.z}; }
}  // namespace

// The tree's walk for a new point p goes right at every point before p or equal to it, and left
// at every other one. Where those answers keep the tree's order (no point between p and an equal
// point after it), the walk ends just after the last point it goes right at, whatever the tree's
// shape: the tree answers that point if it is equal to p, else stores p.
CPointHash::EFind CPointHash::Find(float x, float y, float z, CMyPoint** found) const {
    int64_t cx = 0, cy = 0;
    int sx = 0, sy = 0;
    if (!CellOf(x, &cx, &sx) || !CellOf(y, &cy, &sy)) return EFind::kNear;
    if (bucketCount_ == 0) return EFind::kNone;
    // The stored points near in x and y (z aside): every point between p and a point equal to
    // it with the same x is one of them.
    constexpr int kMaxNear = 8;
    const CMyPoint* nearPoints[kMaxNear];
    int nearCount = 0;
    CMyPoint* last = nullptr;  // the last equal point in the order, after p where one is
    bool lastAfter = false;
    for (int dx = 0; dx <= (sx != 0 ? 1 : 0); ++dx)
        for (int dy = 0; dy <= (sy != 0 ? 1 : 0); ++dy) {
            const size_t bucket = Bucket(cx + dx * sx, cy + dy * sy);
            for (uint32_t i = First(bucket); i != kEnd;) {
                CMyPoint* const point = At(i);
                const uint32_t link = LinkOf(point);
                i = NextOf(link);
                if ((link & kRemoved) != 0 || !NearCoordinate(point->x, x) || !NearCoordinate(point->y, y)) continue;
                if (nearCount == kMaxNear) return EFind::kNear;
                nearPoints[nearCount++] = point;
                if (!NearCoordinate(point->z, z)) continue;
                const bool after = !Before(point->x, point->y, point->z, x, y, z);
                if (last == nullptr || (after && !lastAfter) ||
                    (after == lastAfter && Before(PlaceOf(*last), PlaceOf(*point)))) {
                    last = point;
                    lastAfter = after;
                }
            }
        }
    if (last == nullptr) return EFind::kNone;
    const CPlace p{x, y, z};
    const CNear nearP{nearPoints, nearCount, p};
    if (lastAfter) {
        // Only points equal to p may lie between p and the last equal point; any other breaks
        // the order of the answers, and the tree's shape decides.
        if (Between(p, PlaceOf(*last), nearP, true) != EBetween::kNone) return EFind::kNear;
    } else {
        switch (Between(PlaceOf(*last), p, nearP, false)) {
            case EBetween::kNone: break;
            case EBetween::kSome: return EFind::kNone;  // the walk ends after a point not equal to p
            case EBetween::kUnknown: return EFind::kNear;
        }
    }
    *found = last;
    return EFind::kFound;
}

CPointHash::EBetween CPointHash::Between(const CPlace& a, const CPlace& b, const CNear& nearP, bool skipEqual) const {
    const auto between = [&](const CPlace& k) {
        if (!Before(a, k) || !Before(k, b)) return false;
        const CPlace& p = nearP.place;
        return !(skipEqual && NearCoordinate(k.x, p.x) && NearCoordinate(k.y, p.y) && NearCoordinate(k.z, p.z));
    };
    // Points of the same x as both lie as near in y as they do.
    if (a.x == b.x) {
        for (int n = 0; n < nearP.count; ++n)
            if (between(PlaceOf(*nearP.points[n]))) return EBetween::kSome;
        return EBetween::kNone;
    }
    // Else any point of a column between their x may lie between: the column's cells are read,
    // within a budget past which the tree answers.
    int64_t firstColumn = 0, lastColumn = 0;
    int side = 0;
    CellOf(a.x, &firstColumn, &side);
    CellOf(b.x, &lastColumn, &side);
    const int64_t cells = (lastColumn - firstColumn + 1) * (maxRow_ - minRow_ + 1);
    if (cells > columnBudget_) return EBetween::kUnknown;
    columnBudget_ -= cells;
    // A point just after a in its column is the likeliest to lie between: the rows are read from
    // a's row to the last, then from the first.
    int64_t aRow = 0;
    CellOf(a.y, &aRow, &side);
    const int64_t rows = maxRow_ - minRow_ + 1;
    const int64_t startRow = std::clamp(aRow, minRow_, maxRow_);
    for (int64_t column = firstColumn; column <= lastColumn; ++column)
        for (int64_t n = 0, row = startRow; n < rows; ++n, row = row == maxRow_ ? minRow_ : row + 1)
            for (uint32_t i = First(Bucket(column, row)); i != kEnd;) {
                CMyPoint* const point = At(i);
                const uint32_t link = LinkOf(point);
                i = NextOf(link);
                if ((link & kRemoved) == 0 && point->x >= a.x && point->x <= b.x && between(PlaceOf(*point)))
                    return EBetween::kSome;
            }
    return EBetween::kNone;
}

uint32_t& CPointHash::LinkOf(CMyPoint* p) { return p->hashLink_; }

bool CPointHash::Holds(const CMyPoint& p) { return p.hashLink_ != 0; }

bool CPointHash::RemovedAt(size_t i) const { return (LinkOf(At(i)) & kRemoved) != 0; }

void CPointHash::MarkRemoved(const std::vector<uint32_t>& entries) {
    for (const uint32_t i : entries) LinkOf(At(i)) |= kRemoved;
}

void CPointHash::Add(CMyPoint* p) {
    if (count_ >= kHeld - 1) throw std::bad_alloc();
    int64_t cx = 0, cy = 0;
    int sx = 0, sy = 0;
    if (!CellOf(p->x, &cx, &sx) || !CellOf(p->y, &cy, &sy)) throw std::bad_alloc();  // Find keeps these out
    if (ChunkOf(count_) == chunks_.size()) {
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(MakeLargeArray<CMyPoint*>(ChunkSize(chunks_.size())));  // filled as used
    }
    if (count_ >= bucketCount_ && (areaBuckets_ == 0 || bucketCount_ < areaBuckets_)) Grow();
    minRow_ = count_ == 0 ? cy : std::min(minRow_, cy);
    maxRow_ = count_ == 0 ? cy : std::max(maxRow_, cy);
    columnBudget_ += kColumnCellsPerEntry;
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
    uint32_t* const table = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (table == nullptr) throw std::bad_alloc();
    AdviseLargeBlock(table, count * sizeof(uint32_t));
    buckets_.reset(table);
    bucketCount_ = count;
    CTraceSteps steps;  // a stop leaves the table half filled: the set is only emptied after it
    for (size_t i = 0; i < count_; ++i) {
        steps.Step();
        int64_t cx = 0, cy = 0;
        int sx = 0, sy = 0;
        CMyPoint* const point = At(i);
        CellOf(point->x, &cx, &sx);
        CellOf(point->y, &cy, &sy);
        const size_t bucket = Bucket(cx, cy);
        LinkOf(point) = (LinkOf(point) & (kRemoved | kHeld)) | (First(bucket) + 1);
        buckets_[bucket] = static_cast<uint32_t>(i) + 1;
    }
}

void CPointHash::LetGoChunk(size_t chunk) {
    CMyPoint* const* const points = chunks_[chunk].get();
    if (points == nullptr) return;
    const size_t count = std::min(ChunkSize(chunk), count_ - ChunkStart(chunk));
    // No hash holds them from here, whichever outlive it.
    for (size_t k = 0; k < count; ++k) LinkOf(points[k]) = 0;
    CMyPoint::ReleaseEach(points, count);
    chunks_[chunk].reset();
}

void CPointHash::Clear() {
    for (size_t chunk = 0; chunk < chunks_.size(); ++chunk) LetGoChunk(chunk);
    chunks_.clear();
    DropTable();
    ForgetTreeShape();
    removals_.clear();
    count_ = 0;
    removedCount_ = 0;
    columnBudget_ = kColumnCellsAtStart;
}

void CPointHash::SortByTreeOrder(std::vector<CMyPoint*>& points) const {
    // The tree's order of the points it holds at once is plain x, y, z.
    std::sort(points.begin(), points.end(), [](const CMyPoint* a, const CMyPoint* b) {
        if (a->x != b->x) return a->x < b->x;
        if (a->y != b->y) return a->y < b->y;
        return a->z < b->z;
    });
}

uint32_t CPointHash::ZOf(const void* hash, uint32_t entry) {
    return CTreeOrder::OrderBits(static_cast<const CPointHash*>(hash)->At(entry)->z);
}

std::unique_ptr<CTreeOrder> CPointHash::MakeTreeOrder() const {
    // The table of places is read whole, place by place: only for entries that fill a good part.
    constexpr size_t kPlacesPerEntry = 4;
    const size_t places = (2 * areaColumns_ + 5) * (2 * areaRows_ + 5);
    auto order = std::make_unique<CTreeOrder>(areaColumns_, areaRows_, places / kPlacesPerEntry <= count_, &ZOf, this);
    CTraceSteps steps;
    for (size_t i = 0; i < count_; ++i) {
        steps.Step();
        const CMyPoint& point = *At(i);
        order->Add(point.x, point.y, point.z, static_cast<uint32_t>(i));
    }
    order->Seal();
    AskHostWhileTracing(static_cast<int64_t>(count_));
    return order;
}

// An entry's neighbours when it was stored are the nearest entries stored before it on either
// side in the tree's order: one pass with a stack of the entries still in view, each taken off
// it by the first entry after it that was stored before it.
template <typename F>
void CPointHash::ForEarlierNeighbours(const CTreeOrder& order, F neighbour) const {
    CTraceSteps steps;
    std::vector<uint32_t> inView;  // stored in ascending order
    order.Visit(
        [&](uint32_t i) {
            steps.Step();
            for (; !inView.empty() && inView.back() > i; inView.pop_back()) neighbour(inView.back(), i, true);
            neighbour(i, inView.empty() ? kEnd : inView.back(), false);
            inView.push_back(i);
        },
        [](int64_t work) { AskHostWhileTracing(work); });
    for (const uint32_t i : inView) neighbour(i, kEnd, true);
}

void CPointHash::EarlierSuccessors(std::vector<uint32_t>& out) const {
    out.assign(count_, kEnd);
    ForEarlierNeighbours(*MakeTreeOrder(), [&](uint32_t i, uint32_t neighbour, bool after) {
        if (after) out[i] = neighbour;
    });
}

CPointHash::CPlace CPointHash::PlaceAt(uint32_t i) const { return PlaceOf(*At(i)); }

void CPointHash::GrowTreeShape() {
    CTraceSteps steps;
    if (treeShape_.Size() == 0 && count_ > 0) {
        treeOrder_ = MakeTreeOrder();
        treeShape_.Reserve(count_ + count_ / 4);  // room for the points stored after
        treeShape_.MakeComing(count_);
        ForEarlierNeighbours(*treeOrder_, [this](uint32_t i, uint32_t neighbour, bool after) {
            treeShape_.SetComingNeighbour(i, neighbour, after);
        });
        for (size_t i = 0; i < count_; ++i) {
            steps.Step();
            treeShape_.InsertComing();
        }
        // Without a table of places it would answer no neighbours: the walks place the rest.
        if (!treeOrder_->HasTable()) treeOrder_.reset();
        return;
    }
    // Entries stored since were answered in the tree's plain order: they go between their
    // neighbours in that order where the order of places shows those, else where a walk by that
    // order ends.
    for (size_t i = treeShape_.Size(); i < count_; ++i) {
        steps.Step();
        const CMyPoint& entry = *At(i);
        uint32_t before = kEnd, after = kEnd;
        if (treeOrder_ != nullptr && treeOrder_->Neighbours(entry.x, entry.y, entry.z, &before, &after)) {
            treeShape_.InsertBetween(before, after);
        } else {
            uint32_t parent = CTreeShape::kNone;
            bool left = true;
            for (uint32_t node = treeShape_.Root(); node != CTreeShape::kNone;) {
                steps.Step();
                parent = node;
                const CMyPoint& other = *At(node);
                left = Before(entry.x, entry.y, entry.z, other.x, other.y, other.z);
                node = left ? treeShape_.Left(node) : treeShape_.Right(node);
            }
            treeShape_.Insert(parent, left);
        }
        if (treeOrder_ != nullptr && !treeOrder_->AddSorted(entry.x, entry.y, entry.z, static_cast<uint32_t>(i)))
            treeOrder_.reset();
    }
}

CPointHash::EFind CPointHash::FindByTreeShape(float x, float y, float z, CMyPoint** found) {
    int64_t cell = 0;
    int side = 0;
    if (HasRemovals() || !CellOf(x, &cell, &side) || !CellOf(y, &cell, &side)) return EFind::kNear;
    GrowTreeShape();
    // The set's own insert: a walk by CMyPointLess, then the last point it went right at.
    const CPlace p{x, y, z};
    const auto less = [](const CPlace& a, const CPlace& b) {
        const bool equal = NearCoordinate(a.x, b.x) && NearCoordinate(a.y, b.y) && NearCoordinate(a.z, b.z);
        return !equal && Before(a, b);
    };
    uint32_t last = CTreeShape::kNone;
    bool wentLeft = true;
    for (uint32_t node = treeShape_.Root(); node != CTreeShape::kNone;) {
        last = node;
        wentLeft = less(p, PlaceAt(node));
        node = wentLeft ? treeShape_.Left(node) : treeShape_.Right(node);
    }
    if (last == CTreeShape::kNone) return EFind::kNone;
    if (wentLeft) {
        if (last == treeShape_.First()) return EFind::kNone;
        last = treeShape_.Previous(last);
    }
    if (less(PlaceAt(last), p)) return EFind::kNone;
    *found = At(last);
    return EFind::kFound;
}
