// The tracer under an exhausted allocator: every failure point answers false and leaves
// nothing behind. Replaces the program's operator new with one that can be told to fail.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/mesh_builder.h"
#include "platform/platform.h"
#include "tests/support/failing_new.h"

namespace {
// Allocations left before every further one fails; -1 never fails.
long g_allocationsLeft = -1;

bool BudgetSpent() {
    if (g_allocationsLeft == 0) return true;
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    return false;
}
}  // namespace

TEST(TracerOutOfMemory, EveryFailedAllocationAnswersFalse) {
    g_newFails = BudgetSpent;
    // Two loops, one touching the frame, and a checkerboard corner.
    const int rows = 8, columns = 9;
    std::vector<unsigned char> mask(rows * columns, 0);
    for (int r : {1, 2, 3})
        for (int c : {1, 2, 3, 4}) mask[static_cast<size_t>(r * columns + c)] = 255;
    mask[4 * columns + 5] = 255;
    mask[6 * columns + 8] = 255;
    mask[7 * columns + 8] = 255;

    const long livePoints = CMyPoint::LiveCount();
    const long blocks = platform::PageAllocOutstanding();
    int succeededAt = -1;
    testing::internal::CaptureStderr();
    for (int budget = 0; budget < 100000 && succeededAt < 0; ++budget) {
        int vertexCount = 0, edgeCount = 0;
        CMaskVertex* vertices = nullptr;
        CMaskEdge* edges = nullptr;
        bool ok;
        {
            CMeshBuilder builder;
            g_allocationsLeft = budget;
            ok = builder.LoadMask(columns, rows, columns, mask.data(), 1, 30, &vertexCount, &edgeCount, &vertices,
                                  &edges);
            g_allocationsLeft = -1;
        }
        if (ok) {
            succeededAt = budget;
            EXPECT_GT(vertexCount, 0);
            platform::PageFree(vertices);
            platform::PageFree(edges);
        } else {
            EXPECT_EQ(vertices, nullptr);
        }
        ASSERT_EQ(CMyPoint::LiveCount(), livePoints) << budget;
        ASSERT_EQ(platform::PageAllocOutstanding(), blocks) << budget;
    }
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_GT(succeededAt, 10);  // many allocations could fail before the trace could be had
    EXPECT_NE(messages.find("Error! CMeshBuilder::LoadMask: Out of memory."), std::string::npos);
}
