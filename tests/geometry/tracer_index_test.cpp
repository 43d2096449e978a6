// The fast tracer against the plain one: on a sweep of masks the traced lines, the simplified
// lines and the output arrays are the same, bit for bit, point objects shared in the same places
// and flags alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/random.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"

namespace {

struct CMaskCase {
    std::string name;
    int rows, columns;
    std::vector<unsigned char> pixels;
};

CMaskCase MaskOf(std::string name, int rows, int columns, const std::function<bool(int, int)>& opaque) {
    CMaskCase mask{std::move(name), rows, columns, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) mask.pixels.push_back(opaque(r, c) ? 255 : 0);
    return mask;
}

// Every line in order: closed, labels, and each point's exact coordinates, flags and which
// point object it is (numbered by first appearance), so shared points show.
std::string Describe(CBorderLineArray& lines) {
    std::ostringstream text;
    text << std::hexfloat;
    std::map<const CMyPoint*, size_t> ids;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const CBorderLine* line = lines.GetAt(i);
        if (line == nullptr) {
            text << "-\n";
            continue;
        }
        text << line->IsClosed() << " " << int{line->GetLeftLabel()} << "/" << int{line->GetRightLabel()} << ":";
        for (const TCRefPtr<CMyPoint>& p : line->Points()) {
            const size_t id = ids.emplace(p.Get(), ids.size()).first->second;
            text << " (" << p->x << "," << p->y << "," << p->z << " f" << p->Flags() << " #" << id << ")";
        }
        text << "\n";
    }
    return text.str();
}

// The lines after tracing and after simplifying, then what LoadMask hands out.
std::string TraceRecord(const CMaskCase& mask, ETracerPath path, float tolerance, int step) {
    std::ostringstream record;
    {
        CMeshBuilder builder(path);
        TCRaster<unsigned char> raster;
        raster.SetOutside(kOutsideLabel);
        raster.Load(mask.rows, mask.columns, mask.columns, mask.pixels.data());
        try {
            builder.FindBorderLines(raster, builder.Lines());
            record << "traced\n" << Describe(builder.Lines());
            for (int i = 0; i < builder.Lines().GetSize(); ++i)
                builder.Lines().GetAt(i)->Simplify(builder.Points(), tolerance, step);
            record << "simplified\n" << Describe(builder.Lines()) << "points " << builder.Points().GetSize() << "\n";
        } catch (const CTraceError& error) {
            record << error.what() << "\n";
        }
    }
    CMeshBuilder builder(path);
    int vertexCount = -1, edgeCount = -1;
    CMaskVertex* vertices = nullptr;
    CMaskEdge* edges = nullptr;
    const bool ok = builder.LoadMask(mask.columns, mask.rows, mask.columns, mask.pixels.data(), tolerance, step,
                                     &vertexCount, &edgeCount, &vertices, &edges);
    record << "output " << ok << " " << vertexCount << " " << edgeCount << "\n" << std::hexfloat;
    for (int i = 0; ok && i < vertexCount && vertices != nullptr; ++i) record << vertices[i].x << "," << vertices[i].y << " ";
    for (int i = 0; ok && i < edgeCount && edges != nullptr; ++i) record << edges[i].first << "-" << edges[i].second << " ";
    platform::PageFree(vertices);
    platform::PageFree(edges);
    return record.str();
}

void ExpectSameTrace(const CMaskCase& mask, float tolerance, int step) {
    const std::string plain = TraceRecord(mask, ETracerPath::kPlain, tolerance, step);
    const std::string fast = TraceRecord(mask, ETracerPath::kFast, tolerance, step);
    ASSERT_EQ(plain, fast) << mask.name << " tolerance " << tolerance << " step " << step;
}

// The debugger output of failed traces is captured around a whole sweep.
class TracerIndex : public ::testing::Test {
protected:
    void SetUp() override { testing::internal::CaptureStderr(); }
    void TearDown() override { testing::internal::GetCapturedStderr(); }
};

