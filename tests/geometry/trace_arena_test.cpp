// The trace's arena: zeroed blocks, the large ones mapped apart from the heap, every one given
// back when the arena ends; and a trace of millions of points takes its memory from its arena, so
// that nothing a render keeps can land among the trace's blocks and pin them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/host_interrupt.h"
#include "geometry/mesh_builder.h"
#include "geometry/trace_arena.h"
#include "platform/platform.h"
#include "tests/geometry/tracer_test_support.h"

namespace {

constexpr size_t kLarge = CTraceArena::kMappedBlockMin;

TEST(TraceArena, GivesZeroedBlocksAndEveryOneBackWhenItEnds) {
    const long pages = platform::PageAllocOutstanding();
    {
        CTraceArena arena;
        // Small blocks come from the heap, large ones are mappings of their own.
        const size_t sizes[] = {1, 24, 4096, kLarge - 1, kLarge, 3 * kLarge + 5};
        std::vector<unsigned char*> blocks;
        for (const size_t size : sizes) {
            auto* block = static_cast<unsigned char*>(arena.Allocate(size));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
            EXPECT_EQ(block[0], 0) << size;
            EXPECT_EQ(block[size - 1], 0) << size;
            std::fill(block, block + size, static_cast<unsigned char>(size));
            blocks.push_back(block);
        }
        EXPECT_EQ(platform::PageAllocOutstanding(), pages + 2);
        for (size_t i = 0; i < blocks.size(); ++i)  // no block overlaps another
            EXPECT_TRUE(blocks[i][0] == static_cast<unsigned char>(sizes[i]) &&
                        blocks[i][sizes[i] - 1] == static_cast<unsigned char>(sizes[i]))
                << sizes[i];
        // A table outgrown goes back at once, small or large, first, last or between.
        arena.Free(blocks[4]);
        arena.Free(blocks[0]);
        arena.Free(blocks[5]);
        arena.Free(nullptr);
        EXPECT_EQ(platform::PageAllocOutstanding(), pages);
        arena.Allocate(kLarge);
        EXPECT_EQ(platform::PageAllocOutstanding(), pages + 1);
    }
    EXPECT_EQ(platform::PageAllocOutstanding(), pages);
}

TEST(TraceArena, ABlockThatCannotBeMappedThrowsAndTheOthersStillGoBack) {
    const long pages = platform::PageAllocOutstanding();
    {
        CTraceArena arena;
        arena.Allocate(kLarge);
        platform::SetPageAllocFailure(0);
        EXPECT_THROW(arena.Allocate(kLarge), std::bad_alloc);
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(platform::PageAllocOutstanding(), pages + 1);
    }
    EXPECT_EQ(platform::PageAllocOutstanding(), pages);
}

// A set in an arena makes its points there and leaves them to it when it ends; a point of the
// thread's pool that it holds still gets its reference back.
TEST(TraceArena, ASetInAnArenaLetsGoOfThePointsOfOtherPools) {
    for (const EPointIndex index : {EPointIndex::kOrderedTree, EPointIndex::kHashed}) {
        const long live = CMyPoint::LiveCount();
        TCRefPtr<CMyPoint> outside = MakePoint(7, 7, -10);
        {
            CTraceArena arena;
            CMyPointSet set(index, arena);
            const TCRefPtr<CMyPoint> own = set.Insert(1, 2, -10);
            EXPECT_EQ(own->InArena(), arena.Blocks().InArena());
            EXPECT_TRUE(set.Insert(outside) == outside.Get());
            EXPECT_TRUE(set.Insert(1.005f, 2, -10) == own.Get());
            EXPECT_EQ(set.GetSize(), 2u);
            EXPECT_EQ(CMyPoint::LiveCount(), live + (own->InArena() ? 1 : 2));
        }
        outside.Reset();
        EXPECT_EQ(CMyPoint::LiveCount(), live);
    }
}

#if defined(__GLIBC__) && !FX_NODE_POOL_PASS_THROUGH
// The heap in use, sampled while the trace asks the host whether to go on.
size_t g_heapBase = 0, g_heapPeak = 0;
long g_pagesPeak = 0;

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

PF_Err SampleMemory(PF_ProgPtr) {
    g_heapPeak = std::max(g_heapPeak, HeapInUse());
    g_pagesPeak = std::max(g_pagesPeak, platform::PageAllocOutstanding());
    return PF_Err_NONE;
}

// The fault it guards against: a trace that took its points' chunks and its tables from the heap
// left hundreds of megabytes of freed heap that what the render kept after them (the contour, the
// cache's copies) pinned, so that a sequence of changing layers held twice the memory of a frame.
TEST(TraceArena, ATraceOfMillionsOfPointsTakesItsMemoryOutsideTheHeap) {
    constexpr int kRows = 600, kColumns = 800;
    std::vector<unsigned char> mask(static_cast<size_t>(kRows) * kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) mask[static_cast<size_t>(r) * kColumns + c] = (r + c) % 2 ? 255 : 0;
    const long pages = platform::PageAllocOutstanding();
    g_heapBase = g_heapPeak = HeapInUse();
    g_pagesPeak = pages;
    PF_InData in{};
    in.inter.abort = SampleMemory;
    {
        const CHostWatch watch(ModuleInterrupt(), &in);
        CMeshBuilder builder;
        int vertexCount = 0, edgeCount = 0;
        CMaskVertex* vertices = nullptr;
        CMaskEdge* edges = nullptr;
        ASSERT_TRUE(builder.LoadMask(kColumns, kRows, kColumns, mask.data(), 1, 30, &vertexCount, &edgeCount,
                                     &vertices, &edges));
        SampleMemory(nullptr);
        platform::PageFree(vertices);
        platform::PageFree(edges);
    }
    // Some 60 MB at the end of the trace (480 thousand nodes, 1.4 million points), which took
    // them all from the heap before; of the heap it takes the copy of the mask, the first small
    // chunks and the lines' records.
    EXPECT_GE(g_pagesPeak - pages, 4);
    EXPECT_LT(g_heapPeak - g_heapBase, size_t{8} << 20);
    EXPECT_EQ(platform::PageAllocOutstanding(), pages);
}
#endif

}  // namespace
