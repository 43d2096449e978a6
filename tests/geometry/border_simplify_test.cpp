// Simplification of traced border lines into contour polylines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "geometry/border_line.h"
#include "tests/geometry/tracer_test_support.h"

namespace {
struct P {
    float x, y;
};

// A traced line: points shared through the set; open lines arrive with kept ends, closed ones
// repeat their first point at the end.
CBorderLine* BuildLine(CTestPointSet& set, const std::vector<P>& points, bool closed) {
    // The line draws its list nodes from set.LineNodes(), and each test deletes the line before
    // its set goes out of scope.
    auto* line = new CBorderLine(set.LineNodes());
    for (const P& p : points) line->AddTail(set.Insert(MakePoint(p.x, p.y, -10)));
    // A closed line of four corners thus holds five entries, the last at the first one's
    // coordinates.
    if (closed) line->AddTail(set.Insert(MakePoint(points[0].x, points[0].y, -10)));
    // Only open lines mark their ends kept; a closed line's first point may move, as the unit
    // square's first output (0.5, 0) shows.
    if (!closed) {
        line->First()->SetFlags(kPointKept);
        line->Last()->SetFlags(kPointKept);
    }
    return line;
}

// The ends of a line's list, for the steps of the simplification that take positions in it. The
// line is the test's own, so its list may be changed through them.
CBorderLine::Position Begin(CBorderLine* line) { return const_cast<CBorderLine::CPointList&>(line->Points()).begin(); }
CBorderLine::Position End(CBorderLine* line) { return const_cast<CBorderLine::CPointList&>(line->Points()).end(); }

// Prints the points as "(x,y) " pairs for failure messages.
std::string Describe(const CBorderLine& line) {
    std::ostringstream text;
    for (const TCRefPtr<CMyPoint>& p : line.Points()) text << "(" << p->x << "," << p->y << ") ";
    return text.str();
}
}  // namespace

TEST(BorderSimplify, WorkedExamples) {
    struct Row {
        const char* name;
        std::vector<P> input;
        bool closed;
        float tolerance;
        int step;
        std::vector<P> expected;  // a closed line repeats its first point
    };
    // The step rows follow the densify rule that DensifyFillsPiecesOfAStepOrMore's rows bear out:
    // a piece of length L gains floor(L / step) points, so step 10 splits the 20-long sides into
    // three pieces of 6.667 and the 10-long sides into two of 5, and step 2 splits each 5-long leg
    // of the open corner into three pieces of 1.667.
    const Row rows[] = {
        {"staircase at tolerance 0.5", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}, false, 0.5f, 30,
         {{0, 0}, {0.5f, 0}, {3, 2.5f}, {3, 3}}},
        {"20 x 10 rectangle", {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true, 1, 30,
         {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 5}, {0, 0}}},
        {"20 x 10 rectangle, step 10", {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true, 1, 10,
         {{0, 0}, {6.667f, 0}, {13.333f, 0}, {20, 0}, {20, 5}, {20, 10}, {13.333f, 10}, {6.667f, 10}, {0, 10}, {0, 5}, {0, 0}}},
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 1, 30,
         {{0.5f, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5f, 0}}},
        {"4 x 2 rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, true, 1, 30,
         {{3.5f, 0}, {3.75f, 2}, {0.25f, 2}, {0.25f, 0}, {2, 0}, {3.5f, 0}}},
        {"open corner", {{0, 0}, {5, 0}, {5, 5}}, false, 1, 30, {{0, 0}, {5, 0}, {5, 5}}},
        {"open corner, step 2", {{0, 0}, {5, 0}, {5, 5}}, false, 1, 2,
         {{0, 0}, {1.667f, 0}, {3.333f, 0}, {5, 0}, {5, 1.667f}, {5, 3.333f}, {5, 5}}},
        {"step of two", {{0, 0}, {6, 0}, {6, 2}, {12, 2}}, false, 1, 30, {{0, 0}, {5.75f, 0}, {6.25f, 2}, {12, 2}}},
        {"staircase of 2 x 1 steps", {{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 2}, {6, 2}, {6, 3}, {8, 3}}, false, 1, 30,
         {{0, 0}, {8, 3}}},
        {"staircase of unit steps",
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}},
         false, 1, 30, {{0, 0}, {6, 6}}},
        {"spike", {{0, 0}, {5, 0}, {5, -3}, {6, -3}, {6, 0}, {11, 0}}, false, 1, 30,
         {{0, 0}, {5, 0}, {5.5f, -3}, {6, 0}, {11, 0}}},
        {"notch", {{0, 0}, {5, 0}, {5, 1}, {6, 1}, {6, 0}, {11, 0}}, false, 1, 30, {{0, 0}, {5.5f, 1}, {11, 0}}},
        {"two points", {{0, 0}, {7, 3}}, false, 1, 2, {{0, 0}, {7, 3}}},
    };
    for (const Row& row : rows) {
        CTestPointSet set;
        CBorderLine* line = BuildLine(set, row.input, row.closed);
        line->Simplify(set, row.tolerance, row.step);
        // ASSERT on the count, so the loop below never indexes past expected.
        ASSERT_EQ(line->GetCount(), static_cast<int>(row.expected.size())) << row.name << ": " << Describe(*line);
        size_t i = 0;
        for (const TCRefPtr<CMyPoint>& p : line->Points()) {
            EXPECT_NEAR(p->x, row.expected[i].x, 1e-3) << row.name << " point " << i;
            EXPECT_NEAR(p->y, row.expected[i].y, 1e-3) << row.name << " point " << i;
            ++i;
        }
        if (row.closed) {
            // The closing entry must be the same stored point as the first, compared by pointer,
            // not merely equal in coordinates.
            EXPECT_EQ(line->Points().front().Get(), line->Points().back().Get()) << row.name;
        }
        delete line;
    }
}

