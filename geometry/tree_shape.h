// The shape of the red-black tree an ordered set grows, for items numbered 0, 1, 2, ... in the
// order they are inserted: each insert takes the slot the set's own insert gives it and is
// recoloured and rotated into place the way the standard library's set does it, so that the
// shape, and with it every walk down the tree, is the set's. Three links and a colour an item,
// in arrays that are let go of at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CTreeShape {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    size_t Size() const { return parent_.size(); }
    uint32_t Root() const { return root_; }
    uint32_t Left(uint32_t item) const { return child_[0][item]; }
    uint32_t Right(uint32_t item) const { return child_[1][item]; }
    bool IsRed(uint32_t item) const { return red_[item] != 0; }
    // The first item in the tree's order (kNone in an empty tree), and the one before `item`.
    uint32_t First() const;
    uint32_t Previous(uint32_t item) const;

    // Item Size() as the left or right child of `parent` (kNone: the root of an empty tree),
    // which must be free there.
    void Insert(uint32_t parent, bool left);
    // Item Size() between its neighbours in the tree's order when it is inserted (kNone for none
    // on that side): the one free slot between two neighbours.
    void InsertBetween(uint32_t before, uint32_t after);
    // Empties the tree and keeps its links in these buffers, whose memory is reused, with room
    // for `items`.
    void TakeStorage(std::vector<uint32_t> buffers[3], size_t items);
    void Clear();

private:
    // Side 0 is the left, 1 the right. Turns x's child on the other side up into x's place, x
    // down to its `side` (left rotation for side 0).
    void Rotate(uint32_t x, int side);

    std::vector<uint32_t> child_[2], parent_;
    std::vector<uint8_t> red_;
    uint32_t root_ = kNone;
};
