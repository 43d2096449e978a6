// The alpha contour as an emitter: built from the traced mask, sampled by length.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/random.h"
#include "geometry/contour_emitter.h"
#include "geometry/emitter_path.h"
#include "platform/platform.h"
#include "render/render_state.h"

namespace {
// One result of SampleContourEmitter: position, direction and angle.
struct CSample {
    float x, y, dirX, dirY, angle;
};

class ContourEmitter : public testing::Test {
protected:
    // Records the outstanding page blocks, so TearDown can check that every page allocation made
    // during the test, traced arrays included, was released.
    void SetUp() override { blocks_ = platform::PageAllocOutstanding(); }
    void TearDown() override {
        // TearDown frees path_ even after a test freed it itself, so a second FreeContourEmitter
        // on an emptied path must be harmless; -1 disarms any allocation failure a test left set.
        FreeContourEmitter(path_);
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(platform::PageAllocOutstanding(), blocks_);
    }
    CSample Sample(float t) const {
        CSample s{};
        SampleContourEmitter(path_, t, &s.x, &s.y, &s.dirX, &s.dirY, &s.angle);
        return s;
    }
    // A contour made of one polyline, through the page-allocated arrays the tracer hands over.
    void BuildPolyline(const std::vector<CMaskVertex>& points) {
        // n points make n - 1 segments, each edge joining point i to i + 1; the helper never frees
        // these arrays, so the fixture's leak check holds only if the contour emitter releases
        // them.
        int pointCount = static_cast<int>(points.size()), segmentCount = pointCount - 1;
        auto* vertices = static_cast<CMaskVertex*>(platform::PageAlloc(points.size() * sizeof(CMaskVertex)));
        auto* edges = static_cast<CMaskEdge*>(platform::PageAlloc(static_cast<size_t>(segmentCount) * sizeof(CMaskEdge)));
        for (int i = 0; i < pointCount; ++i) vertices[i] = points[static_cast<size_t>(i)];
        for (int i = 0; i < segmentCount; ++i) edges[i] = CMaskEdge{i, i + 1, 0};
        path_.contourPointCount = pointCount;
        path_.contourSegmentCount = segmentCount;
        // A polyline has points, so the frame size (for a contour of none) does not matter.
        BuildContourEmitter(path_, 0, 0, vertices, edges, 0, 0);
    }
    CEmitterPath path_;
    long blocks_ = 0;
};

// The plain walk from the first segment: the reference the binary search must match.
void LinearWalk(const CEmitterPath& path, float t, int* segment, float* sum, float* len) {
    const float target = t * path.totalLength;
    int k = 0;
    *sum = 0;
    *len = path.contourSegments[0].length;
    // The walk advances while the target lies beyond the running sum, so it stops on the first
    // segment whose end reaches the target: sum is that end and len its length. With lengths 10
    // and 10 and t = 0.25, target 5 stops in segment 0 with sum 10, so e = (10 - 5) / 10 = 0.5. A
    // t of 0 or less never enters the loop and gives segment 0 with sum 0.
    while (k < path.contourSegmentCount && target > *sum) {
        *len = path.contourSegments[k].length;
        *sum += *len;
        ++k;
    }
    *segment = k - 1 < 0 ? 0 : k - 1;
}
}  // namespace

TEST_F(ContourEmitter, SegmentNormalsPointLeftOfTheWayOfTravel) {
    struct Row {
        float x0, y0, x1, y1, nx, ny;
    };
    // Each normal is the segment turned to (dy, -dx) over its length: (3, 4) of length 5 gives
    // (0.8, -0.6), and a zero-length segment gives (0, 0).
    const Row rows[] = {{0, 0, 10, 0, 0, -1}, {0, 0, 0, 10, 1, 0}, {3, 3, 3, 3, 0, 0}, {0, 0, 3, 4, 0.8f, -0.6f}};
    for (const Row& row : rows) {
        // Starting at 9 proves that the zero-length row is written, not left alone.
        float nx = 9, ny = 9;
        ContourSegmentNormal(row.x0, row.y0, row.x1, row.y1, &nx, &ny);
        EXPECT_FLOAT_EQ(nx, row.nx);
        EXPECT_FLOAT_EQ(ny, row.ny);
    }
}

