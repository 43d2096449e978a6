// Mesh points of traced border lines: reference-counted, shared between lines through a set
// in which points closer than 0.01 are one key.
#pragma once

#include <cstddef>
#include <set>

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

enum EPointFlag {
    kPointKept = 1,
    kPointRun = 2,
    kPointRemove = 4,
    kPointNew = 32,
};

class CMyPoint {
public:
    CMyPoint(float x, float y, float z);
    CMyPoint(const CMyPoint&) = delete;
    CMyPoint& operator=(const CMyPoint&) = delete;

    void AddRef() { ++refCount_; }
    void Release() {
        if (--refCount_ == 0) delete this;
    }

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
    ~CMyPoint();  // only Release deletes

    int flags_ = 0;
    int refCount_ = 0;
};

// The only way to make a point: it is held by a reference from the start.
inline TCRefPtr<CMyPoint> MakePoint(float x, float y, float z) { return TCRefPtr<CMyPoint>(new CMyPoint(x, y, z)); }

// Order by x, then y, then z; points equal by IsEqual are one key.
struct CMyPointLess {
    bool operator()(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) const;
};

// Where a point set keeps its points. The ordered tree is the plain index; the spatial hash
// finds the same points for every insert, or gives up (see CPointSetAmbiguity).
enum class EPointIndex { kOrderedTree, kSpatialHash };

class CMyPointSet {
public:
    explicit CMyPointSet(EPointIndex index = EPointIndex::kOrderedTree) : index_(index) {}

    // The stored point equal to p, or p itself once stored.
    TCRefPtr<CMyPoint> Insert(const TCRefPtr<CMyPoint>& p);
    void RemoveWith(int mask);
    void RemoveWithout(int mask);
    void Clear() { points_.clear(); }
    size_t GetSize() const { return points_.size(); }
    EPointIndex Index() const { return index_; }

private:
    EPointIndex index_;
    std::set<TCRefPtr<CMyPoint>, CMyPointLess> points_;
};
