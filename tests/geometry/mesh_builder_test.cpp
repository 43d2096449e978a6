// Tracing mask borders: hand-worked masks, then every small mask against independent checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/random.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"

namespace {
// Pixels are stored row-major, and At returns kOutsideLabel beyond the edges, so border checks
// treat the frame as a third label.
struct CMask {
    int rows, columns;
    std::vector<unsigned char> pixels;

    unsigned char At(int r, int c) const {
        if (r < 0 || r >= rows || c < 0 || c >= columns) return kOutsideLabel;
        return pixels[static_cast<size_t>(r) * columns + c];
    }
};

// Rows of '#' (255) and '.' (0).
CMask MaskFrom(const std::vector<std::string>& lines) {
    // The column count comes from the first line, so every line must have the same length and
    // there must be at least one line.
    CMask mask{static_cast<int>(lines.size()), static_cast<int>(lines[0].size()), {}};
    for (const std::string& line : lines)
        for (char ch : line) mask.pixels.push_back(ch == '#' ? 255 : 0);
    return mask;
}

// Traces without simplifying; the builder keeps the lines.
bool Trace(CMeshBuilder& builder, const CMask& mask) {
    TCRaster<unsigned char> raster;
    raster.Load(mask.rows, mask.columns, mask.columns, mask.pixels.data());
    try {
        // The lines are written into the builder's own list. A tracing failure arrives as a
        // CTraceError, which Trace turns into false.
        builder.FindBorderLines(raster, builder.Lines());
    } catch (const CTraceError&) {
        return false;
    }
    return true;
}

typedef std::vector<std::pair<float, float>> CPoints;

CPoints PointsOf(const CBorderLine& line) {
    CPoints points;
    for (const TCRefPtr<CMyPoint>& p : line.Points()) points.emplace_back(p->x, p->y);
    return points;
}

// The -1 counts and null pointers show whether LoadMask wrote its outputs. The arrays are page
// allocations and are released when the COutput goes away.
struct COutput {
    bool ok = false;
    int vertexCount = -1, edgeCount = -1;
    CMaskVertex* vertices = nullptr;
    CMaskEdge* edges = nullptr;
    std::string debugText;