TEST_F(ContourEmitter, UniformLayerGivesTheFrameRectangle) {
    const std::vector<unsigned char> opaque(100 * 50, 255), clear(100 * 50, 0);
    for (const auto* mask : {&opaque, &clear}) {
        SetupContourEmitter(path_, 100, 50, mask->data(), 1.0f);
        ASSERT_NE(path_.contourSegments, nullptr);
        EXPECT_EQ(path_.contourPointCount, 4);
        EXPECT_EQ(path_.contourSegmentCount, 4);
        EXPECT_EQ(path_.totalLength, 300.0f);
        EXPECT_EQ(path_.contourPoints[2].x, 99.0f);
        EXPECT_EQ(path_.contourSegments[1].length, 50.0f);

        CSample s = Sample(0.1f);  // segment 0, e = 0.7, normal (0.2, 0.5)
        // The sample is e times the start plus (1 - e) times the end, with e counted back from the
        // segment's end: target 0.1 × 300 = 30 in a first segment of 100 gives e = (100 - 30) /
        // 100 = 0.7, so x = 0.3 × 99 = 29.7.
        EXPECT_NEAR(s.x, 29.7f, 1e-4);
        EXPECT_NEAR(s.y, 0, 1e-6);
        // The direction is the interpolated normal turned to (-ny, nx) and normalized, so (0.2,
        // 0.5) gives (-0.9285, 0.3714); the angle is its atan2, 2.7611.
        EXPECT_NEAR(s.angle, 2.7610862f, 1e-6);
        EXPECT_NEAR(s.dirX, -0.9284767f, 1e-6);
        EXPECT_NEAR(s.dirY, 0.3713907f, 1e-6);
        s = Sample(0.5f);  // segment 1 ends at (99, 49), normal (-0.5, -0.5)
        EXPECT_NEAR(s.x, 99, 1e-5);
        EXPECT_NEAR(s.y, 49, 1e-5);
        // Here atan2 of (0.7071, -0.7071) would be -0.7854; the expected 5.4978 is that plus 2π.
        EXPECT_NEAR(s.angle, 5.497787f, 1e-6);
        EXPECT_NEAR(s.dirX, 0.7071066f, 1e-6);
        EXPECT_NEAR(s.dirY, -0.7071069f, 1e-6);
        // Freed before the next mask, so each pass starts from an empty path.
        FreeContourEmitter(path_);
    }
}

TEST_F(ContourEmitter, LShapeInterpolatesPointNormals) {
    // The corner's normal averages its two segment normals, (0, -1) and (1, 0), to (0.5, -0.5)
    // without renormalizing.
    BuildPolyline({{0, 0}, {10, 0}, {10, 10}});
    const CContourPoint* p = path_.contourPoints;
    EXPECT_EQ(path_.totalLength, 20.0f);
    EXPECT_FLOAT_EQ(p[0].ny, -1);
    EXPECT_FLOAT_EQ(p[1].nx, 0.5f);
    EXPECT_FLOAT_EQ(p[1].ny, -0.5f);
    EXPECT_FLOAT_EQ(p[2].nx, 1);
    struct Row {
        float t, x, y, angle, dirX, dirY;
    };
    // At t = 0 the walk never enters a segment, so sum and target are both 0 and e = 0 puts the
    // sample on the first segment's end, (10, 0). At t = 0.25, target 5 gives e = 0.5 and a normal
    // halfway between (0, -1) and (0.5, -0.5).
    const Row rows[] = {
        {0.0f, 10, 0, 0.7853982f, 0.7071068f, 0.7071068f},  // t = 0: end point of the first segment
        {0.25f, 5, 0, 0.3217506f, 0.9486833f, 0.3162278f},  // normal (0.25, -0.75) halfway to the corner
        {0.5f, 10, 0, 0.7853982f, 0.7071068f, 0.7071068f},
        {0.75f, 10, 5, 1.2490457f, 0.3162278f, 0.9486833f},
        {1.0f, 10, 10, 1.5707964f, 0, 1},
    };
    for (const Row& row : rows) {
        const CSample s = Sample(row.t);
        EXPECT_NEAR(s.x, row.x, 1e-5) << row.t;
        EXPECT_NEAR(s.y, row.y, 1e-5) << row.t;
        EXPECT_NEAR(s.angle, row.angle, 1e-6) << row.t;
        EXPECT_NEAR(s.dirX, row.dirX, 1e-6) << row.t;
        EXPECT_NEAR(s.dirY, row.dirY, 1e-6) << row.t;
    }
}

