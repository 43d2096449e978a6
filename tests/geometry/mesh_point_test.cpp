// Points, references, point sets, rasters and border lines.
#include <gtest/gtest.h>

#include "geometry/border_line.h"
#include "geometry/mesh_point.h"
#include "geometry/raster.h"
#include "tests/geometry/tracer_test_support.h"

namespace {

// Order by x, then y, then z, with points equal by IsEqual one key: the order a point set keeps
// wherever it tells two points apart.
bool LessByHundredths(const CMyPoint& a, const CMyPoint& b) {
    if (a.IsEqual(b)) return false;
    if (a.x < b.x) return true;
    if (a.x == b.x && a.y < b.y) return true;
    return a.x == b.x && a.y == b.y && a.z < b.z;
}

}  // namespace

TEST(MeshPoint, EqualityAndOrderFollowTheHundredthRule) {
    struct Row {
        float ax, ay, bx, by;
        bool equal;
        bool aFirst;  // a orders before b
    };
    const Row rows[] = {
        {3, 4, 3.005f, 4, true, false},
        {3, 4, 3.01f, 4, true, false},     // difference 0.0099999905 in float
        {10, 4, 10.01f, 4, false, true},   // difference 0.0100002
        {3, 4, 3.02f, 4, false, true},
        {2, 9, 3, 0, false, true},
        {3, 0, 3, 1, false, true},
    };
    for (const Row& row : rows) {
        TCRefPtr<CMyPoint> a = MakePoint(row.ax, row.ay, -10), b = MakePoint(row.bx, row.by, -10);
        EXPECT_EQ(a->IsEqual(*b), row.equal) << row.bx;
        EXPECT_EQ(LessByHundredths(*a, *b), row.aFirst) << row.bx;
        EXPECT_FALSE(LessByHundredths(*b, *a)) << row.bx;
        // The point set's order agrees wherever the points are told apart.
        if (!row.equal) {
            EXPECT_EQ(PointBefore(*a, *b), row.aFirst) << row.bx;
        }
    }
}

TEST(MeshPoint, HasFlagsWantsEveryBit) {
    TCRefPtr<CMyPoint> p = MakePoint(0, 0, 0);
    p->SetFlags(4);
    EXPECT_FALSE(p->HasFlags(5));
    p->SetFlags(3);
    EXPECT_TRUE(p->HasFlags(5));
    p->ClearFlags(1);
    EXPECT_FALSE(p->HasFlags(5));
}

TEST(MeshPoint, ReferencesKeepThePointAliveExactlyAsLongAsNeeded) {
    const long base = CMyPoint::LiveCount();
    {
        TCRefPtr<CMyPoint> a = MakePoint(1, 1, -10);
        EXPECT_EQ(CMyPoint::LiveCount(), base + 1);
        TCRefPtr<CMyPoint> b = a;
        a = a;  // self-assignment changes nothing
        a = a.Get();
        EXPECT_EQ(CMyPoint::LiveCount(), base + 1);
        b = MakePoint(2, 2, -10);  // a still holds the first point
        EXPECT_EQ(CMyPoint::LiveCount(), base + 2);
        a = b;  // last reference of the first point goes
        EXPECT_EQ(CMyPoint::LiveCount(), base + 1);
        EXPECT_TRUE(a == b.Get());
        a.Reset();
        EXPECT_TRUE(a.IsNull());
        EXPECT_EQ(CMyPoint::LiveCount(), base + 1);
    }
    EXPECT_EQ(CMyPoint::LiveCount(), base);
}

// Flags, references and the point's own marks share one word: no flag mask reaches the others.
TEST(MeshPoint, FlagsOfAnyMaskLeaveTheReferencesAlone) {
    const long base = CMyPoint::LiveCount();
    {
        TCRefPtr<CMyPoint> p = MakePoint(1, 2, -10);
        TCRefPtr<CMyPoint> second = p;
        p->SetFlags(~0);
        EXPECT_EQ(p->Flags(), 0xFF);
        EXPECT_FALSE(p->InArena());
        p->ClearFlags(~kPointRun);
        EXPECT_EQ(p->Flags(), kPointRun);
        second.Reset();
        EXPECT_EQ(CMyPoint::LiveCount(), base + 1);
    }
    EXPECT_EQ(CMyPoint::LiveCount(), base);
}

// A count of references that would run past what the word holds stops there and keeps the point
// for good, instead of wrapping into the flags and ending the point while it is referenced.
TEST(MeshPoint, ReferencesPastTheCountKeepThePointForGood) {
    const long base = CMyPoint::LiveCount();
    CMyPoint* point = CMyPoint::Create(1, 2, -10);
    constexpr long kReferences = (1L << 22) + 5;  // more than 22 bits hold
    for (long i = 0; i < kReferences; ++i) point->AddRef();
    EXPECT_EQ(point->Flags(), 0);
    for (long i = 0; i < kReferences; ++i) point->Release();
    EXPECT_EQ(point->Flags(), 0);
    EXPECT_EQ(CMyPoint::LiveCount(), base + 1);
    static const CMyPoint* const keptForGood = point;  // reachable: no leak for the sanitizer
    EXPECT_EQ(keptForGood->x, 1);
}

