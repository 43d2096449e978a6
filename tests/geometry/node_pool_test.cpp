// The node pool: distinct aligned blocks across many chunks, blocks given back serve again, and
// other sizes go to the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "geometry/node_pool.h"
#include "geometry/trace_arena.h"

namespace {

TEST(NodePool, HandsOutDistinctBlocksAndServesReturnedOnesAgain) {
    if (FX_NODE_POOL_PASS_THROUGH) GTEST_SKIP() << "every block is a heap block under the sanitizer";
    CTraceArena arena;
    CNodePool pool(arena);
    std::vector<void*> blocks;
    // Three chunks and a bit, each block written over its whole size.
    for (int i = 0; i < 3 * 4096 + 5; ++i) {
        void* block = pool.Allocate(24);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
        std::memset(block, i & 0xFF, 24);
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (int i = 0; i < 3 * 4096 + 5; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[static_cast<size_t>(i)]);
        ASSERT_TRUE(bytes[0] == (i & 0xFF) && bytes[23] == (i & 0xFF)) << i;  // no block overlaps another
    }
    // The last block given back is the first served again.
    pool.Free(blocks[7], 24);
    pool.Free(blocks[9], 24);
    EXPECT_EQ(pool.Allocate(24), blocks[9]);
    EXPECT_EQ(pool.Allocate(24), blocks[7]);
    // A larger size comes from the heap and goes back there.
    void* large = pool.Allocate(100);
    std::memset(large, 1, 100);
    pool.Free(large, 100);
    for (void* block : blocks) pool.Free(block, 24);  // the chunks go with the last one
}

}  // namespace
