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

// The tracer's points lie almost all on whole and half places of its area: those take their
// place in the tree's order from a table of the area's half-unit places, column by column, and
// only the others (and a second z at a place) are sorted, to be merged in.
struct CPointHash::CTreeOrder {
    struct CFree {
        void operator()(uint32_t* table) const { std::free(table); }
    };
    // Per half-unit place, column by column from (-1, -1): the entry there plus one (0: none).
    std::unique_ptr<uint32_t[], CFree> places;
    int64_t columns = 0, rows = 0;  // half-unit places
    std::vector<CTreeKey> others;   // sorted once all are in
};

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
                const CEntry& entry = At(i);
                i = entry.Next();
                if (entry.Removed() || !NearCoordinate(entry.x, x) || !NearCoordinate(entry.y, y)) continue;
                if (nearCount == kMaxNear) return EFind::kNear;
                nearPoints[nearCount++] = entry.point;
                if (!NearCoordinate(entry.z, z)) continue;
                const bool after = !Before(entry.x, entry.y, entry.z, x, y, z);
                if (last == nullptr || (after && !lastAfter) ||
                    (after == lastAfter && Before(PlaceOf(*last), PlaceOf(*entry.point)))) {
                    last = entry.point;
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
    for (int64_t column = firstColumn; column <= lastColumn; ++column)
        for (int64_t row = minRow_; row <= maxRow_; ++row)
            for (uint32_t i = First(Bucket(column, row)); i != kEnd;) {
                const CEntry& entry = At(i);
                i = entry.Next();
                if (!entry.Removed() && entry.x >= a.x && entry.x <= b.x && between(CPlace{entry.x, entry.y, entry.z}))
                    return EBetween::kSome;
            }
    return EBetween::kNone;
}

void CPointHash::Add(CMyPoint* p) {
    if (count_ >= kRemoved - 1) throw std::bad_alloc();
    int64_t cx = 0, cy = 0;
    int sx = 0, sy = 0;
    if (!CellOf(p->x, &cx, &sx) || !CellOf(p->y, &cy, &sy)) throw std::bad_alloc();  // Find keeps these out
    if (ChunkOf(count_) == chunks_.size()) {
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(MakeLargeArray<CEntry>(ChunkSize(chunks_.size())));  // filled as used
    }
    if (count_ >= bucketCount_ && (areaBuckets_ == 0 || bucketCount_ < areaBuckets_)) Grow();
    minRow_ = count_ == 0 ? cy : std::min(minRow_, cy);
    maxRow_ = count_ == 0 ? cy : std::max(maxRow_, cy);
    columnBudget_ += kColumnCellsPerEntry;
    const size_t bucket = Bucket(cx, cy);
    At(count_) = CEntry{p->x, p->y, p->z, First(bucket) + 1, p};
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
        CEntry& entry = At(i);
        CellOf(entry.x, &cx, &sx);
        CellOf(entry.y, &cy, &sy);
        const size_t bucket = Bucket(cx, cy);
        entry.link = (entry.link & kRemoved) | (First(bucket) + 1);
        buckets_[bucket] = static_cast<uint32_t>(i) + 1;
    }
}

void CPointHash::LetGoChunk(size_t chunk) {
    for (size_t k = 0; k < ChunkSize(chunk); ++k) chunks_[chunk][k].point->Release();
    chunks_[chunk].reset();
}