TEST_F(TracerIndex, EverySmallMaskTracesAlike) {
    for (int rows = 1; rows <= 4; ++rows)
        for (int columns = 1; columns <= 4 && rows * columns <= 10; ++columns)
            for (long bits = 0; bits < (1L << (rows * columns)); ++bits) {
                const CMaskCase mask = MaskOf("bits " + std::to_string(bits), rows, columns,
                                              [&](int r, int c) { return (bits >> (r * columns + c)) & 1; });
                ExpectSameTrace(mask, 1, 2);
                if (HasFailure()) return;
            }
}

TEST_F(TracerIndex, ShapesNoiseAndCheckerboardsTraceAlike) {
    std::vector<CMaskCase> masks = {
        MaskOf("checkerboard", 40, 52, [](int r, int c) { return (r + c) % 2 == 0; }),
        MaskOf("checkerboard of 3", 45, 31, [](int r, int c) { return (r / 3 + c / 3) % 2 == 0; }),
        MaskOf("disc", 90, 120, [](int r, int c) { return std::hypot(r - 44.5, c - 61.0) < 37; }),
        MaskOf("ring", 90, 90, [](int r, int c) { return std::fabs(std::hypot(r - 45.0, c - 45.0) - 30) < 4; }),
        MaskOf("slanted bands", 70, 80, [](int r, int c) { return (2 * r + 5 * c) % 23 < 9; }),
        MaskOf("comb", 40, 60, [](int r, int c) { return c % 2 == 0 && r < 35; }),
        MaskOf("stairs", 50, 50, [](int r, int c) { return c <= r / 3 + r; }),
    };
    SeedRandom(11);
    for (int n = 0; n < 300; ++n) {
        const int rows = 4 + Random() % 5, columns = 4 + Random() % 5;
        masks.push_back(MaskOf("small " + std::to_string(n), rows, columns, [&](int, int) { return Random() % 2; }));
    }
    for (int n = 0; n < 60; ++n) {
        const int rows = 3 + Random() % 70, columns = 3 + Random() % 70, density = Random() % 100;
        masks.push_back(MaskOf("noise " + std::to_string(n), rows, columns,
                               [&](int, int) { return Random() % 100 < density; }));
    }
    const struct {
        float tolerance;
        int step;
    } settings[] = {{1, 30}, {1, 2}, {3, 5}, {10, 3}, {0.6f, 7}};
    for (const CMaskCase& mask : masks)
        for (const auto& s : settings) {
            ExpectSameTrace(mask, s.tolerance, s.step);
            if (HasFailure()) return;
        }
}

// Full-size lines of single pixels, where densified points fall within rounding of the
// pixel corners and of one another: the hashed set hands these over to the tree.
TEST_F(TracerIndex, FragmentedMasksTraceAlike) {
    SeedRandom(23);
    const std::vector<CMaskCase> masks = {
        MaskOf("large checkerboard", 150, 190, [](int r, int c) { return (r + c) % 2 == 0; }),
        MaskOf("large checkerboard, other parity", 151, 197, [](int r, int c) { return (r + c) % 2 == 1; }),
        MaskOf("tall checkerboard", 260, 61, [](int r, int c) { return (r + c) % 2 == 0; }),
        MaskOf("checkerboard with flips", 90, 110, [](int r, int c) { return ((r + c) % 2 == 0) != (Random() % 9 == 0); }),
        MaskOf("checkerboard with holes", 80, 100, [](int r, int c) { return (r + c) % 2 == 1 && r % 7 != 3; }),
        MaskOf("diagonal pixel stripes", 100, 90, [](int r, int c) { return (r + c) % 3 == 0; }),
        MaskOf("pixel grid", 70, 80, [](int r, int c) { return r % 2 == 0 && c % 2 == 0; }),
        MaskOf("checkerboard half", 60, 200, [](int r, int c) { return c < 100 ? (r + c) % 2 == 0 : r % 3 == 0; }),
    };
    const struct {
        float tolerance;
        int step;
    } settings[] = {{1, 30}, {1, 2}, {1, 5}, {2, 11}};
    for (const CMaskCase& mask : masks)
        for (const auto& s : settings) {
            ExpectSameTrace(mask, s.tolerance, s.step);
            if (HasFailure()) return;
        }
}

