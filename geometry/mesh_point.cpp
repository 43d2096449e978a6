#include "geometry/mesh_point.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {
// The points made outside a trace arena: heap blocks of a pool of this thread, which keeps their
// count.
CNodePool& PointPool() { return ThreadNodePool<kBlockSize<CMyPoint>>(); }
}  // namespace

CMyPoint::CMyPoint(float px, float py, float pz) : x(px), y(py), z(pz) {}

CMyPoint* CMyPoint::Create(float px, float py, float pz) {
    CNodePool& pool = PointPool();
    CMyPoint* const point = new (pool.Allocate(kBlockSize<CMyPoint>)) CMyPoint(px, py, pz);
    ++pool.Tally();
    return point;
}

CMyPoint* CMyPoint::Create(CNodePool& pool, float px, float py, float pz) {
    if (!pool.InArena()) return Create(px, py, pz);
    CMyPoint* const point = new (pool.Allocate(kBlockSize<CMyPoint>)) CMyPoint(px, py, pz);
    point->state_ |= kInArena;
    return point;
}

void CMyPoint::Destroy() {
    if (InArena()) return;
    CNodePool& pool = PointPool();
    this->~CMyPoint();
    pool.Free(this, kBlockSize<CMyPoint>);
    --pool.Tally();
}

CMyPoint::~CMyPoint() = default;

long CMyPoint::LiveCount() { return PointPool().Tally(); }

namespace {
// A coordinate as an unsigned number in the order of its value; -0 and 0 are one number. A NaN
// orders by its bits: after +infinity when its sign bit is clear, before -infinity when it is set.
uint32_t OrderBits(float v) {
    uint32_t bits = 0;
    const float plain = v == 0 ? 0.0f : v;
    std::memcpy(&bits, &plain, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
}  // namespace

bool CPointPlace::operator<(const CPointPlace& other) const {
    if (x != other.x) return x < other.x;
    if (y != other.y) return y < other.y;
    return z < other.z;
}

CPointPlace PlaceOf(const CMyPoint& p) { return {OrderBits(p.x), OrderBits(p.y), OrderBits(p.z)}; }

CMyPointSet::CMyPointSet(EPointIndex index, CTraceArena& arena) : index_(index), pool_(&arena.Blocks()), hash_(arena) {}

CMyPointSet::~CMyPointSet() {
    if (pool_->InArena() && heldElsewhere_ == 0) hash_.Forget();
}

TCRefPtr<CMyPoint> CMyPointSet::MakeOwnPoint(float x, float y, float z) {
    return TCRefPtr<CMyPoint>(CMyPoint::Create(*pool_, x, y, z));
}

void CMyPointSet::Clear() {
    tree_.clear();
    hash_.Clear();
    heldElsewhere_ = 0;
}

size_t CMyPointSet::GetSize() const { return tree_.size() + hash_.Size(); }

CMyPoint* CMyPointSet::FindEqualInTree(float x, float y, float z) const {
    // Nothing is equal to a point with a coordinate that is not a finite number.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
    // An equal point lies within 0.02 of (x, y) however its coordinates round: the columns of x
    // there are read in order, each from 0.02 below y to 0.02 above, so that the first equal
    // point found is the first in the order.
    const uint32_t xEnd = OrderBits(x + 0.02f), yStart = OrderBits(y - 0.02f), yEnd = OrderBits(y + 0.02f);
    auto it = tree_.lower_bound(CPointPlace{OrderBits(x - 0.02f), 0, 0});
    while (it != tree_.end() && OrderBits((*it)->x) <= xEnd) {
        const float column = (*it)->x;
        const uint32_t columnBits = OrderBits(column);
        if (NearCoordinate(column, x)) {
            for (it = tree_.lower_bound(CPointPlace{columnBits, yStart, 0});
                 it != tree_.end() && (*it)->x == column && OrderBits((*it)->y) <= yEnd; ++it)
                if ((*it)->IsAt(x, y, z)) return it->Get();
        }
        it = tree_.lower_bound(CPointPlace{columnBits + 1, 0, 0});
    }
    return nullptr;
}

CMyPoint* CMyPointSet::FirstOf(CMyPoint* a, CMyPoint* b) {
    return a == nullptr || (b != nullptr && PointBefore(*b, *a)) ? b : a;
}

CMyPoint* CMyPointSet::FindEqual(float x, float y, float z) const {
    CMyPoint* const found = index_ == EPointIndex::kHashed ? hash_.Find(x, y, z) : nullptr;
    return tree_.empty() ? found : FirstOf(found, FindEqualInTree(x, y, z));
}

void CMyPointSet::Store(const TCRefPtr<CMyPoint>& p) {
    if (!p->InArena()) ++heldElsewhere_;
    if (index_ == EPointIndex::kHashed && CPointHash::Hashable(p->x, p->y) && !CPointHash::Holds(*p))
        hash_.Add(p.Get());
    else
        tree_.insert(p);
}

TCRefPtr<CMyPoint> CMyPointSet::Insert(const TCRefPtr<CMyPoint>& p) {
    if (CMyPoint* const found = FindEqual(p->x, p->y, p->z)) return TCRefPtr<CMyPoint>(found);
    Store(p);
    return p;
}

TCRefPtr<CMyPoint> CMyPointSet::Insert(float x, float y, float z, int newFlags) {
    // The hashed set places (x, y) once, for its search and for the new point.
    CPointHash::CCell cell{};
    if (index_ == EPointIndex::kHashed && CPointHash::CellOf(x, y, &cell)) {
        CMyPoint* found = hash_.Find(cell, x, y, z);
        if (!tree_.empty()) found = FirstOf(found, FindEqualInTree(x, y, z));
        if (found != nullptr) return TCRefPtr<CMyPoint>(found);
        TCRefPtr<CMyPoint> p = MakeOwnPoint(x, y, z);
        p->SetFlags(newFlags);
        if (!p->InArena()) ++heldElsewhere_;
        hash_.Add(p.Get(), cell);
        return p;
    }
    // A stored point is answered without making the point it stands for.
    if (CMyPoint* const found = FindEqual(x, y, z)) return TCRefPtr<CMyPoint>(found);
    TCRefPtr<CMyPoint> p = MakeOwnPoint(x, y, z);
    p->SetFlags(newFlags);
    Store(p);
    return p;
}

void CMyPointSet::RemoveWith(int mask) {
    std::erase_if(tree_, [mask](const TCRefPtr<CMyPoint>& p) { return p->HasFlags(mask); });
    hash_.RemoveIf([mask](const CMyPoint* p) { return p->HasFlags(mask); });
}

void CMyPointSet::RemoveWithout(int mask) {
    std::erase_if(tree_, [mask](const TCRefPtr<CMyPoint>& p) { return !p->HasFlags(mask); });
    hash_.RemoveIf([mask](const CMyPoint* p) { return !p->HasFlags(mask); });
}
