// Mesh points of traced border lines: reference-counted, shared between lines through a set
// in which points closer than 0.01 are one key.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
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

    bool IsEqual(const CMyPoint& other) const { return IsAt(other.x, other.y, other.z); }
    // IsEqual with a point at (px, py, pz).
    bool IsAt(float px, float py, float pz) const {
        return NearCoordinate(x, px) && NearCoordinate(y, py) && NearCoordinate(z, pz);
    }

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

// A point's place as a point set orders it: each coordinate an unsigned number in the order of
// its value (-0 and 0 one number), compared x, then y, then z. A NaN takes the place its sign bit
// gives it: a positive NaN after every number, a negative one before minus infinity.
struct CPointPlace {
    uint32_t x, y, z;
    bool operator<(const CPointPlace& other) const;
};
CPointPlace PlaceOf(const CMyPoint& p);

// Points ordered by x, then y, then z: a total order by their places. Points equal by IsEqual
// (within 0.01) may lie either way round, and that equality does not carry over: a point may be
// equal to two points that are not equal to each other. A point set keeps its points in this
// order, and of several stored points equal to a new one it hands back the first.
inline bool PointBefore(const CMyPoint& a, const CMyPoint& b) { return PlaceOf(a) < PlaceOf(b); }

// Where a point set keeps its points: an ordered tree, or a hash over places (CPointHash) with
// the tree for the points the hash cannot hold. Both hand back the same stored point for every
// insert.
enum class EPointIndex { kOrderedTree, kHashed };

class CMyPointSet {
public:
    explicit CMyPointSet(EPointIndex index = EPointIndex::kOrderedTree);
    CMyPointSet(const CMyPointSet&) = delete;
    CMyPointSet& operator=(const CMyPointSet&) = delete;

    // The stored point equal to p (the first in PointBefore's order of several), or p itself
    // once stored.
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
    // While empty: the points to come lie in about this many units (for the hashed set).
    void ExpectArea(size_t columns, size_t rows) { hash_.SetArea(columns, rows); }

private:
    // PointBefore, and a point against a place, for searches by place.
    struct COrder {
        using is_transparent = void;
        bool operator()(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) const { return PointBefore(*a, *b); }
        bool operator()(const TCRefPtr<CMyPoint>& a, const CPointPlace& b) const { return PlaceOf(*a) < b; }
        bool operator()(const CPointPlace& a, const TCRefPtr<CMyPoint>& b) const { return a < PlaceOf(*b); }
    };
    // The first stored point equal to (x, y, z), or null.
    CMyPoint* FindEqual(float x, float y, float z) const;
    CMyPoint* FindEqualInTree(float x, float y, float z) const;
    // Stores p, which no stored point equals: in the hash where it can be held there.
    void Store(const TCRefPtr<CMyPoint>& p);

    EPointIndex index_;
    // Two points of one place are both kept: only a NaN coordinate allows it, as NaN is equal
    // to nothing.
    std::multiset<TCRefPtr<CMyPoint>, COrder> tree_;
    CPointHash hash_;
};
