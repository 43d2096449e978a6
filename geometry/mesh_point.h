// Mesh points of traced border lines: reference-counted, shared between lines through a set
// in which points closer than 0.01 are one key.
#pragma once

#include <cmath>
#include <cstddef>
#include <set>

#include "geometry/node_pool.h"
#include "geometry/point_hash.h"

// Intrusive reference: every non-null TCRefPtr holds one reference of its object.
template <typename T>
class TCRefPtr {
public:
    TCRefPtr() = default;
    TCRefPtr(T* object) : object_(object) {
        if (object_ != nullptr) object_->AddRef();
    }
    TCRefPtr(const TCRefPtr& other) : TCRefPtr(other.object_) {}
    ~TCRefPtr() { Reset(); }

    TCRefPtr& operator=(const TCRefPtr& other) {
        if (this != &other) Assign(other.object_);
        return *this;
    }
    TCRefPtr& operator=(T* object) {
        if (object != object_) Assign(object);
        return *this;
    }

    void Reset() {
        T* old = object_;
        object_ = nullptr;
        if (old != nullptr) old->Release();
    }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    bool IsNull() const { return object_ == nullptr; }
    bool operator!=(const T* other) const { return object_ != other; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    // Take the new reference before letting go of the old one, so an object reachable only
    // through the old one cannot die in between.
    void Assign(T* object) {
        if (object != nullptr) object->AddRef();
        T* old = object_;
        object_ = object;
        if (old != nullptr) old->Release();
    }

    T* object_ = nullptr;
};

// Two coordinates of one point: closer than 0.01, the difference taken in float.
inline bool NearCoordinate(float a, float b) { return static_cast<double>(std::fabs(a - b)) < 0.01; }

enum EPointFlag {
    kPointKept = 1,
    kPointRun = 2,
    kPointRemove = 4,
    kPointNew = 32,
};

class CMyPoint {
public:
    CMyPoint(const CMyPoint&) = delete;
    CMyPoint& operator=(const CMyPoint&) = delete;

    // A new point without references, from a pool of this thread: a large mask makes millions.
    static CMyPoint* Create(float x, float y, float z);

    void AddRef() { ++refCount_; }
    void Release() {
        if (--refCount_ == 0) Destroy();
    }
    // Release() for each of n points, with the pool looked up once.
    static void ReleaseEach(CMyPoint* const* points, size_t n);

    void SetFlags(int mask) { flags_ |= mask; }
    void ClearFlags(int mask) { flags_ &= ~mask; }
    bool HasFlags(int mask) const { return (flags_ & mask) == mask; }
    int Flags() const { return flags_; }

    bool IsEqual(const CMyPoint& other) const;
    static float ManhattanDistance(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b);

    // Only for points not (yet) in a point set: the position is the set's key.
    void SetPosition(float px, float py) {
        x = px;
        y = py;
    }
    void Offset(float dx, float dy) {
        x += dx;
        y += dy;
    }

    // Points alive in this thread; tests use it to prove that nothing outlives its builder.
    static long LiveCount();

    float x;
    float y;
    float z;

private:
    CMyPoint(float x, float y, float z);
    ~CMyPoint();  // only Release ends a point, through Destroy
    void Destroy();
    void Destroy(CNodePool& pool);

    int flags_ = 0;
    int refCount_ = 0;
    // The chain of the hashed set that holds the point runs through it (0: none holds it): it
    // fills the block the point takes anyway.
    friend class CPointHash;
    uint32_t hashLink_ = 0;
};

// The only way to make a point: it is held by a reference from the start.
inline TCRefPtr<CMyPoint> MakePoint(float x, float y, float z) { return TCRefPtr<CMyPoint>(CMyPoint::Create(x, y, z)); }

// Order by x, then y, then z; points equal by IsEqual are one key.
struct CMyPointLess {
    bool operator()(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) const;
};

// Where a point set keeps its points. Both trees are the same ordered tree, searched by
// CMyPointLess in the same way, so they grow the same shape and answer every insert alike. The
// plain one holds references to the points, whose coordinates each comparison reads from the
// point; the pooled one holds each point's x and y in its own node too, and takes its nodes from
// a pool. The hashed set answers alike from a hash over places wherever the tree's order decides
// the answer, and from the shape of the tree its inserts grew where that shape decides it; it
// turns into the pooled tree only where the shape cannot be had (after removals, or at places too
// far out for the hash), or for a point a hash already holds.
enum class EPointIndex { kOrderedTree, kPooledTree, kHashed };

// A point's place as the pooled tree keeps it. Its z, which only points at the same or a near
// place compare, stays in the point.
struct CPointKey {
    float x, y;
    mutable TCRefPtr<CMyPoint> point;  // the point stored there
};

// CMyPointLess on keys, its cheaper half first (the same answers). While *plainOrder is set it
// orders by x, y and z alone, so that points closer than 0.01 which the hashed set holds apart
// go back into the tree where they lay.
struct CPointKeyLess {
    bool operator()(const CPointKey& a, const CPointKey& b) const;
    const bool* plainOrder = nullptr;
};

class CMyPointSet {
public:
    explicit CMyPointSet(EPointIndex index = EPointIndex::kOrderedTree);
    CMyPointSet(const CMyPointSet&) = delete;
    CMyPointSet& operator=(const CMyPointSet&) = delete;

    // The stored point equal to p, or p itself once stored.
    TCRefPtr<CMyPoint> Insert(const TCRefPtr<CMyPoint>& p);
    // The stored point equal to (x, y, z), or a new one there with these flags, once stored.
    TCRefPtr<CMyPoint> Insert(float x, float y, float z, int newFlags = 0);
    // A new point at (x, y, z), which the caller knows to lie 1 or more from every stored point:
    // the hashed set stores it without a search.
    TCRefPtr<CMyPoint> InsertApart(float x, float y, float z);
    void RemoveWith(int mask);
    void RemoveWithout(int mask);
    void Clear();
    size_t GetSize() const;
    EPointIndex Index() const { return index_; }
    // Points of the hashed set whose tree shape it has grown: 0 while the hash answered alone.
    size_t TreeShapeSize() const { return hash_.TreeShapeSize(); }
    // While empty: the points to come lie in about this many units (for the hashed set).
    void ExpectArea(size_t columns, size_t rows) { hash_.SetArea(columns, rows); }

private:
    // The hash's answer, or where that depends on the tree's shape, the answer of the shape the
    // same inserts grew; kNear where neither can be had.
    CPointHash::EFind FindInHash(float x, float y, float z, CMyPoint** found);
    // The hashed set becomes the pooled tree the same history would have grown.
    void MoveToTree();

    EPointIndex index_;
    std::set<TCRefPtr<CMyPoint>, CMyPointLess> points_;
    CNodePool pool_;  // before keys_, which gives its nodes back to it
    bool plainOrder_ = false;  // while the hash's points are moved into keys_
    std::set<CPointKey, CPointKeyLess, TCPoolAllocator<CPointKey>> keys_;
    CPointHash hash_;
};
