/*
 * Keeps the links of a red-black tree for items numbered in the order they are inserted, and grows
 * it one item at a time. InsertBetween and InsertComing pick the free child slot between an item's
 * two in-order neighbours. Insert links the item there red, then recolours and rotates upward.
 * First and Previous walk the result through child and parent links. Nodes sit in one vector
 * indexed by item, so an item's number is also where its node lives.
 */
#include "geometry/tree_shape.h"

#include <utility>

#include "geometry/large_block.h"

uint32_t CTreeShape::First() const {
    uint32_t x = root_;
    if (x == kNone) return kNone;
    while (Left(x) != kNone) x = Left(x);
    return x;
}

// With no left subtree, climbs while x is a left child; the first ancestor reached from its right
// child comes before x, and kNone means x was first.
uint32_t CTreeShape::Previous(uint32_t x) const {
    if (Left(x) != kNone) {
        x = Left(x);
        while (Right(x) != kNone) x = Right(x);
        return x;
    }
    uint32_t up = Parent(x);
    while (up != kNone && x == Left(up)) {
        x = up;
        up = Parent(up);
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

void CTreeShape::Reserve(size_t items) { ReserveLarge(nodes_, items); }

void CTreeShape::MakeComing(size_t count) { nodes_.resize(size_ + count); }

void CTreeShape::Clear() {
    nodes_ = {};
    size_ = 0;
    root_ = kNone;
}

void CTreeShape::Rotate(uint32_t x, int side) {
    const uint32_t y = Child(x, 1 - side);
    Child(x, 1 - side) = Child(y, side);
    if (Child(y, side) != kNone) SetParent(Child(y, side), x);
    SetParent(y, Parent(x));
    if (x == root_)
        root_ = y;
    else
        Child(Parent(x), x == Child(Parent(x), side) ? side : 1 - side) = y;
    Child(y, side) = x;
    SetParent(x, y);
}

// The standard library's insert and rebalance, step for step, its two mirrored halves written
// once for the side of the grandparent the parent hangs on.
void CTreeShape::Insert(uint32_t parent, bool left) {
    uint32_t x = static_cast<uint32_t>(size_++);
    const CNode node(kNone, kNone, PackParent(parent) | kRedBit);
    if (x == nodes_.size())
        nodes_.push_back(node);
    else
        nodes_[x] = node;
    if (parent == kNone)
        root_ = x;
    else
        Child(parent, left ? 0 : 1) = x;
    while (x != root_ && Red(Parent(x))) {
        const uint32_t xp = Parent(x);
        const uint32_t xpp = Parent(xp);
        const int side = xp == Left(xpp) ? 0 : 1;
        const uint32_t y = Child(xpp, 1 - side);
        if (y != kNone && Red(y)) {
            SetRed(xp, false);
            SetRed(y, false);
            SetRed(xpp, true);
            x = xpp;
        } else {
            if (x == Child(xp, 1 - side)) {
                x = xp;
                Rotate(x, side);
            }
            SetRed(Parent(x), false);
            SetRed(xpp, true);
            Rotate(xpp, 1 - side);
        }
    }
    SetRed(root_, false);
}