    ~COutput() {
        platform::PageFree(vertices);
        platform::PageFree(edges);
    }
};

// The sweeps capture the debugger output once around all their masks.
void Load(const CMask& mask, COutput& out, float tolerance = 1, int step = 30, bool capture = true) {
    CMeshBuilder builder;
    if (capture) testing::internal::CaptureStderr();
    // LoadMask takes columns before rows, the opposite of the order in TCRaster::Load, and the row
    // stride here equals the column count.
    out.ok = builder.LoadMask(mask.columns, mask.rows, mask.columns, mask.pixels.data(), tolerance, step,
                              &out.vertexCount, &out.edgeCount, &out.vertices, &out.edges);
    if (capture) out.debugText = testing::internal::GetCapturedStderr();
}

// Times each unit edge of the node grid was walked: horizontal edges from node (r, c) to
// (r, c + 1), then vertical ones from (r, c) to (r + 1, c).
struct CWalked {
    // The node grid has rows + 1 by columns + 1 nodes, and counts holds one plane of that size for
    // each direction. For example, a 2 x 3 mask has 3 x 4 = 12 nodes per plane, so 24 counts.
    CWalked(const CMask& mask) : columns(mask.columns + 1), counts(2 * static_cast<size_t>(mask.rows + 1) * columns) {}
    int& At(int r, int c, bool vertical) {
        return counts[(vertical ? counts.size() / 2 : 0) + static_cast<size_t>(r) * columns + c];
    }
    int columns;
    std::vector<int> counts;
};

// Checks every unit edge of every traced line: the pixels on its sides carry the line's labels,
// and no edge is walked twice. Counts the edges walked.
void ExpandLines(CMeshBuilder& builder, const CMask& mask, CWalked& walked, const std::string& name) {
    for (int i = 0; i < builder.Lines().GetSize(); ++i) {
        const CBorderLine* line = builder.Lines().GetAt(i);
        const CPoints points = PointsOf(*line);
        for (size_t k = 1; k < points.size(); ++k) {
            // Points hold x as the column and y as the row of a node in the grid.
            int r = static_cast<int>(points[k - 1].second), c = static_cast<int>(points[k - 1].first);
            const int r1 = static_cast<int>(points[k].second), c1 = static_cast<int>(points[k].first);
            // Lines are checked before simplifying, so consecutive points must share a row or a
            // column.
            ASSERT_TRUE(r == r1 || c == c1) << name;
            while (r != r1 || c != c1) {
                const int dr = (r1 > r) - (r1 < r), dc = (c1 > c) - (c1 < c);
                // Pixels right and left of the step, rows growing downwards.
                unsigned char right, left;
                // For example, stepping from node (1, 2) to (1, 3), the right pixel is (1, 2)
                // below the step and the left pixel is (0, 2) above it.
                if (dc == 1) right = mask.At(r, c), left = mask.At(r - 1, c);
                else if (dc == -1) right = mask.At(r - 1, c - 1), left = mask.At(r, c - 1);
                else if (dr == 1) right = mask.At(r, c - 1), left = mask.At(r, c);
                else right = mask.At(r - 1, c), left = mask.At(r - 1, c - 1);
                // A traced edge must separate two different values, so no line may run through a
                // uniform area.
                EXPECT_NE(right, left) << name;
                // Only lines whose two labels are both pixel values have their labels checked;
                // lines along the frame skip this check.
                if (line->GetRightLabel() != kOutsideLabel && line->GetLeftLabel() != kOutsideLabel) {
                    EXPECT_EQ(right, line->GetRightLabel()) << name << " line " << i;
                    EXPECT_EQ(left, line->GetLeftLabel()) << name << " line " << i;
                }
                // The slot is taken from the smaller end of the step, so walking an edge in either
                // direction hits the same count, and a second walk raises it to 2 and fails.
                EXPECT_EQ(++walked.At(std::min(r, r + dr), std::min(c, c + dc), dr != 0), 1) << name << " walked twice";
                r += dr;
                c += dc;
            }
        }
    }
}

// Every border between two pixels of the mask is walked exactly once.
void CheckInteriorCoverage(const CMask& mask, CWalked& walked, const std::string& name) {
    // The border between pixels (r, c) and (r, c + 1) is the vertical edge below node (r, c + 1).
    // The border between rows r and r + 1 is the horizontal edge right of node (r + 1, c).
    for (int r = 0; r < mask.rows; ++r) {
        for (int c = 0; c < mask.columns; ++c) {
            if (c + 1 < mask.columns && mask.At(r, c) != mask.At(r, c + 1)) {
                EXPECT_EQ(walked.At(r, c + 1, true), 1) << name << " vertical border " << r << "," << c + 1;
            }
            if (r + 1 < mask.rows && mask.At(r, c) != mask.At(r + 1, c)) {
                EXPECT_EQ(walked.At(r + 1, c, false), 1) << name << " horizontal border " << r + 1 << "," << c;
            }
        }
    }
}

// If either count is not positive, no vertex array may be handed back. Otherwise each vertex lies
// within the node grid [0, columns] x [0, rows], and each edge joins vertex i to i + 1 with its
// reserved field set to zero.
void CheckOutput(const CMask& mask, const COutput& out, const std::string& name) {
    if (out.vertexCount <= 0 || out.edgeCount <= 0) {
        EXPECT_EQ(out.vertices, nullptr) << name;
        return;
    }
    for (int i = 0; i < out.vertexCount; ++i) {
        EXPECT_TRUE(out.vertices[i].x >= 0 && out.vertices[i].x <= mask.columns) << name;
        EXPECT_TRUE(out.vertices[i].y >= 0 && out.vertices[i].y <= mask.rows) << name;
    }
    for (int i = 0; i < out.edgeCount; ++i) {
        EXPECT_TRUE(out.edges[i].first >= 0 && out.edges[i].second < out.vertexCount) << name;
        EXPECT_EQ(out.edges[i].second, out.edges[i].first + 1) << name;
        EXPECT_EQ(out.edges[i].reserved, 0) << name;
    }
}

// Runs every check on one mask.
void Sweep(const CMask& mask, const std::string& name) {
    // The number of live point objects must return to this value once the builder below is
    // destroyed and LoadMask has run, so neither path may keep point objects alive.
    const long livePoints = CMyPoint::LiveCount();
    {
        CMeshBuilder builder;
        if (Trace(builder, mask)) {
            CWalked walked(mask);
            ExpandLines(builder, mask, walked, name);
            if (mask.rows >= 2 && mask.columns >= 2) CheckInteriorCoverage(mask, walked, name);
            // A simplified closed line still ends with its first point object.
            for (int i = 0; i < builder.Lines().GetSize(); ++i) {
                CBorderLine* line = builder.Lines().GetAt(i);
                // The tolerance and step passed here match Load's defaults of 1 and 30.
                line->Simplify(builder.Points(), 1, 30);
                if (line->IsClosed()) {
                    EXPECT_EQ(line->Points().front().Get(), line->Points().back().Get()) << name;
                }
            }
        } else {
            // Tracing may fail only for masks with fewer than three rows or columns.
            EXPECT_TRUE(mask.rows < 3 || mask.columns < 3) << name << " failed to trace";
        }
    }
    COutput out;
    // Capture is off because every sweeping test already captures stderr around its whole loop.
    Load(mask, out, 1, 30, false);
    // Only masks of at least 3 x 3 must load, and output is checked only when the load succeeded.
    if (mask.rows >= 3 && mask.columns >= 3) {
        EXPECT_TRUE(out.ok) << name;
    }
    if (out.ok) CheckOutput(mask, out, name);
    EXPECT_EQ(CMyPoint::LiveCount(), livePoints) << name;
}

// The name is the size followed by the pixels row by row, so a 2 x 2 mask with only the last pixel
// set is named "2x2 ...#".
std::string Name(const CMask& mask) {
    std::string name = std::to_string(mask.rows) + "x" + std::to_string(mask.columns) + " ";
    for (size_t i = 0; i < mask.pixels.size(); ++i) name += mask.pixels[i] ? '#' : '.';
    return name;
}
}  // namespace