// Places of a stream of inserts: whole and half places in `columns` x `rows` half units, one in
// `nudgeXEvery` and one in `nudgeYEvery` nudged by up to 0.012 (0: never), with z -10 or, one in
// `zEvery`, a z within or beyond 0.01 of it.
struct CStreamPlaces {
    int columns, rows;
    int nudgeXEvery, nudgeYEvery;
    int zEvery;
    // The area the other set is told its points lie in (whole units; 0: none told).
    size_t areaColumns = 0, areaRows = 0;
};

// Near points (closer than 0.01 without being the same) are where the tree's answer may depend
// on its shape: streams of them, with removals between or none, get the same answers from the
// plain tree and from the other index.
void ExpectStreamsAlike(EPointIndex index, int removalEvery, const CStreamPlaces& places = {8, 8, 3, 3, 0}) {
    SeedRandom(5);
    const auto nudge = [](int every) {
        return every > 0 && Random() % every == 0 ? (Random() % 25 - 12) / 1000.0f : 0.0f;
    };
    for (int stream = 0; stream < 200; ++stream) {
        CMyPointSet plain(EPointIndex::kOrderedTree), other(index);
        if (places.areaColumns > 0) other.ExpectArea(places.areaColumns, places.areaRows);
        std::map<const CMyPoint*, const CMyPoint*> same;  // plain point -> other point
        std::vector<TCRefPtr<CMyPoint>> seen;              // so that no address is used twice
        for (int op = 0; op < 400; ++op) {
            if (removalEvery > 0 && Random() % removalEvery == 0) {
                const int flag = Random() % 2 ? kPointKept : kPointRemove;
                plain.RemoveWith(flag);
                other.RemoveWith(flag);
                continue;
            }
            const float x = static_cast<float>(Random() % places.columns) / 2 + nudge(places.nudgeXEvery);
            const float y = static_cast<float>(Random() % places.rows) / 2 + nudge(places.nudgeYEvery);
            const float z = places.zEvery > 0 && Random() % places.zEvery == 0 ? -10.0f + (Random() % 5 - 2) / 200.0f : -10.0f;
            const int flags = Random() % 4 == 0 ? kPointKept : (Random() % 4 == 0 ? kPointRemove : 0);
            const TCRefPtr<CMyPoint> a = plain.Insert(x, y, z, flags);
            const TCRefPtr<CMyPoint> b = other.Insert(x, y, z, flags);
            seen.push_back(a);
            seen.push_back(b);
            ASSERT_EQ(same.emplace(a.Get(), b.Get()).first->second, b.Get()) << "stream " << stream << " op " << op;
            ASSERT_TRUE(a->x == b->x && a->y == b->y && a->Flags() == b->Flags()) << "stream " << stream << " op " << op;
            ASSERT_EQ(plain.GetSize(), other.GetSize());
        }
    }
}

TEST(PointSetIndex, BothTreesAnswerStreamsOfNearPointsAlike) { ExpectStreamsAlike(EPointIndex::kPooledTree, 50); }

TEST(PointSetIndex, HashedSetAnswersStreamsOfNearPointsLikeTheTree) {
    ExpectStreamsAlike(EPointIndex::kHashed, 50);
    if (!HasFailure()) ExpectStreamsAlike(EPointIndex::kHashed, 0);
}

// Tall columns of points, nudged across them: many points between a nudged point and the one
// it is near, before it or after it in the tree's order; and near points of another z.
TEST(PointSetIndex, HashedSetAnswersNearPointsAcrossColumnsLikeTheTree) {
    const CStreamPlaces cases[] = {{4, 60, 2, 0, 0}, {4, 60, 2, 10, 0}, {3, 30, 3, 3, 4}, {8, 8, 3, 3, 3}};
    for (const CStreamPlaces& places : cases) {
        ExpectStreamsAlike(EPointIndex::kHashed, 0, places);
        ExpectStreamsAlike(EPointIndex::kHashed, 50, places);
        if (HasFailure()) return;
    }
}

