// Mesh points of traced border lines: reference-counted, shared between lines through a set
// in which points closer than 0.01 are one key.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>

#include "geometry/node_pool.h"
#include "geometry/point_hash.h"
#include "geometry/trace_arena.h"

// Intrusive reference: every non-null TCRefPtr holds one reference of its object.
template <typename T>
class TCRefPtr {
public:
    TCRefPtr() = default;
    TCRefPtr(T* object) : object_(object) {
        if (object_ != nullptr) object_->AddRef();
    }
    TCRefPtr(const TCRefPtr& other) : TCRefPtr(other.object_) {}
    // The reference moves with the object: no count changes.
    TCRefPtr(TCRefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~TCRefPtr() { Reset(); }

    TCRefPtr& operator=(const TCRefPtr& other) {
        if (this != &other) Assign(other.object_);
        return *this;
    }
    TCRefPtr& operator=(TCRefPtr&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            if (old != nullptr) old->Release();
        }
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
    // The same from the given pool of this thread; a point of a trace arena's pool is never given
    // back on its own but ends with the arena.
    static CMyPoint* Create(CNodePool& pool, float x, float y, float z);

    // A point referenced as often as the count can hold is kept for good rather than counted
    // wrong.
    void AddRef() {
        if (References() != kMostReferences) state_ += kOneReference;
    }
    void Release() {
        if (References() == kMostReferences) return;
        state_ -= kOneReference;
        if (References() == 0) Destroy();
    }

    // Flags of EPointFlag, eight bits of them.
    void SetFlags(int mask) { state_ |= static_cast<uint32_t>(mask) & kFlagBits; }
    void ClearFlags(int mask) { state_ &= ~(static_cast<uint32_t>(mask) & kFlagBits); }
    bool HasFlags(int mask) const { return (static_cast<int>(state_ & kFlagBits) & mask) == mask; }
    int Flags() const { return static_cast<int>(state_ & kFlagBits); }
    // Whether the point ends with the trace arena it was made in.
    bool InArena() const { return (state_ & kInArena) != 0; }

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

    // Points of the pools of this thread alive in it (those of a trace arena end with it); tests
    // use it to prove that nothing outlives its builder.
    static long LiveCount();

    float x;
    float y;
    float z;

private:
    CMyPoint(float x, float y, float z);
    ~CMyPoint();  // only Release ends a point, through Destroy
    void Destroy();

    // The flags, whether the point is of an arena and whether a hash holds it, and the count of
    // its references, in one word: with the link below a point takes 24 bytes, as a list node.
    static constexpr uint32_t kFlagBits = 0xFF;
    static constexpr uint32_t kInArena = 0x100;
    static constexpr uint32_t kHeldByHash = 0x200;
    static constexpr uint32_t kOneReference = 0x400;
    static constexpr uint32_t kMostReferences = UINT32_MAX / kOneReference;
    uint32_t References() const { return state_ / kOneReference; }
    bool HeldByHash() const { return (state_ & kHeldByHash) != 0; }
    void SetHeldByHash(bool held) { state_ = held ? state_ | kHeldByHash : state_ & ~kHeldByHash; }

    uint32_t state_ = 0;
    // The chain of the hashed set that holds the point runs through it.
    friend class CPointHash;
    CMyPoint* hashNext_ = nullptr;
};
static_assert(sizeof(CMyPoint) == 24);

// A new point of this thread's pools, held by a reference from the start so that it ends with its
// last holder (CMyPoint::Create, which a point set calls for its own points, gives one without).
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
    // With a trace arena the set makes its points in the arena's blocks and takes its tables from
    // it; it then holds points of that arena or of this thread's pools only.
    explicit CMyPointSet(EPointIndex index = EPointIndex::kOrderedTree, CTraceArena* arena = nullptr);
    // The points of the arena are left to it, without a walk over millions of them.
    ~CMyPointSet();
    CMyPointSet(const CMyPointSet&) = delete;
    CMyPointSet& operator=(const CMyPointSet&) = delete;

    // The stored point equal to p (the first in PointBefore's order of several), or p itself
    // once stored.
    TCRefPtr<CMyPoint> Insert(const TCRefPtr<CMyPoint>& p);
    // The stored point equal to (x, y, z), or a new one there with these flags, once stored.
    TCRefPtr<CMyPoint> Insert(float x, float y, float z, int newFlags = 0);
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
    // Of two points that may be null, the first in the order.
    static CMyPoint* FirstOf(CMyPoint* a, CMyPoint* b);
    // Stores p, which no stored point equals: in the hash where it can be held there.
    void Store(const TCRefPtr<CMyPoint>& p);
    TCRefPtr<CMyPoint> MakeOwnPoint(float x, float y, float z);

    EPointIndex index_;
    CNodePool* pool_;         // of the points the set makes
    size_t heldElsewhere_ = 0;  // points stored since the set was last empty that are not of an arena
    // Two points of one place are both kept: only a NaN coordinate allows it, as NaN is equal
    // to nothing.
    std::multiset<TCRefPtr<CMyPoint>, COrder> tree_;
    CPointHash hash_;
};
