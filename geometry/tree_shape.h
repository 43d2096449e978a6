// The shape of the red-black tree an ordered set grows, for items numbered 0, 1, 2, ... in the
// order they are inserted: each insert takes the slot the set's own insert gives it and is
// recoloured and rotated into place the way the standard library's set does it, so that the
// shape, and with it every walk down the tree, is the set's. Three links an item, the colour
// in one of them, together, so that a step of a walk or of a rebalance reads one place of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CTreeShape {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    size_t Size() const { return size_; }
    uint32_t Root() const { return root_; }
    uint32_t Left(uint32_t item) const { return nodes_[item].child[0]; }
    uint32_t Right(uint32_t item) const { return nodes_[item].child[1]; }
    bool IsRed(uint32_t item) const { return Red(item); }
    // The first item in the tree's order (kNone in an empty tree), and the one before `item`.
    uint32_t First() const;
    uint32_t Previous(uint32_t item) const;

    // Item Size() as the left or right child of `parent` (kNone: the root of an empty tree),
    // which must be free there.
    void Insert(uint32_t parent, bool left);
    // Item Size() between its neighbours in the tree's order when it is inserted (kNone for none
    // on that side): the one free slot between two neighbours.
    void InsertBetween(uint32_t before, uint32_t after);
    // Room for `items` without moving.
    void Reserve(size_t items);
    // Items to come, up to Size() + count in all, whose neighbours are known before any of them
    // is inserted: SetComingNeighbour gives one of item's neighbours (kNone for none on that
    // side), both before InsertComing inserts item Size() between its two. Until then an item's
    // node holds them, and nothing else.
    void MakeComing(size_t count);
    void SetComingNeighbour(uint32_t item, uint32_t neighbour, bool after) { nodes_[item].child[after ? 1 : 0] = neighbour; }
    void InsertComing() { InsertBetween(nodes_[size_].child[0], nodes_[size_].child[1]); }
    void Clear();

private:
    // Side 0 is the left, 1 the right. Turns x's child on the other side up into x's place, x
    // down to its `side` (left rotation for side 0).
    void Rotate(uint32_t x, int side);

    // The colour rides in the top bit of the parent: millions of items are that many words fewer.
    // Items number fewer than kNoParent, as the points of a set number fewer than 2^31.
    static constexpr uint32_t kRedBit = 0x80000000u;
    static constexpr uint32_t kNoParent = 0x7FFFFFFFu;
    struct CNode {
        CNode() {}  // left unset: the nodes to come are filled with their neighbours
        CNode(uint32_t left, uint32_t right, uint32_t parent) : child{left, right}, parentAndRed(parent) {}
        uint32_t child[2];
        uint32_t parentAndRed;
    };
    static uint32_t PackParent(uint32_t parent) { return parent == kNone ? kNoParent : parent; }
    uint32_t& Child(uint32_t item, int side) { return nodes_[item].child[side]; }
    uint32_t Parent(uint32_t item) const {
        const uint32_t parent = nodes_[item].parentAndRed & ~kRedBit;
        return parent == kNoParent ? kNone : parent;
    }
    void SetParent(uint32_t item, uint32_t parent) {
        nodes_[item].parentAndRed = (nodes_[item].parentAndRed & kRedBit) | PackParent(parent);
    }
    bool Red(uint32_t item) const { return (nodes_[item].parentAndRed & kRedBit) != 0; }
    void SetRed(uint32_t item, bool red) {
        nodes_[item].parentAndRed = (nodes_[item].parentAndRed & ~kRedBit) | (red ? kRedBit : 0);
    }

    std::vector<CNode> nodes_;  // items [size_, nodes_.size()) are to come
    size_t size_ = 0;
    uint32_t root_ = kNone;
};
