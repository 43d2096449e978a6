#include "geometry/mesh_point.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {
// Points share their pool with the list nodes of the lines, which are as large; the pool keeps
// the count of the points alive in this thread.
CNodePool& PointPool() { return ThreadNodePool<kBlockSize<CMyPoint>>(); }
}  // namespace

CMyPoint::CMyPoint(float px, float py, float pz) : x(px), y(py), z(pz) {}

CMyPoint* CMyPoint::Create(float px, float py, float pz) {
    CNodePool& pool = PointPool();
    CMyPoint* const point = new (pool.Allocate(kBlockSize<CMyPoint>)) CMyPoint(px, py, pz);
    ++pool.Tally();
    return point;
}

void CMyPoint::Destroy() { Destroy(PointPool()); }

void CMyPoint::Destroy(CNodePool& pool) {
    this->~CMyPoint();
    pool.Free(this, kBlockSize<CMyPoint>);
    --pool.Tally();
}

void CMyPoint::ReleaseEach(CMyPoint* const* points, size_t n) {
    CNodePool& pool = PointPool();
    for (size_t i = 0; i < n; ++i)
        if (points[i] != nullptr && --points[i]->refCount_ == 0) points[i]->Destroy(pool);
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

CMyPointSet::CMyPointSet(EPointIndex index) : index_(index) {}

void CMyPointSet::Clear() {
    tree_.clear();
    hash_.Clear();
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

CMyPoint* CMyPointSet::FindEqual(float x, float y, float z) const {
    CMyPoint* found = index_ == EPointIndex::kHashed ? hash_.Find(x, y, z) : nullptr;
    if (tree_.empty()) return found;
    CMyPoint* const inTree = FindEqualInTree(x, y, z);
    return found == nullptr || (inTree != nullptr && PointBefore(*inTree, *found)) ? inTree : found;
}

void CMyPointSet::Store(const TCRefPtr<CMyPoint>& p) {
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
    // A stored point is answered without making the point it stands for.
    if (CMyPoint* const found = FindEqual(x, y, z)) return TCRefPtr<CMyPoint>(found);
    TCRefPtr<CMyPoint> p = MakePoint(x, y, z);
    p->SetFlags(newFlags);
    Store(p);
    return p;
}

TCRefPtr<CMyPoint> CMyPointSet::InsertApart(float x, float y, float z) {
    if (index_ != EPointIndex::kHashed || !CPointHash::Hashable(x, y)) return Insert(x, y, z);
    TCRefPtr<CMyPoint> p = MakePoint(x, y, z);
    hash_.Add(p.Get());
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
