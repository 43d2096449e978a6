// The fast tracer against the plain one: on a sweep of masks the traced lines, the simplified
// lines and the output arrays are the same, bit for bit, point objects shared in the same places
// and flags alike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "framework/random.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"
#include "tests/geometry/tracer_test_support.h"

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
// pixel corners and of one another: both tracers hand back the first stored point equal to one.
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
    // The area the hashed set is told its points lie in (whole units; 0: none told).
    size_t areaColumns = 0, areaRows = 0;
};

// The set as the text of its insert reads, by brute force: every stored point is compared, and
// of those equal to the new one (each coordinate's float difference below 0.01) the first by x,
// then y, then z comes back.
class CListedPoints {
public:
    TCRefPtr<CMyPoint> Insert(float x, float y, float z, int flags) {
        const CMyPoint* first = nullptr;
        for (const TCRefPtr<CMyPoint>& p : points_) {
            const bool equal = std::fabs(p->x - x) < 0.01 && std::fabs(p->y - y) < 0.01 && std::fabs(p->z - z) < 0.01;
            if (equal && (first == nullptr || std::tie(p->x, p->y, p->z) < std::tie(first->x, first->y, first->z)))
                first = p.Get();
        }
        if (first != nullptr) return TCRefPtr<CMyPoint>(const_cast<CMyPoint*>(first));
        points_.push_back(MakePoint(x, y, z));
        points_.back()->SetFlags(flags);
        return points_.back();
    }
    void RemoveWith(int flag) {
        std::erase_if(points_, [flag](const TCRefPtr<CMyPoint>& p) { return p->HasFlags(flag); });
    }
    size_t GetSize() const { return points_.size(); }

private:
    std::vector<TCRefPtr<CMyPoint>> points_;
};

// Near points (closer than 0.01 without being the same, equal to several stored points that are
// not equal to each other, of another z): streams of them, with removals between or none, get
// the same answers from both indices as from the list.
void ExpectStreamsAsListed(int removalEvery, const CStreamPlaces& places = {8, 8, 3, 3, 0}) {
    SeedRandom(5);
    const auto nudge = [](int every) {
        return every > 0 && Random() % every == 0 ? (Random() % 25 - 12) / 1000.0f : 0.0f;
    };
    for (int stream = 0; stream < 200; ++stream) {
        CListedPoints listed;
        CTestPointSet tree(EPointIndex::kOrderedTree), hashed(EPointIndex::kHashed);
        if (places.areaColumns > 0) hashed.ExpectArea(places.areaColumns, places.areaRows);
        // Point of the list -> its point in each set.
        std::map<const CMyPoint*, std::pair<const CMyPoint*, const CMyPoint*>> same;
        std::vector<TCRefPtr<CMyPoint>> seen;  // so that no address is used twice
        for (int op = 0; op < 400; ++op) {
            if (removalEvery > 0 && Random() % removalEvery == 0) {
                const int flag = Random() % 2 ? kPointKept : kPointRemove;
                listed.RemoveWith(flag);
                tree.RemoveWith(flag);
                hashed.RemoveWith(flag);
                continue;
            }
            const float x = static_cast<float>(Random() % places.columns) / 2 + nudge(places.nudgeXEvery);
            const float y = static_cast<float>(Random() % places.rows) / 2 + nudge(places.nudgeYEvery);
            const float z = places.zEvery > 0 && Random() % places.zEvery == 0 ? -10.0f + (Random() % 5 - 2) / 200.0f : -10.0f;
            const int flags = Random() % 4 == 0 ? kPointKept : (Random() % 4 == 0 ? kPointRemove : 0);
            const TCRefPtr<CMyPoint> a = listed.Insert(x, y, z, flags);
            const TCRefPtr<CMyPoint> b = tree.Insert(x, y, z, flags);
            const TCRefPtr<CMyPoint> c = hashed.Insert(x, y, z, flags);
            seen.insert(seen.end(), {a, b, c});
            const auto mapped = same.emplace(a.Get(), std::make_pair(b.Get(), c.Get())).first->second;
            ASSERT_EQ(mapped.first, b.Get()) << "stream " << stream << " op " << op;
            ASSERT_EQ(mapped.second, c.Get()) << "stream " << stream << " op " << op;
            for (const CMyPoint* p : {b.Get(), c.Get()})
                ASSERT_TRUE(a->x == p->x && a->y == p->y && a->z == p->z && a->Flags() == p->Flags())
                    << "stream " << stream << " op " << op;
            ASSERT_EQ(tree.GetSize(), listed.GetSize());
            ASSERT_EQ(hashed.GetSize(), listed.GetSize());
        }
    }
}