// Told the area its points lie in, the hashed set orders the points on whole and half places of
// it by a table of those places and merges the others in (nudged points, a second z at a place,
// points outside a smaller area): the same answers.
TEST(PointSetIndex, HashedSetAnswersLikeTheTreeWithItsAreaKnown) {
    const CStreamPlaces cases[] = {{8, 8, 3, 3, 3, 4, 4}, {8, 8, 0, 0, 0, 4, 4},  {6, 10, 4, 0, 5, 3, 5},
                                   {4, 60, 2, 0, 0, 2, 30}, {8, 8, 3, 3, 3, 2, 2}, {10, 10, 5, 5, 0, 2, 3}};
    for (const CStreamPlaces& places : cases) {
        ExpectStreamsAlike(EPointIndex::kHashed, 0, places);
        if (HasFailure()) return;
    }
}

// Points apart stay in the hash; once points were removed, the first near one that the hash
// cannot answer for the tree moves the set to the tree, which then holds what the hash held.
TEST(PointSetIndex, HashedSetMovesToTheTreeAtTheFirstNearPointAfterARemoval) {
    CMyPointSet set(EPointIndex::kHashed);
    const TCRefPtr<CMyPoint> first = set.Insert(3, 4, -10);
    EXPECT_EQ(set.Insert(3, 5, -10).Get(), set.Insert(3, 5, -10).Get());
    set.Insert(3, 1, -10);
    set.Insert(7, 7, -10, kPointRemove);
    set.RemoveWith(kPointRemove);
    // Same x, 0.005 lower: next to (3, 4) in the tree's order whatever its shape.
    EXPECT_EQ(set.Insert(3, 3.995f, -10).Get(), first.Get());
    EXPECT_EQ(set.Index(), EPointIndex::kHashed);
    EXPECT_EQ(set.GetSize(), 3u);
    // 0.005 to the left: (3, 1) lies between it and (3, 4) in the tree's order, and the walk
    // meets (3, 4) only if (3, 4) lies above (3, 1): the tree answers.
    set.Insert(2.995f, 4, -10);
    EXPECT_EQ(set.Index(), EPointIndex::kPooledTree);
    EXPECT_EQ(set.Insert(3, 4, -10).Get(), first.Get());
}

// The same four points stored in two orders grow two trees. The walk for (2.995, 4) goes left at
// every point of x 3 but (3, 4), which it cannot tell from it, so it meets (3, 4) only where (3, 4)
// lies above (3, 1) and (3, 2). Stored as (3, 2), (3, 1), (3, 4), (3, 5), the tree is (3, 2) over
// (3, 1) and (3, 4), with (3, 5) under (3, 4): the walk goes left twice and the tree stores the new
// point. Stored as (3, 4), (3, 5), (3, 1), (3, 2), the tree is (3, 4) over (3, 1) and (3, 5), with
// (3, 2) under (3, 1): the walk goes right at (3, 4), left at (3, 5), and answers (3, 4). The
// hashed set answers so from the shape its inserts grew, and stays a hash.
TEST(PointSetIndex, HashedSetAnswersFromTheShapeItsInsertsGrew) {
    const struct {
        float order[4];  // the y of the points of x 3, in the order they are stored
        bool findsFourth;
    } cases[] = {{{2, 1, 4, 5}, false}, {{4, 5, 1, 2}, true}};
    for (const auto& c : cases) {
        CMyPointSet hashed(EPointIndex::kHashed), plain(EPointIndex::kOrderedTree);
        TCRefPtr<CMyPoint> fourth;
        for (float y : c.order) {
            const TCRefPtr<CMyPoint> p = hashed.Insert(3, y, -10);
            plain.Insert(3, y, -10);
            if (y == 4) fourth = p;
        }
        const TCRefPtr<CMyPoint> near = hashed.Insert(2.995f, 4, -10);
        const TCRefPtr<CMyPoint> plainNear = plain.Insert(2.995f, 4, -10);
        EXPECT_EQ(near.Get() == fourth.Get(), c.findsFourth) << c.order[0];
        EXPECT_EQ(plainNear->x == 3, c.findsFourth) << c.order[0];
        EXPECT_EQ(hashed.GetSize(), plain.GetSize());
        EXPECT_EQ(hashed.Index(), EPointIndex::kHashed);
        EXPECT_EQ(hashed.TreeShapeSize(), 4u);  // grown when asked, of the points stored before
    }
}