// A uniform mask traces only the frame, a closed loop through the grid's corners with x first: (5,
// 0) is the top-right node of a mask 5 columns wide. LoadMask then succeeds with no vertices, no
// edges and no arrays.
TEST(MeshBuilder, UniformMasksHaveOnlyTheFrame) {
    for (unsigned char value : {0, 255}) {
        const CMask mask{4, 5, std::vector<unsigned char>(20, value)};
        CMeshBuilder builder;
        ASSERT_TRUE(Trace(builder, mask));
        ASSERT_EQ(builder.Lines().GetSize(), 1);
        EXPECT_TRUE(builder.Lines().GetAt(0)->IsClosed());
        EXPECT_EQ(PointsOf(*builder.Lines().GetAt(0)), (CPoints{{0, 0}, {5, 0}, {5, 4}, {0, 4}, {0, 0}}));
        COutput out;
        Load(mask, out);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.vertexCount, 0);
        EXPECT_EQ(out.edgeCount, 0);
        EXPECT_EQ(out.vertices, nullptr);
    }
}

// With rows growing downwards, each loop runs clockwise on screen so that its inside is on the
// right. That gives the single pixel a right label of 255, and the hole, whose pixel is 0, a right
// label of 0.
TEST(MeshBuilder, TracesLoopsWithTheirInsideOnTheRight) {
    struct Row {
        const char* name;
        std::vector<std::string> mask;
        CPoints line;  // the second line, after the frame
        bool closed;
        unsigned char right, left;
    };
    const Row rows[] = {
        {"one pixel",
         {".......", ".......", ".......", ".......", ".......", ".....#.", "......."},
         {{5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}}, true, 255, 0},
        {"a hole", {"#####", "#####", "##.##", "#####"}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}}, true, 0, 255},
        {"diagonal pair",
         {"......", "......", "..#...", "...#..", "......", "......"},
         {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 2}}, true, 255, 0},
    };
    for (const Row& row : rows) {
        CMeshBuilder builder;
        ASSERT_TRUE(Trace(builder, MaskFrom(row.mask))) << row.name;
        ASSERT_EQ(builder.Lines().GetSize(), 2) << row.name;
        const CBorderLine* line = builder.Lines().GetAt(1);
        EXPECT_EQ(PointsOf(*line), row.line) << row.name;
        EXPECT_EQ(line->IsClosed(), row.closed) << row.name;
        EXPECT_EQ(line->GetRightLabel(), row.right) << row.name;
        EXPECT_EQ(line->GetLeftLabel(), row.left) << row.name;
    }
    // The diagonal pair passes its shared corner twice with one point object.
    CMeshBuilder builder;
    Trace(builder, MaskFrom(rows[2].mask));
    const auto& points = builder.Lines().GetAt(1)->Points();
    // The shared corner (3, 3) comes at positions 2 and 6 of the point list, and both positions
    // must hold the same point object.
    EXPECT_EQ(std::next(points.begin(), 2)->Get(), std::next(points.begin(), 6)->Get());
}

