#include "geometry/mesh_point.h"

#include <cmath>
#include <new>

namespace {
// Points share their pool with the list nodes of the lines, which are as large; the pool keeps
// the count of the points alive in this thread.
CNodePool& PointPool() { return ThreadNodePool<kBlockSize<CMyPoint>>(); }

bool Near(float a, float b) { return NearCoordinate(a, b); }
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
        if (--points[i]->refCount_ == 0) points[i]->Destroy(pool);
}

CMyPoint::~CMyPoint() = default;

long CMyPoint::LiveCount() { return PointPool().Tally(); }

bool CMyPoint::IsEqual(const CMyPoint& other) const {
    return Near(x, other.x) && Near(y, other.y) && Near(z, other.z);
}

float CMyPoint::ManhattanDistance(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) {
    return std::fabs(a->x - b->x) + std::fabs(a->y - b->y);
}

bool CMyPointLess::operator()(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) const {
    if (a->IsEqual(*b)) return false;
    if (a->x < b->x) return true;
    if (a->x == b->x && a->y < b->y) return true;
    return a->x == b->x && a->y == b->y && a->z < b->z;
}

bool CPointKeyLess::operator()(const CPointKey& a, const CPointKey& b) const {
    // Only points at the same or a near place read z from the point.
    const bool before = a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.point->z < b.point->z)));
    if (plainOrder != nullptr && *plainOrder) return before;
    return before && !(Near(a.x, b.x) && Near(a.y, b.y) && Near(a.point->z, b.point->z));
}

CMyPointSet::CMyPointSet(EPointIndex index)
    : index_(index), keys_(CPointKeyLess{&plainOrder_}, TCPoolAllocator<CPointKey>(&pool_)) {}

void CMyPointSet::Clear() {
    points_.clear();
    keys_.clear();
    hash_.Clear();
}

size_t CMyPointSet::GetSize() const {
    switch (index_) {
        case EPointIndex::kOrderedTree: return points_.size();
        case EPointIndex::kPooledTree: return keys_.size();
        default: return hash_.Size();
    }
}

CPointHash::EFind CMyPointSet::FindInHash(float x, float y, float z, CMyPoint** found) {
    const CPointHash::EFind answer = hash_.Find(x, y, z, found);
    return answer == CPointHash::EFind::kNear ? hash_.FindByTreeShape(x, y, z, found) : answer;
}

TCRefPtr<CMyPoint> CMyPointSet::Insert(const TCRefPtr<CMyPoint>& p) {
    if (index_ == EPointIndex::kHashed) {
        CMyPoint* found = nullptr;
        switch (FindInHash(p->x, p->y, p->z, &found)) {
            case CPointHash::EFind::kFound: return TCRefPtr<CMyPoint>(found);
            case CPointHash::EFind::kNone:
                if (!CPointHash::Holds(*p)) {
                    hash_.Add(p.Get());
                    return p;
                }
                MoveToTree();  // a point a hash already holds (one taken out, another set's)
                break;
            case CPointHash::EFind::kNear: MoveToTree(); break;
        }
    }
    if (index_ == EPointIndex::kOrderedTree) return *points_.insert(p).first;
    return keys_.insert(CPointKey{p->x, p->y, p}).first->point;
}

TCRefPtr<CMyPoint> CMyPointSet::Insert(float x, float y, float z, int newFlags) {
    // A stored point the tree would answer is answered without making the point it replaces.
    CMyPoint* found = nullptr;
    const CPointHash::EFind answer =
        index_ == EPointIndex::kHashed ? FindInHash(x, y, z, &found) : CPointHash::EFind::kNear;
    if (answer == CPointHash::EFind::kFound) return TCRefPtr<CMyPoint>(found);
    TCRefPtr<CMyPoint> p = MakePoint(x, y, z);
    p->SetFlags(newFlags);
    if (answer == CPointHash::EFind::kNone) {
        hash_.Add(p.Get());
        return p;
    }
    return Insert(p);
}

TCRefPtr<CMyPoint> CMyPointSet::InsertApart(float x, float y, float z) {
    if (index_ != EPointIndex::kHashed) return Insert(x, y, z);
    TCRefPtr<CMyPoint> p = MakePoint(x, y, z);
    hash_.Add(p.Get());
    return p;
}

void CMyPointSet::MoveToTree() {
    // The tree holds its points in plain x, y, z order, near ones too: they go back in that
    // order, each where the tree's own insert put it.
    plainOrder_ = true;
    try {
        if (hash_.HasRemovals()) {
            hash_.Replay([this](CMyPoint* p) { keys_.insert(CPointKey{p->x, p->y, TCRefPtr<CMyPoint>(p)}); },
                         [this](const std::vector<CMyPoint*>& removed) {
                             for (CMyPoint* p : removed) keys_.erase(keys_.find(CPointKey{p->x, p->y, TCRefPtr<CMyPoint>(p)}));
                         });
            hash_.Clear();
        } else {
            // Each point goes in just before the point that followed it when it was stored: the
            // node takes the place a search would give it, without the search.
            hash_.DropTable();
            std::vector<uint32_t> successors;
            hash_.EarlierSuccessors(successors);
            std::vector<decltype(keys_)::iterator> placed(successors.size());
            hash_.Drain([&](uint32_t i, CMyPoint* p) {
                const auto hint = successors[i] == CPointHash::kEnd ? keys_.end() : placed[successors[i]];
                placed[i] = keys_.emplace_hint(hint, CPointKey{p->x, p->y, TCRefPtr<CMyPoint>(p)});
            });
        }
    } catch (...) {
        // Left empty: the caller gives up on the set.
        plainOrder_ = false;
        keys_.clear();
        hash_.Clear();
        index_ = EPointIndex::kPooledTree;
        throw;
    }
    plainOrder_ = false;
    index_ = EPointIndex::kPooledTree;
}

void CMyPointSet::RemoveWith(int mask) {
    std::erase_if(points_, [mask](const TCRefPtr<CMyPoint>& p) { return p->HasFlags(mask); });
    std::erase_if(keys_, [mask](const CPointKey& key) { return key.point->HasFlags(mask); });
    hash_.RemoveIf([mask](const CMyPoint* p) { return p->HasFlags(mask); });
}

void CMyPointSet::RemoveWithout(int mask) {
    std::erase_if(points_, [mask](const TCRefPtr<CMyPoint>& p) { return !p->HasFlags(mask); });
    std::erase_if(keys_, [mask](const CPointKey& key) { return !key.point->HasFlags(mask); });
    hash_.RemoveIf([mask](const CMyPoint* p) { return !p->HasFlags(mask); });
}