TEST(MeshPointSet, InsertSharesEqualPointsAndRemovesByFlags) {
    for (const EPointIndex index : {EPointIndex::kOrderedTree, EPointIndex::kHashed}) {
        const long base = CMyPoint::LiveCount();
        {
            CTestPointSet set(index);
            TCRefPtr<CMyPoint> first = set.Insert(MakePoint(3, 4, -10));
            TCRefPtr<CMyPoint> again = set.Insert(MakePoint(3.005f, 4, -10));
            EXPECT_TRUE(again == first.Get());
            EXPECT_EQ(set.GetSize(), 1u);
            TCRefPtr<CMyPoint> other = set.Insert(MakePoint(5, 5, -10));
            set.Insert(MakePoint(6, 5, -10));
            EXPECT_EQ(set.GetSize(), 3u);

            first->SetFlags(kPointKept);
            other->SetFlags(kPointKept | kPointRemove);
            EXPECT_EQ(CMyPoint::LiveCount(), base + 3);
            set.RemoveWithout(kPointKept);  // the unreferenced (6, 5) dies here
            EXPECT_EQ(set.GetSize(), 2u);
            EXPECT_EQ(CMyPoint::LiveCount(), base + 2);
            set.RemoveWithout(kPointKept);
            EXPECT_EQ(set.GetSize(), 2u);
            set.RemoveWith(kPointRemove);
            EXPECT_EQ(set.GetSize(), 1u);
            EXPECT_EQ(CMyPoint::LiveCount(), base + 2);  // `other` still holds its point
        }
        EXPECT_EQ(CMyPoint::LiveCount(), base);
    }
}

TEST(Raster, ReadsOutsideAnswerZero) {
    const unsigned char data[3 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TCRaster<unsigned char> raster;
    EXPECT_EQ(raster.Get(0, 0), 0);  // nothing loaded yet
    ASSERT_TRUE(raster.Load(3, 4, 4, data));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(raster.Get(r, c), data[r * 4 + c]);
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 4}};
    for (const auto& at : outside) {
        EXPECT_EQ(raster.Get(at[0], at[1]), 0);
        EXPECT_FALSE(raster.Set(7, at[0], at[1]));
    }
    EXPECT_TRUE(raster.Set(99, 2, 3));
    EXPECT_EQ(raster.Get(2, 3), 99);
}

TEST(Raster, StrideRowsSkipTheirPadding) {
    const unsigned char data[2 * 3] = {1, 2, 0xEE, 3, 4, 0xEE};
    TCRaster<unsigned char> raster;
    ASSERT_TRUE(raster.Load(2, 2, 3, data));
    EXPECT_EQ(raster.Get(1, 0), 3);
    EXPECT_EQ(raster.Get(0, 2), 0);  // past the columns, inside the stride: outside
}

TEST(Raster, BadSizesAreRefusedButRecorded) {
    TCRaster<unsigned char> raster;
    int rows = 0, columns = 0;
    raster.GetSize(&rows, &columns);
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(columns, -1);
    EXPECT_FALSE(raster.Create(0, 5));
    raster.GetSize(&rows, &columns);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(raster.Get(0, 0), 0);
    EXPECT_FALSE(raster.Set(1, 0, 0));
    const unsigned char data[4] = {};
    EXPECT_FALSE(raster.Load(2, 2, 1, data));  // stride shorter than a row
    EXPECT_FALSE(raster.Load(2, 2, 2, nullptr));
    EXPECT_EQ(raster.Get(0, 0), 0);
}

TEST(BorderLine, AddingAnEqualEndClosesOrIsSkipped) {
    struct Row {
        bool head;
        int points;           // points already on the line: (0,0), (1,0), (1,1)
        float x, y;           // the point added
        bool closed;
        int count;
    };
    const Row rows[] = {
        {false, 1, 0, 0, true, 1},     // equal to the first, which is also the last
        {false, 2, 1, 0, false, 2},    // equal to the last only
        {false, 3, 0, 0.005f, true, 4},
        {true, 1, 0, 0, true, 1},
        {true, 2, 0, 0, false, 2},     // equal to the first (its head) only
        {true, 3, 1, 1, true, 4},
        {true, 3, 5, 5, false, 4},
    };
    const float path[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    for (const Row& row : rows) {
        CTraceArena arena;
        CBorderLine line(arena.Blocks());
        for (int i = 0; i < row.points; ++i) line.AddTail(MakePoint(path[i][0], path[i][1], -10));
        if (row.head) {
            line.AddHead(MakePoint(row.x, row.y, -10));
        } else {
            line.AddTail(MakePoint(row.x, row.y, -10));
        }
        EXPECT_EQ(line.IsClosed(), row.closed) << row.head << row.points;
        EXPECT_EQ(line.GetCount(), row.count) << row.head << row.points;
    }
}

TEST(BorderLine, WalksAndLabels) {
    CTraceArena arena;
    CBorderLine line(arena.Blocks());
    EXPECT_TRUE(line.First().IsNull());
    for (int i = 0; i < 3; ++i) line.AddTail(MakePoint(static_cast<float>(i), 0, -10));
    float expected = 0;
    for (TCRefPtr<CMyPoint> p = line.First(); !p.IsNull(); p = line.Next(), ++expected) EXPECT_EQ(p->x, expected);
    EXPECT_EQ(expected, 3);
    EXPECT_EQ(line.Last()->x, 2);
    EXPECT_EQ(line.Next()->x, 1);
    line.SetSideLabels(0, 255);
    EXPECT_EQ(line.GetLeftLabel(), 0);
    EXPECT_EQ(line.GetRightLabel(), 255);
    line.SetFlags(5);
    line.ClearFlags(1);
    for (TCRefPtr<CMyPoint> p = line.First(); !p.IsNull(); p = line.Next()) EXPECT_EQ(p->Flags(), 4);

    CBorderLineArray lines;
    lines.Add(&line);
    lines.Add(nullptr);
    EXPECT_EQ(lines.GetSize(), 2);
    lines.GetAt(0) = nullptr;
    lines.RemoveAll();
    EXPECT_EQ(lines.GetSize(), 0);
}
