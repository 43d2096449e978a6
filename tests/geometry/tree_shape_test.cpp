// The tree shape grows the very tree the standard library's ordered set grows from the same
// inserts: node for node the same children and colours, whether each insert is placed from its
// neighbours or by a walk down the tree. Compared with the set's own nodes, so with the
// library this project builds with.
#include "geometry/tree_shape.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "framework/random.h"

#if defined(__GLIBCXX__)
namespace {

typedef std::_Rb_tree_node_base CSetNode;

int ValueOf(const CSetNode* node) { return *static_cast<const std::_Rb_tree_node<int>*>(node)->_M_valptr(); }

// Walks both trees together: the same value at every place, the same colour, the same children.
void ExpectSameTree(const CSetNode* node, uint32_t item, const CTreeShape& shape, const std::vector<int>& values,
                    int depth = 0) {
    ASSERT_EQ(node == nullptr, item == CTreeShape::kNone) << "depth " << depth;
    if (node == nullptr) return;
    ASSERT_EQ(ValueOf(node), values[item]) << "depth " << depth;
    ASSERT_EQ(node->_M_color == std::_S_red, shape.IsRed(item)) << "depth " << depth;
    ExpectSameTree(node->_M_left, shape.Left(item), shape, values, depth + 1);
    ExpectSameTree(node->_M_right, shape.Right(item), shape, values, depth + 1);
}

TEST(TreeShape, GrowsTheOrderedSetsTreeFromNeighboursAndFromWalks) {
    SeedRandom(3);
    for (int run = 0; run < 200; ++run) {
        const int count = 1 + Random() % 300;
        const int hinted = Random() % (count + 1);  // the first ones placed from their neighbours
        std::set<int> set;
        CTreeShape shape;
        std::vector<int> values;
        std::map<int, uint32_t> items;  // value -> item, the inserts so far in order
        // Half the runs give the hinted ones their neighbours ahead, in their nodes to come.
        const bool ahead = run % 2 == 1;
        if (ahead) shape.MakeComing(static_cast<size_t>(hinted));
        while (static_cast<int>(values.size()) < count) {
            const int value = Random() % 1000;
            if (!set.insert(value).second) continue;
            const uint32_t item = static_cast<uint32_t>(values.size());
            values.push_back(value);
            if (static_cast<int>(item) < hinted) {
                const auto after = items.upper_bound(value);
                const uint32_t next = after == items.end() ? CTreeShape::kNone : after->second;
                const uint32_t previous = after == items.begin() ? CTreeShape::kNone : std::prev(after)->second;
                if (ahead) {
                    shape.SetComingNeighbour(item, previous, false);
                    shape.SetComingNeighbour(item, next, true);
                    shape.InsertComing();
                } else {
                    shape.InsertBetween(previous, next);
                }
            } else {
                uint32_t parent = CTreeShape::kNone;
                bool left = true;
                for (uint32_t node = shape.Root(); node != CTreeShape::kNone;) {
                    parent = node;
                    left = value < values[node];
                    node = left ? shape.Left(node) : shape.Right(node);
                }
                shape.Insert(parent, left);
            }
            items.emplace(value, item);
        }
        const CSetNode* root = set.end()._M_node->_M_parent;
        ExpectSameTree(root, shape.Root(), shape, values);
        ASSERT_EQ(values[shape.First()], *set.begin());
        for (auto it = std::next(set.begin()); it != set.end(); ++it)
            ASSERT_EQ(values[shape.Previous(items.at(*it))], *std::prev(it));
        if (HasFailure()) return;
    }
}

}  // namespace
#endif