TEST_F(ContourEmitter, OnePixelEndToEnd) {
    std::vector<unsigned char> mask(10 * 10, 0);
    mask[5 * 10 + 5] = 255;
    SetupContourEmitter(path_, 10, 10, mask.data(), 1.0f);
    ASSERT_NE(path_.contourPoints, nullptr);
    // The lone pixel at (5, 5) traces to four segments of lengths √1.25, 1, 1 and 0.5, which sum
    // to the total below; the last point repeats the first.
    const float expected[5][2] = {{5.5f, 5}, {6, 6}, {5, 6}, {5, 5}, {5.5f, 5}};
    ASSERT_EQ(path_.contourPointCount, 5);
    ASSERT_EQ(path_.contourSegmentCount, 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(path_.contourPoints[i].x, expected[i][0]);
        EXPECT_EQ(path_.contourPoints[i].y, expected[i][1]);
    }
    EXPECT_NEAR(path_.totalLength, std::sqrt(1.25) + 2.5, 1e-6);  // 3.618034
}

TEST_F(ContourEmitter, StepFollowsTheResolutionScale) {
    // A 100 x 100 square simplifies to its corners and the middle of its left side; the step
    // then sets how many points fill the sides (three of 100, two halves of 50).
    const int size = 120;
    std::vector<unsigned char> mask(size * size, 0);
    for (int r = 10; r < 110; ++r)
        for (int c = 10; c < 110; ++c) mask[static_cast<size_t>(r * size + c)] = 255;
    struct Row {
        float scale;
        int points;
    };
    // Scales of 1 and below all give the count at scale 1, while larger scales add fill points
    // along the sides: 30 points at 2 and 206 at 20.
    const Row rows[] = {{1, 6 + 9 + 2}, {0.5f, 6 + 9 + 2}, {0.7f, 6 + 9 + 2}, {2, 6 + 18 + 6}, {20, 6 + 150 + 50}};
    for (const Row& row : rows) {
        SetupContourEmitter(path_, size, size, mask.data(), row.scale);
        EXPECT_EQ(path_.contourPointCount, row.points) << row.scale;
        EXPECT_EQ(path_.contourSegmentCount, row.points - 1) << row.scale;
        FreeContourEmitter(path_);
    }
}