TEST(MeshBuilder, ASquareOnTheTopEdgeIsAnOpenLineBetweenFrameJunctions) {
    const CMask mask = MaskFrom({"..##..", "..##..", "......", "......"});
    CMeshBuilder builder;
    ASSERT_TRUE(Trace(builder, mask));
    const CBorderLine* square = nullptr;
    for (int i = 0; i < builder.Lines().GetSize(); ++i) {
        const CBorderLine* line = builder.Lines().GetAt(i);
        // The square's line is the only one whose two labels are both pixel values.
        if (line->GetRightLabel() != kOutsideLabel && line->GetLeftLabel() != kOutsideLabel) square = line;
    }
    ASSERT_NE(square, nullptr);
    EXPECT_FALSE(square->IsClosed());
    const CPoints points = PointsOf(*square);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.front().second, 0);
    EXPECT_EQ(points.back().second, 0);
    // Both ends of the open line sit on the frame, where they must carry kPointKept.
    EXPECT_TRUE(square->Points().front()->HasFlags(kPointKept));
    EXPECT_TRUE(square->Points().back()->HasFlags(kPointKept));

    COutput out;
    Load(mask, out);
    ASSERT_TRUE(out.ok);
    EXPECT_GT(out.vertexCount, 1);
    // The output is one open chain, so it has one edge fewer than it has vertices.
    EXPECT_EQ(out.edgeCount, out.vertexCount - 1);
}

TEST(MeshBuilder, FailuresAnswerFalseWithTheirMessage) {
    struct Row {
        const char* name;
        int columns, rows;
        const unsigned char* pixels;
        const char* message;
    };
    // In this 3 x 2 mask the two set pixels, at row 0 column 1 and row 1 column 2, touch only at a
    // corner.
    const unsigned char twoRows[] = {0, 255, 0, 0, 0, 255};
    const unsigned char one[] = {255};
    const Row rows[] = {
        {"checkerboard corner in two rows", 3, 2, twoRows, "Error! CMeshBuilder::TraceDirection: Cannot trace line.\n"},
        {"no mask", 3, 2, nullptr, "Error! CMeshBuilder::LoadMask: Cannot load input mask!\n"},
        {"no columns", 0, 1, one, "Error! CMeshBuilder::LoadMask: Cannot load input mask!\n"},
        {"negative rows", 1, -4, one, "Error! CMeshBuilder::LoadMask: Cannot load input mask!\n"},
    };
    const long livePoints = CMyPoint::LiveCount();
    for (const Row& row : rows) {
        CMeshBuilder builder;
        // The -7 starting values show that a failed load leaves the counts unwritten.
        int vertexCount = -7, edgeCount = -7;
        CMaskVertex* vertices = nullptr;
        CMaskEdge* edges = nullptr;
        // The error text goes to stderr, which is captured so that it can be compared exactly.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(builder.LoadMask(row.columns, row.rows, row.columns, row.pixels, 1, 30, &vertexCount, &edgeCount,
                                      &vertices, &edges))
            << row.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.message) << row.name;
        EXPECT_EQ(vertexCount, -7) << row.name;
        EXPECT_EQ(vertices, nullptr) << row.name;
    }
    EXPECT_EQ(CMyPoint::LiveCount(), livePoints);

    // An empty raster never reaches the node grid.
    CMeshBuilder builder;
    TCRaster<unsigned char> empty;
    // An empty raster makes FindBorderLines throw CTraceError instead of answering with lines.
    EXPECT_THROW(builder.FindBorderLines(empty, builder.Lines()), CTraceError);
}