// A point near one before it in the tree's order, with a point of that x between them: the walk
// goes right at both and stops after the one between, whatever the tree's shape, so the tree
// stores the new point; the hash answers so without the tree.
TEST(PointSetIndex, HashedSetStoresANearPointThatAPointBetweenKeepsApart) {
    CMyPointSet set(EPointIndex::kHashed);
    const TCRefPtr<CMyPoint> first = set.Insert(3, 4, -10);
    set.Insert(3, 5, -10);
    const TCRefPtr<CMyPoint> right = set.Insert(3.005f, 4, -10);
    EXPECT_NE(right.Get(), first.Get());
    EXPECT_EQ(right->x, 3.005f);
    EXPECT_EQ(set.Index(), EPointIndex::kHashed);
    EXPECT_EQ(set.GetSize(), 3u);
    // Without (3, 5) the walk ends at (3, 4).
    CMyPointSet apart(EPointIndex::kHashed);
    const TCRefPtr<CMyPoint> alone = apart.Insert(3, 4, -10);
    EXPECT_EQ(apart.Insert(3.005f, 4, -10).Get(), alone.Get());
    EXPECT_EQ(apart.GetSize(), 1u);
}

// A hashed set keeps its chains in the points it holds: a point that another hashed set holds,
// or one this set took out, goes into the tree the same inserts grew. Both sets keep finding
// their points, and the point taken out is stored again as the tree would.
TEST(PointSetIndex, HashedSetStoresAPointAHashHoldsInItsTree) {
    CMyPointSet first(EPointIndex::kHashed), second(EPointIndex::kHashed);
    const TCRefPtr<CMyPoint> beside = first.Insert(3.5f, 4, -10);  // the same cell: one chain
    const TCRefPtr<CMyPoint> shared = first.Insert(3, 4, -10);
    const TCRefPtr<CMyPoint> own = second.Insert(3.5f, 4, -10);
    EXPECT_EQ(second.Insert(shared).Get(), shared.Get());
    EXPECT_EQ(second.Index(), EPointIndex::kPooledTree);
    EXPECT_EQ(second.GetSize(), 2u);
    EXPECT_EQ(first.Index(), EPointIndex::kHashed);
    EXPECT_EQ(first.Insert(3.5f, 4.005f, -10).Get(), beside.Get());
    EXPECT_EQ(first.Insert(3, 4.005f, -10).Get(), shared.Get());
    EXPECT_EQ(second.Insert(3.5f, 4.005f, -10).Get(), own.Get());
    EXPECT_EQ(second.Insert(3, 4.005f, -10).Get(), shared.Get());

    CMyPointSet set(EPointIndex::kHashed), plain(EPointIndex::kOrderedTree);
    const TCRefPtr<CMyPoint> out = set.Insert(2, 2, -10, kPointRemove);
    const TCRefPtr<CMyPoint> plainOut = plain.Insert(2, 2, -10, kPointRemove);
    set.Insert(4, 4, -10);
    plain.Insert(4, 4, -10);
    set.RemoveWith(kPointRemove);
    plain.RemoveWith(kPointRemove);
    EXPECT_EQ(set.Insert(out).Get(), out.Get());
    EXPECT_EQ(plain.Insert(plainOut).Get(), plainOut.Get());
    EXPECT_EQ(set.GetSize(), plain.GetSize());
    EXPECT_EQ(set.Insert(2, 2.005f, -10).Get(), out.Get());
}

}  // namespace