// Tall columns of points, nudged across them, many points of a column between a nudged point and
// the one it is near; near points of another z; the hashed set told its area, smaller than the
// places or not.
TEST(PointSetIndex, BothIndicesAnswerStreamsOfNearPointsAsListed) {
    const CStreamPlaces cases[] = {{8, 8, 3, 3, 0},       {4, 60, 2, 0, 0},      {4, 60, 2, 10, 0},
                                   {3, 30, 3, 3, 4},      {8, 8, 3, 3, 3},       {8, 8, 3, 3, 3, 4, 4},
                                   {6, 10, 4, 0, 5, 3, 5}, {4, 60, 2, 0, 0, 2, 30}, {10, 10, 5, 5, 0, 2, 3}};
    for (const CStreamPlaces& places : cases) {
        ExpectStreamsAsListed(0, places);
        ExpectStreamsAsListed(50, places);
        if (HasFailure()) return;
    }
}

// The stored point equal to a new one comes back whatever lies between them in the order and in
// whatever order the points were stored; of two stored points equal to it (0.015 apart, so not
// equal to each other) the first by x, then y, then z.
TEST(PointSetIndex, AnEqualStoredPointComesBackWhateverLiesBetween) {
    const struct {
        const char* name;
        std::vector<std::array<float, 3>> stored;
        std::array<float, 3> inserted;
        int answer;  // index into stored, -1: the new point is stored
    } cases[] = {
        // (3, 5) lies between (3, 4) and (3.005, 4) in the order.
        {"after, a point between", {{3, 4, -10}, {3, 5, -10}}, {3.005f, 4, -10}, 0},
        // The whole column of x 3 below y 4 lies between (2.995, 4) and (3, 4).
        {"before, a column between", {{3, 2, -10}, {3, 1, -10}, {3, 4, -10}, {3, 5, -10}}, {2.995f, 4, -10}, 2},
        {"before, stored the other way", {{3, 4, -10}, {3, 5, -10}, {3, 1, -10}, {3, 2, -10}}, {2.995f, 4, -10}, 0},
        {"two equal ones", {{3.015f, 4, -10}, {3, 4, -10}}, {3.008f, 4, -10}, 1},
        {"two equal ones by y", {{3, 4, -10}, {3, 3.985f, -10}}, {3, 3.992f, -10}, 1},
        {"two equal ones by z", {{3, 4, -9.985f}, {3, 4, -10}}, {3, 4, -9.992f}, 1},
        {"0.01 apart in x: equal", {{3, 4, -10}}, {3.01f, 4, -10}, 0},
        {"0.01 apart at x 10: not equal", {{10, 4, -10}}, {10.01f, 4, -10}, -1},
        {"-0 and 0", {{0, -0.0f, -10}}, {-0.0f, 0.005f, -10}, 0},
    };
    for (const auto& c : cases)
        for (const EPointIndex index : {EPointIndex::kOrderedTree, EPointIndex::kHashed}) {
            CTestPointSet set(index);
            std::vector<TCRefPtr<CMyPoint>> stored;
            for (const auto& p : c.stored) stored.push_back(set.Insert(p[0], p[1], p[2]));
            ASSERT_EQ(set.GetSize(), c.stored.size()) << c.name;
            const TCRefPtr<CMyPoint> answer = set.Insert(c.inserted[0], c.inserted[1], c.inserted[2]);
            if (c.answer >= 0) {
                EXPECT_EQ(answer.Get(), stored[static_cast<size_t>(c.answer)].Get()) << c.name;
                EXPECT_EQ(set.GetSize(), c.stored.size()) << c.name;
            } else {
                EXPECT_EQ(answer->x, c.inserted[0]) << c.name;
                EXPECT_EQ(set.GetSize(), c.stored.size() + 1) << c.name;
            }
        }
}