TEST(MeshBuilder, FailedOutputArraysAnswerFalseAndLeaveNothingBehind) {
    const CMask mask = MaskFrom({"......", ".##...", ".###..", "......"});
    const long blocks = platform::PageAllocOutstanding();
    for (long after : {0L, 1L}) {
        // Two failure settings are tried, and -1 is set again straight after Load so that the
        // checks and later tests allocate normally. Whichever allocation fails, the number of
        // outstanding blocks must come back to its starting value.
        platform::SetPageAllocFailure(after);
        COutput out;
        Load(mask, out);
        platform::SetPageAllocFailure(-1);
        EXPECT_FALSE(out.ok) << after;
        EXPECT_EQ(out.vertices, nullptr);
        EXPECT_EQ(platform::PageAllocOutstanding(), blocks) << after;
    }
}

TEST(MeshBuilder, ToleranceAndStepAreClampedToTheirRanges) {
    // A 40 x 40 square: long sides, so the step shows in the point count.
    std::vector<std::string> rows(44, std::string(44, '.'));
    for (int r = 2; r < 42; ++r) rows[static_cast<size_t>(r)].replace(2, 40, 40, '#');
    const CMask mask = MaskFrom(rows);
    struct Row {
        float tolerance;
        int step;
        float sameTolerance;
        int sameStep;
    };
    // Each pair must give identical vertices, which fixes the tolerance to the range 1 to 10 and
    // the step to the range 2 to 30. For example, a tolerance of 0 or -3 acts as 1, 25 acts as 10,
    // a step of 1 or -5 acts as 2, and 45 acts as 30.
    const Row pairs[] = {{0, 30, 1, 30}, {-3, 30, 1, 30}, {25, 30, 10, 30}, {1, 1, 1, 2}, {1, -5, 1, 2}, {1, 45, 1, 30}};
    for (const Row& pair : pairs) {
        COutput a, b;
        Load(mask, a, pair.tolerance, pair.step);
        Load(mask, b, pair.sameTolerance, pair.sameStep);
        ASSERT_TRUE(a.ok && b.ok);
        ASSERT_EQ(a.vertexCount, b.vertexCount) << pair.tolerance << " " << pair.step;
        for (int i = 0; i < a.vertexCount; ++i) {
            EXPECT_EQ(a.vertices[i].x, b.vertices[i].x);
            EXPECT_EQ(a.vertices[i].y, b.vertices[i].y);
        }
    }
    COutput coarse, fine;
    Load(mask, coarse, 1, 30);
    Load(mask, fine, 1, 2);
    // On the square's 40-long sides, a step of 2 keeps more vertices than a step of 30.
    EXPECT_LT(coarse.vertexCount, fine.vertexCount);  // the step does matter here
}

TEST(MeshBuilder, EverySmallMaskTracesEachBorderOnce) {
    testing::internal::CaptureStderr();
    for (int rows = 1; rows <= 4; ++rows) {
        for (int columns = 1; columns <= 4; ++columns) {
            const int cells = rows * columns;
            // Every one of the 2^(rows x columns) masks is swept, 65536 of them at 4 x 4. The
            // break ends only the current size's loop after the first failure, which keeps the
            // failure output short.
            for (long bits = 0; bits < (1L << cells); ++bits) {
                CMask mask{rows, columns, {}};
                for (int i = 0; i < cells; ++i) mask.pixels.push_back((bits >> i) & 1 ? 255 : 0);
                Sweep(mask, Name(mask));
                if (HasFailure()) break;
            }
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST(MeshBuilder, RandomMasksTraceEachBorderOnce) {
    testing::internal::CaptureStderr();
    // The fixed seed makes the masks the same on every run. Each mask takes its own fill density
    // of 0 to 99 percent and is size, size + 1 or size + 2 columns wide.
    SeedRandom(7);
    for (int size : {5, 16, 64}) {
        for (int n = 0; n < 200; ++n) {
            CMask mask{size, size + n % 3, {}};
            const int density = Random() % 100;
            for (int i = 0; i < mask.rows * mask.columns; ++i) mask.pixels.push_back(Random() % 100 < density ? 255 : 0);
            Sweep(mask, "random " + std::to_string(size) + " #" + std::to_string(n));
            if (HasFailure()) break;
        }
    }
    testing::internal::GetCapturedStderr();
}