TEST(BorderSimplify, ShortLinesAndNeighboursAreLeftAlone) {
    CTestPointSet set;
    CBorderLine* line = BuildLine(set, {{0, 0}, {9, 9}}, false);
    EXPECT_EQ(line->FixCorners(set), -1);
    // farthest starts at first, so the check below can tell whether MaxDeviation wrote it.
    CBorderLine::Position first = Begin(line), farthest = first;
    EXPECT_EQ(line->MaxDeviation(first, std::next(first), &farthest), 0.0);
    EXPECT_EQ(farthest, first);  // not written
    delete line;

    // Inner points on the chord: no deviation and no position.
    line = BuildLine(set, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false);
    // std::prev(End) is the last point, so the chord spans the whole line; with nothing off it,
    // farthest is set to the list's end rather than left alone.
    EXPECT_EQ(line->MaxDeviation(Begin(line), std::prev(End(line)), &farthest), 0.0);
    EXPECT_EQ(farthest, End(line));
    delete line;
}

TEST(BorderSimplify, DensifyFillsPiecesOfAStepOrMore) {
    struct Row {
        float length;
        int step;
        int inserted;
    };
    // A piece exactly one step long gets one point (two halves of 5), 9.5 falls short and gets
    // none, 25 gets two and 30 three, and a step of 0 adds nothing.
    const Row rows[] = {{10, 10, 1}, {9.5f, 10, 0}, {25, 10, 2}, {30, 10, 3}, {5, 0, 0}};
    for (const Row& row : rows) {
        CTestPointSet set;
        CBorderLine* line = BuildLine(set, {{0, 0}, {row.length, 0}}, false);
        line->Densify(row.step, set);
        EXPECT_EQ(line->GetCount(), 2 + row.inserted) << row.length;
        float previous = -1;
        for (const TCRefPtr<CMyPoint>& p : line->Points()) {
            // Strictly rising x means the new points sit in order between the two ends.
            EXPECT_GT(p->x, previous);
            // No point, inserted or original, may still carry kPointNew afterwards.
            EXPECT_FALSE(p->HasFlags(kPointNew));
            previous = p->x;
        }
        delete line;
    }
}

TEST(BorderSimplify, ACutPointEqualToAStoredPointIsReusedWithItsOwnFlags) {
    CTestPointSet set;
    // Stored before the line exists and never flagged kept, so the checks below show that the cut
    // reused this very object and did not mark it.
    TCRefPtr<CMyPoint> stored = set.Insert(MakePoint(5.5f, 0, -10));
    CBorderLine* line = BuildLine(set, {{0, 0}, {6, 0}, {6, 2}, {12, 2}}, false);
    line->FixStairCorner(Begin(line), set);
    // The cut before (6, 0) lands on (5.5, 0): the stored point, without the kept flag.
    EXPECT_EQ(line->GetCount(), 5);
    EXPECT_EQ(std::next(line->Points().begin())->Get(), stored.Get());
    EXPECT_FALSE(stored->HasFlags(kPointKept));
    delete line;
}