void CPointHash::Clear() {
    for (size_t i = 0; i < count_; ++i)
        if (chunks_[ChunkOf(i)] != nullptr) At(i).point->Release();
    chunks_.clear();
    DropTable();
    treeShape_.Clear();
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

namespace {
// A float's place in the tree's order as an unsigned number; -0 and 0 are one place.
uint32_t OrderBits(float v) {
    uint32_t bits = 0;
    const float plain = v == 0 ? 0.0f : v;
    std::memcpy(&bits, &plain, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Twice v as a whole number, when it is one.
bool HalfUnits(float v, int64_t* halves) {
    const float twice = v * 2;
    if (!(twice == std::floor(twice))) return false;
    *halves = static_cast<int64_t>(twice);
    return true;
}
}  // namespace

CPointHash::CTreeKey CPointHash::KeyOf(uint32_t i) const {
    const CEntry& entry = At(i);
    return {OrderBits(entry.x), OrderBits(entry.y), OrderBits(entry.z), i};
}

// The entry's place in the table, or -1 where it has none.
int64_t CPointHash::HalfUnitPlace(const CTreeOrder& order, uint32_t i) const {
    const CEntry& entry = At(i);
    int64_t u = 0, v = 0;
    if (order.places == nullptr || !HalfUnits(entry.x, &u) || !HalfUnits(entry.y, &v) || u < -2 ||
        u + 2 >= order.columns || v < -2 || v + 2 >= order.rows)
        return -1;
    return (u + 2) * order.rows + v + 2;
}

void CPointHash::MakeTreeOrder(CTreeOrder& order) const {
    // The table is read whole, place by place: only for entries that fill a good part of it.
    constexpr size_t kPlacesPerEntry = 4;
    const size_t places = (2 * areaColumns_ + 5) * (2 * areaRows_ + 5);
    if (areaColumns_ > 0 && areaRows_ > 0 && places / kPlacesPerEntry <= count_) {
        order.columns = 2 * static_cast<int64_t>(areaColumns_) + 5;
        order.rows = 2 * static_cast<int64_t>(areaRows_) + 5;
        order.places.reset(static_cast<uint32_t*>(std::calloc(places, sizeof(uint32_t))));
        if (order.places == nullptr) throw std::bad_alloc();
        AdviseLargeBlock(order.places.get(), places * sizeof(uint32_t));
    }
    CTraceSteps steps;
    for (size_t i = 0; i < count_; ++i) {
        steps.Step();
        const int64_t place = HalfUnitPlace(order, static_cast<uint32_t>(i));
        if (place >= 0 && order.places[place] == 0)
            order.places[place] = static_cast<uint32_t>(i) + 1;
        else
            order.others.push_back(KeyOf(static_cast<uint32_t>(i)));
    }
    std::sort(order.others.begin(), order.others.end());
    AskHostWhileTracing(static_cast<int64_t>(order.others.size()) * 16);
}

template <typename V>
void CPointHash::VisitInTreeOrder(const CTreeOrder& order, bool reverse, V visit) const {
    CTraceSteps steps;
    const size_t others = order.others.size();
    size_t next = 0;  // of the others, counted from the end in reverse
    const auto other = [&]() -> const CTreeKey& { return order.others[reverse ? others - 1 - next : next]; };
    const auto visitOther = [&] {
        steps.Step();
        visit(other().entry);
        ++next;
    };
    const int64_t columns = order.places == nullptr ? 0 : order.columns;
    for (int64_t k = 0; k < columns; ++k) {
        const int64_t u = reverse ? columns - 1 - k : k;
        const uint32_t* column = &order.places[static_cast<size_t>(u * order.rows)];
        const uint32_t x = OrderBits(static_cast<float>(u - 2) / 2);
        AskHostWhileTracing(order.rows);  // the column's places, held or not
        for (int64_t m = 0; m < order.rows; ++m) {
            const int64_t v = reverse ? order.rows - 1 - m : m;
            if (column[v] == 0) continue;
            const uint32_t i = column[v] - 1;
            const uint32_t y = OrderBits(static_cast<float>(v - 2) / 2);
            // Whether the next of the others comes first; z is read only where it decides, and
            // places alike in all three keep one order both ways.
            const auto otherFirst = [&] {
                const CTreeKey& o = other();
                if (o.x != x) return (o.x < x) != reverse;
                if (o.y != y) return (o.y < y) != reverse;
                const uint32_t z = OrderBits(At(i).z);
                return o.z != z ? (o.z < z) != reverse : reverse;
            };
            while (next < others && otherFirst()) visitOther();
            steps.Step();
            visit(i);
        }
    }
    while (next < others) visitOther();
}

// An entry's neighbours when it was stored are the nearest entries stored before it on either
// side in the tree's order: one pass each way with a stack of the entries still in view.
template <typename F>
void CPointHash::ForEarlierNeighbours(F neighbour) const {
    CTreeOrder order;
    MakeTreeOrder(order);
    std::vector<uint32_t> inView;  // stored in ascending order
    for (const bool after : {false, true}) {
        inView.clear();
        VisitInTreeOrder(order, after, [&](uint32_t i) {
            while (!inView.empty() && inView.back() > i) inView.pop_back();
            neighbour(i, inView.empty() ? kEnd : inView.back(), after);
            inView.push_back(i);
        });
    }
}

void CPointHash::EarlierNeighbours(CNeighbours& out) const {
    out.predecessors.assign(count_, kEnd);
    out.successors.assign(count_, kEnd);
    ForEarlierNeighbours([&](uint32_t i, uint32_t neighbour, bool after) {
        (after ? out.successors : out.predecessors)[i] = neighbour;
    });
}

CPointHash::CPlace CPointHash::PlaceAt(uint32_t i) const { return {At(i).x, At(i).y, At(i).z}; }

void CPointHash::GrowTreeShape() {
    CTraceSteps steps;
    if (treeShape_.Size() == 0 && count_ > 0) {
        treeShape_.Reserve(count_ + count_ / 4);  // room for the points stored after
        treeShape_.MakeComing(count_);
        ForEarlierNeighbours([this](uint32_t i, uint32_t neighbour, bool after) {
            treeShape_.SetComingNeighbour(i, neighbour, after);
        });
        for (size_t i = 0; i < count_; ++i) {
            steps.Step();
            treeShape_.InsertComing();
        }
        return;
    }
    // Entries stored since were answered in the tree's plain order: a walk by that order finds
    // the slot the tree's own walk gave them.
    for (size_t i = treeShape_.Size(); i < count_; ++i) {
        const CEntry& entry = At(i);
        uint32_t parent = CTreeShape::kNone;
        bool left = true;
        for (uint32_t node = treeShape_.Root(); node != CTreeShape::kNone;) {
            steps.Step();
            parent = node;
            const CEntry& other = At(node);
            left = Before(entry.x, entry.y, entry.z, other.x, other.y, other.z);
            node = left ? treeShape_.Left(node) : treeShape_.Right(node);
        }
        treeShape_.Insert(parent, left);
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
    *found = At(last).point;
    return EFind::kFound;
}
