// A trace under a render the host stops: the tracer asks the host as it goes, leaves by the
// render's interrupt at whatever point the host answers, and leaves no point or page behind; a
// host that never stops gets the lines of a trace nobody watches.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/host_interrupt.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"
#include "tests/support/fake_interrupt_host.h"

namespace {

// A checkerboard of single pixels, whose trace runs through every phase: node codes, lines and
// their simplification, where with a step of 5 new points fall near stored ones.
constexpr int kRows = 180, kColumns = 180, kStep = 5;

std::vector<unsigned char> Checkerboard() {
    std::vector<unsigned char> mask(static_cast<size_t>(kRows) * kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) mask[static_cast<size_t>(r) * kColumns + c] = (r + c) % 2 == 0 ? 255 : 0;
    return mask;
}

struct CTraceOutput {
    bool ok = false;
    std::vector<float> vertices;  // x, y of each
    std::vector<int32_t> edges;   // first, second of each
    bool operator==(const CTraceOutput&) const = default;
};

CTraceOutput Trace(const std::vector<unsigned char>& mask) {
    CMeshBuilder builder;
    int vertexCount = 0, edgeCount = 0;
    CMaskVertex* vertices = nullptr;
    CMaskEdge* edges = nullptr;
    CTraceOutput out;
    out.ok = builder.LoadMask(kColumns, kRows, kColumns, mask.data(), 1, kStep, &vertexCount, &edgeCount, &vertices,
                              &edges);
    for (int i = 0; out.ok && i < vertexCount; ++i) out.vertices.insert(out.vertices.end(), {vertices[i].x, vertices[i].y});
    for (int i = 0; out.ok && i < edgeCount; ++i) out.edges.insert(out.edges.end(), {edges[i].first, edges[i].second});
    platform::PageFree(vertices);
    platform::PageFree(edges);
    return out;
}

TEST(TraceCancel, TheHostStopsTheTraceAtEachOfItsQuestionsAndNothingIsLeft) {
    const std::vector<unsigned char> mask = Checkerboard();
    const CTraceOutput unwatched = Trace(mask);
    ASSERT_TRUE(unwatched.ok);
    const long livePoints = CMyPoint::LiveCount();
    const long pages = platform::PageAllocOutstanding();
    long cancelAt = 1;
    for (;; ++cancelAt) {
        CFakeInterruptHost host;
        host.cancelAt = cancelAt;
        host.answerTime = std::chrono::milliseconds(5);
        bool stopped = false;
        CTraceOutput out;
        {
            const CHostWatch watch(ModuleInterrupt(), &host.in);
            try {
                out = Trace(mask);
            } catch (const CRenderInterrupted&) {
                stopped = true;
            }
        }
        EXPECT_EQ(CMyPoint::LiveCount(), livePoints) << cancelAt;
        EXPECT_EQ(platform::PageAllocOutstanding(), pages) << cancelAt;
        EXPECT_EQ(host.offThread.load(), 0);
        if (!stopped) {
            // The trace ended before the host's answer: it is the trace nobody watched.
            EXPECT_LT(host.aborts, cancelAt);
            EXPECT_TRUE(out == unwatched);
            break;
        }
        EXPECT_EQ(host.aborts, cancelAt);
        if (HasFailure()) return;
    }
    // Asked all along the trace, not once before it.
    EXPECT_GT(cancelAt, 7);
}

}  // namespace