TEST_F(ContourEmitter, NoContourSamplesAsZeros) {
    std::vector<unsigned char> mask(10 * 10, 255);
    const unsigned char twoRows[] = {0, 255, 0, 0, 0, 255};
    int handle = 0;
    struct Row {
        const char* name;
        int width, height;
        const unsigned char* mask;
        bool pathCheckedOut;
    };
    const Row rows[] = {
        {"no mask", 10, 10, nullptr, false},
        {"no width", 0, 10, mask.data(), false},
        {"trace fails", 3, 2, twoRows, false},
        {"a mask path is used", 10, 10, mask.data(), true},
    };
    for (const Row& row : rows) {
        // Any non-null handle marks a mask path as in use; the address of a local serves for that
        // and is cleared after the loop.
        path_.pathHandle = row.pathCheckedOut ? reinterpret_cast<PF_PathOutlinePtr>(&handle) : nullptr;
        // The failing rows may print to stderr; capturing keeps the run quiet, and the text is
        // dropped.
        testing::internal::CaptureStderr();
        SetupContourEmitter(path_, row.width, row.height, row.mask, 1.0f);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(path_.contourSegments, nullptr) << row.name;
        const CSample s = Sample(0.3f);
        EXPECT_TRUE(s.x == 0 && s.y == 0 && s.dirX == 0 && s.dirY == 0 && s.angle == 0) << row.name;
    }
    path_.pathHandle = nullptr;
}

TEST_F(ContourEmitter, AHalfAllocatedContourIsNoContour) {
    for (long after : {0L, 1L}) {
        // With the failure armed at 0 or 1, setup must end with neither array kept and sampling
        // answering 0; the failure is disarmed straight after, so later allocations work.
        platform::SetPageAllocFailure(after);
        std::vector<unsigned char> opaque(20 * 20, 255);
        SetupContourEmitter(path_, 20, 20, opaque.data(), 1.0f);
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(path_.contourPoints, nullptr) << after;
        EXPECT_EQ(path_.contourSegments, nullptr) << after;
        EXPECT_EQ(Sample(0.5f).x, 0) << after;
    }
    // Traced arrays are released even when the contour cannot be had.
    std::vector<unsigned char> mask(20 * 20, 0);
    mask[5 * 20 + 5] = 255;
    for (long after : {2L, 3L}) {
        platform::SetPageAllocFailure(after);
        SetupContourEmitter(path_, 20, 20, mask.data(), 1.0f);
        platform::SetPageAllocFailure(-1);
        EXPECT_EQ(path_.contourSegments, nullptr) << after;
        EXPECT_EQ(platform::PageAllocOutstanding(), blocks_) << after;
    }
}

TEST_F(ContourEmitter, BinarySearchFindsWhatTheLinearWalkFinds) {
    // A fixed seed makes the random path, and any failure, repeat from run to run.
    SeedRandom(11);
    std::vector<CMaskVertex> points;
    for (int i = 0; i < 2000; ++i) {
        // Some segments of length 0, so that equal running sums occur.
        const float x = static_cast<float>(Random() % 50), y = i % 7 == 0 && i > 0 ? points.back().y
                                                                                     : static_cast<float>(Random() % 50);
        points.push_back(CMaskVertex{i % 7 == 0 && i > 0 ? points.back().x : x, y});
    }
    BuildPolyline(points);
    // Edge values: both ends, t outside [0, 1] on each side, the smallest positive t and the float
    // just below 1.
    std::vector<float> ts = {0.0f, 1.0f, -0.5f, 1.5f, 1e-9f, 0.99999994f};
    for (int i = 0; i < 10000; ++i) ts.push_back(static_cast<float>(Random()) / kRandomMax);
    for (float t : ts) {
        int segment = 0;
        float sum = 0, len = 0;
        LinearWalk(path_, t, &segment, &sum, &len);
        const float target = t * path_.totalLength;
        // e falls back to 0 on a zero-length segment rather than dividing by zero.
        const float e = len != 0 ? (sum - target) / len : 0.0f;
        const CContourSegment& s = path_.contourSegments[segment];
        const CContourPoint& S = path_.contourPoints[s.start];
        const CContourPoint& E = path_.contourPoints[s.end];
        const CSample sample = Sample(t);
        // Exact equality: the search must land on the segment the walk lands on, even where
        // zero-length segments make running sums tie.
        ASSERT_EQ(sample.x, e * S.x + (1 - e) * E.x) << t;
        ASSERT_EQ(sample.y, e * S.y + (1 - e) * E.y) << t;
    }
}
