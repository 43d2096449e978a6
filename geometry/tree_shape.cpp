#include "geometry/tree_shape.h"

#include <utility>

uint32_t CTreeShape::First() const {
    uint32_t x = root_;
    if (x == kNone) return kNone;
    while (left_[x] != kNone) x = left_[x];
    return x;
}

uint32_t CTreeShape::Previous(uint32_t x) const {
    if (left_[x] != kNone) {
        x = left_[x];
        while (right_[x] != kNone) x = right_[x];
        return x;
    }
    uint32_t up = parent_[x];
    while (up != kNone && x == left_[up]) {
        x = up;
        up = parent_[up];
    }
    return up;
}

void CTreeShape::InsertBetween(uint32_t before, uint32_t after) {
    // One of two neighbours lies in the other's subtree, at its side facing the other.
    if (after != kNone && left_[after] == kNone)
        Insert(after, true);
    else
        Insert(before, false);
}

void CTreeShape::TakeStorage(std::vector<uint32_t> buffers[3], size_t items) {
    Clear();
    left_ = std::move(buffers[0]);
    right_ = std::move(buffers[1]);
    parent_ = std::move(buffers[2]);
    for (std::vector<uint32_t>* links : {&left_, &right_, &parent_}) {
        links->clear();
        links->reserve(items);
    }
    red_.reserve(items);
}

void CTreeShape::Clear() {
    left_ = {};
    right_ = {};
    parent_ = {};
    red_ = {};
    root_ = kNone;
}

void CTreeShape::RotateLeft(uint32_t x) {
    const uint32_t y = right_[x];
    right_[x] = left_[y];
    if (left_[y] != kNone) parent_[left_[y]] = x;
    parent_[y] = parent_[x];
    if (x == root_)
        root_ = y;
    else if (x == left_[parent_[x]])
        left_[parent_[x]] = y;
    else
        right_[parent_[x]] = y;
    left_[y] = x;
    parent_[x] = y;
}

void CTreeShape::RotateRight(uint32_t x) {
    const uint32_t y = left_[x];
    left_[x] = right_[y];
    if (right_[y] != kNone) parent_[right_[y]] = x;
    parent_[y] = parent_[x];
    if (x == root_)
        root_ = y;
    else if (x == right_[parent_[x]])
        right_[parent_[x]] = y;
    else
        left_[parent_[x]] = y;
    right_[y] = x;
    parent_[x] = y;
}

// The standard library's insert and rebalance, step for step.
void CTreeShape::Insert(uint32_t parent, bool left) {
    uint32_t x = static_cast<uint32_t>(Size());
    left_.push_back(kNone);
    right_.push_back(kNone);
    parent_.push_back(parent);
    red_.push_back(1);
    if (parent == kNone)
        root_ = x;
    else if (left)
        left_[parent] = x;
    else
        right_[parent] = x;
    while (x != root_ && red_[parent_[x]]) {
        const uint32_t xp = parent_[x];
        const uint32_t xpp = parent_[xp];
        if (xp == left_[xpp]) {
            const uint32_t y = right_[xpp];
            if (y != kNone && red_[y]) {
                red_[xp] = 0;
                red_[y] = 0;
                red_[xpp] = 1;
                x = xpp;
            } else {
                if (x == right_[xp]) {
                    x = xp;
                    RotateLeft(x);
                }
                red_[parent_[x]] = 0;
                red_[xpp] = 1;
                RotateRight(xpp);
            }
        } else {
            const uint32_t y = left_[xpp];
            if (y != kNone && red_[y]) {
                red_[xp] = 0;
                red_[y] = 0;
                red_[xpp] = 1;
                x = xpp;
            } else {
                if (x == left_[xp]) {
                    x = xp;
                    RotateRight(x);
                }
                red_[parent_[x]] = 0;
                red_[xpp] = 1;
                RotateLeft(xpp);
            }
        }
    }
    red_[root_] = 0;
}
