#include "geometry/tree_shape.h"

#include <utility>

#include "geometry/large_block.h"

uint32_t CTreeShape::First() const {
    uint32_t x = root_;
    if (x == kNone) return kNone;
    while (Left(x) != kNone) x = Left(x);
    return x;
}

uint32_t CTreeShape::Previous(uint32_t x) const {
    if (Left(x) != kNone) {
        x = Left(x);
        while (Right(x) != kNone) x = Right(x);
        return x;
    }
    uint32_t up = parent_[x];
    while (up != kNone && x == Left(up)) {
        x = up;
        up = parent_[up];
    }
    return up;
}

void CTreeShape::InsertBetween(uint32_t before, uint32_t after) {
    // One of two neighbours lies in the other's subtree, at its side facing the other.
    if (after != kNone && Left(after) == kNone)
        Insert(after, true);
    else
        Insert(before, false);
}

void CTreeShape::TakeStorage(std::vector<uint32_t> buffers[3], size_t items) {
    Clear();
    child_[0] = std::move(buffers[0]);
    child_[1] = std::move(buffers[1]);
    parent_ = std::move(buffers[2]);
    for (std::vector<uint32_t>* links : {&child_[0], &child_[1], &parent_}) {
        links->clear();
        links->reserve(items);
    }
    ReserveLarge(red_, parent_.capacity());
}

void CTreeShape::Clear() {
    child_[0] = {};
    child_[1] = {};
    parent_ = {};
    red_ = {};
    root_ = kNone;
}

void CTreeShape::Rotate(uint32_t x, int side) {
    const uint32_t y = child_[1 - side][x];
    child_[1 - side][x] = child_[side][y];
    if (child_[side][y] != kNone) parent_[child_[side][y]] = x;
    parent_[y] = parent_[x];
    if (x == root_)
        root_ = y;
    else
        child_[x == child_[side][parent_[x]] ? side : 1 - side][parent_[x]] = y;
    child_[side][y] = x;
    parent_[x] = y;
}

// The standard library's insert and rebalance, step for step, its two mirrored halves written
// once for the side of the grandparent the parent hangs on.
void CTreeShape::Insert(uint32_t parent, bool left) {
    uint32_t x = static_cast<uint32_t>(Size());
    child_[0].push_back(kNone);
    child_[1].push_back(kNone);
    parent_.push_back(parent);
    red_.push_back(1);
    if (parent == kNone)
        root_ = x;
    else
        child_[left ? 0 : 1][parent] = x;
    while (x != root_ && red_[parent_[x]]) {
        const uint32_t xp = parent_[x];
        const uint32_t xpp = parent_[xp];
        const int side = xp == Left(xpp) ? 0 : 1;
        const uint32_t y = child_[1 - side][xpp];
        if (y != kNone && red_[y]) {
            red_[xp] = 0;
            red_[y] = 0;
            red_[xpp] = 1;
            x = xpp;
        } else {
            if (x == child_[1 - side][xp]) {
                x = xp;
                Rotate(x, side);
            }
            red_[parent_[x]] = 0;
            red_[xpp] = 1;
            Rotate(xpp, 1 - side);
        }
    }
    red_[root_] = 0;
}