// Points the hash cannot hold (too far out, not numbers, or held by another hashed set) are kept
// in the tree beside it and found there; a point taken out can be stored again.
TEST(PointSetIndex, HashedSetKeepsWhatItsHashCannotHoldInTheTree) {
    CTraceArena arena;  // the two sets' points are of one trace
    CMyPointSet first(EPointIndex::kHashed, arena), second(EPointIndex::kHashed, arena);
    const TCRefPtr<CMyPoint> beside = first.Insert(3.5f, 4, -10);  // the same cell: one chain
    const TCRefPtr<CMyPoint> shared = first.Insert(3, 4, -10);
    const TCRefPtr<CMyPoint> own = second.Insert(3.5f, 4, -10);
    EXPECT_EQ(second.Insert(shared).Get(), shared.Get());
    EXPECT_EQ(second.GetSize(), 2u);
    EXPECT_EQ(first.Insert(3.5f, 4.005f, -10).Get(), beside.Get());
    EXPECT_EQ(first.Insert(3, 4.005f, -10).Get(), shared.Get());
    EXPECT_EQ(second.Insert(3.5f, 4.005f, -10).Get(), own.Get());
    EXPECT_EQ(second.Insert(3, 4.005f, -10).Get(), shared.Get());

    const TCRefPtr<CMyPoint> far = first.Insert(1e8f, 4, -10);
    EXPECT_EQ(first.Insert(1e8f, 4.005f, -10).Get(), far.Get());
    const TCRefPtr<CMyPoint> nan = first.Insert(std::nanf(""), 4, -10);
    EXPECT_NE(first.Insert(std::nanf(""), 4, -10).Get(), nan.Get());  // NaN is equal to nothing
    EXPECT_EQ(first.GetSize(), 5u);

    CTestPointSet set(EPointIndex::kHashed);
    const TCRefPtr<CMyPoint> out = set.Insert(2, 2, -10, kPointRemove);
    set.Insert(4, 4, -10);
    set.RemoveWith(kPointRemove);
    EXPECT_EQ(set.GetSize(), 1u);
    EXPECT_NE(set.Insert(2, 2.005f, -10).Get(), out.Get());
    set.RemoveWithout(kPointKept);
    EXPECT_EQ(set.Insert(out).Get(), out.Get());
    EXPECT_EQ(set.Insert(2, 2.005f, -10).Get(), out.Get());
    EXPECT_EQ(set.GetSize(), 1u);
}

// The order of places is total, NaN included: a NaN orders by its sign bit, a negative one before
// minus infinity and a positive one after plus infinity; -0 and 0 are one place.
TEST(PointSetIndex, PlacesOrderEveryFloatNaNByItsSign) {
    const float inf = std::numeric_limits<float>::infinity();
    const float ascending[] = {-std::nanf(""), -inf, -1e30f, -1, -1e-40f, 0, 1e-40f, 1, 1e30f, inf, std::nanf("")};
    ASSERT_TRUE(std::signbit(ascending[0]));
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const TCRefPtr<CMyPoint> a = MakePoint(ascending[i], 0, 0), b = MakePoint(ascending[i + 1], 0, 0);
        EXPECT_TRUE(PointBefore(*a, *b)) << i;
        EXPECT_FALSE(PointBefore(*b, *a)) << i;
    }
    const TCRefPtr<CMyPoint> minusZero = MakePoint(-0.0f, 0, 0), zero = MakePoint(0, 0, 0);
    EXPECT_FALSE(PointBefore(*minusZero, *zero));
    EXPECT_FALSE(PointBefore(*zero, *minusZero));
}

}  // namespace
