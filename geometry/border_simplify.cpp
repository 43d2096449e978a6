// Simplification of traced border lines (staircases of whole-unit legs) into contours.
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/numeric.h"
#include "geometry/border_line.h"
#include "geometry/trace_interrupt.h"

namespace {
typedef CBorderLine::Position Position;

bool IsKept(const TCRefPtr<CMyPoint>& p) { return p->HasFlags(kPointKept); }
bool IsRunPoint(const TCRefPtr<CMyPoint>& p) { return p->HasFlags(kPointRun); }
bool IsRemoveFlagged(const TCRefPtr<CMyPoint>& p) { return p->HasFlags(kPointRemove); }

// A new point at (x, y) with the given flags, or the stored point equal to it with its own.
TCRefPtr<CMyPoint> StorePoint(CMyPointSet& pointSet, float x, float y, int flags) {
    return pointSet.Insert(x, y, -10.0f, flags);
}
}  // namespace

int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The coefficients make (a, b) a normal of p1 to p2 and put p1 on the line: p1 (0,0) and p2 (3,4)
// give a = 4, b = -3, c = 0, norm 5, and Distance of (4,3) is (16 - 9) / 5 = 1.4. A null point
// leaves all four at 0, so Distance gives 0.
CLineEquation::CLineEquation(const TCRefPtr<CMyPoint>& p1, const TCRefPtr<CMyPoint>& p2, float eps)
    : epsilon(eps) {
    if (p1.IsNull() || p2.IsNull()) return;
    a = static_cast<double>(p2->y - p1->y);
    b = static_cast<double>(p1->x - p2->x);
    c = -(a * p1->x + b * p1->y);
    norm = std::sqrt(a * a + b * b);
}

double CLineEquation::Distance(const TCRefPtr<CMyPoint>& p) const {
    if (std::fabs(norm) < epsilon) return 0;
    return (a * p->x + b * p->y + c) / norm;
}

// The two end entries of an open line keep their flags; a closed line has every entry cleared.
void CBorderLine::ClearInnerFlags(int mask) {
    for (Position p = points_.begin(); p != points_.end(); ++p) {
        const bool end = p == points_.begin() || std::next(p) == points_.end();
        if (closed_ || !end) (*p)->ClearFlags(mask);
    }
}

void CBorderLine::Simplify(CMyPointSet& pointSet, float tolerance, int step) {
    if (points_.size() < 3) return;
    FixCorners(pointSet);

    // Start and end the loop at a kept point (FixCorners leaves at least one).
    if (closed_) {
        // Each turn drops the front and appends the new front, so the line stays closed on a
        // repeat: A B C A becomes B C A B. The count bounds the turns when no point is kept.
        for (size_t turns = points_.size(); turns > 0 && !IsKept(points_.front()); --turns) {
            points_.pop_front();
            points_.push_back(points_.front());
        }
    }

    // Staircase corners give way to the midpoints of the pixel edges around them.
    CTraceSteps steps;
    for (Position s = points_.begin(); std::next(s) != points_.end();) {
        steps.Step();
        Position r = std::next(s);
        if (!IsRunPoint(*s) && !IsRunPoint(*r)) {
            // The midpoint between two points that are not run points: (0,0) and (0,1) give
            // (0,0.5). The loop then moves on to r, so the new point is never paired itself.
            points_.insert(r, pointSet.Insert(MidCoordinate((*s)->x, (*r)->x), MidCoordinate((*s)->y, (*r)->y), -10.0f));
            if (!IsKept(*s)) (*s)->SetFlags(kPointRemove);
            if (!IsKept(*r)) (*r)->SetFlags(kPointRemove);
        }
        s = r;
    }
    EraseIf(IsRemoveFlagged);

    ClearInnerFlags(kPointKept | kPointRun | kPointRemove);
    // Keeping the point before the closing repeat splits the loop into two stretches; one stretch
    // from the front to its own repeat would have a chord of zero length, on which every distance
    // is 0.
    if (closed_ && points_.size() >= 2) {
        points_.front()->SetFlags(kPointKept);
        (*std::prev(points_.end(), 2))->SetFlags(kPointKept);
    }

    // Douglas-Peucker over the stretches between kept points, without recursion.
    std::vector<std::pair<Position, Position>> stretches;
    Position anchor = points_.begin();
    for (Position p = std::next(anchor); p != points_.end(); ++p) {
        if (IsKept(*p)) {
            stretches.emplace_back(anchor, p);
            anchor = p;
        }
    }
    // Tolerance 1 gives a threshold of 0.5. At 0 every point off its chord is kept, since
    // MaxDeviation names a farthest point only for a distance above 0.
    float threshold = static_cast<float>(static_cast<double>(tolerance) - 0.5);
    if (threshold < 0) threshold = 0;
    while (!stretches.empty()) {
        const auto [first, last] = stretches.back();
        stretches.pop_back();
        Position farthest = points_.end();
        const double d = MaxDeviation(first, last, &farthest);
        if (farthest != points_.end() && d >= threshold) {
            (*farthest)->SetFlags(kPointKept);
            stretches.emplace_back(first, farthest);
            stretches.emplace_back(farthest, last);
        }
    }
    EraseIf([](const TCRefPtr<CMyPoint>& p) { return !IsKept(p); });

    // Only step -1 is left out here; Densify itself returns for any step of 0 or below. A closed
    // line of at most three entries is not densified.
    if (step != -1 && (!closed_ || points_.size() > 3)) Densify(step, pointSet);
}

int CBorderLine::FixCorners(CMyPointSet& pointSet) {
    if (points_.size() < 3) return -1;
    ClearInnerFlags(kPointKept | kPointRun | kPointRemove);

    // A closed line is wrapped by one point at each end so that the windows see across its
    // closing point.
    if (closed_) {
        // A B C A becomes C A B C A B, so that the windows of three centred on B, C and A all
        // exist; both wrap entries are popped again after the two passes.
        TCRefPtr<CMyPoint> beforeClosing = *std::prev(points_.end(), 2);
        TCRefPtr<CMyPoint> second = *std::next(points_.begin());
        points_.push_front(beforeClosing);
        points_.push_back(second);
    }
    CTraceSteps steps;
    for (Position p = closed_ ? std::next(points_.begin()) : points_.begin(); p != points_.end(); ++p) {
        steps.Step();
        if (!FixStairCorner(p, pointSet)) break;
    }
    for (Position p = points_.begin(); p != points_.end(); ++p) {
        steps.Step();
        if (!FixStairRun(p, pointSet)) break;
    }
    if (closed_) {
        points_.pop_front();
        points_.pop_back();
    }

    // A closed line needs two kept points to start and end its loop at; an open one has its ends.
    long kept = 0;
    if (closed_)
        for (Position p = std::next(points_.begin()); p != points_.end() && kept < 2; ++p) kept += IsKept(*p) ? 1 : 0;
    // With fewer than two kept points past the front, the points of least and greatest x are kept,
    // the first found of each on ties.
    if (closed_ && kept < 2) {
        Position largest = points_.begin();
        Position smallest = points_.begin();
        for (Position p = points_.begin(); p != points_.end(); ++p) {
            if ((*p)->x > (*largest)->x) largest = p;
            if ((*p)->x < (*smallest)->x) smallest = p;
        }
        (*largest)->SetFlags(kPointKept);
        (*smallest)->SetFlags(kPointKept);
    }
    return 0;
}

bool CBorderLine::FixStairCorner(Position p, CMyPointSet& pointSet) {
    // False only when fewer than three entries start at p, which ends the caller's loop.
    if (p == points_.end()) return false;
    const Position p1 = std::next(p);
    if (p1 == points_.end()) return false;
    const Position p2 = std::next(p1);
    if (p2 == points_.end()) return false;
    const CMyPoint& P0 = **p;
    const CMyPoint& P1 = **p1;
    const CMyPoint& P2 = **p2;
    const float d1x = P1.x - P0.x, d1y = P1.y - P0.y;
    const float d2x = P2.x - P1.x, d2y = P2.y - P1.y;
    const float a1x = std::fabs(d1x), a1y = std::fabs(d1y), a2x = std::fabs(d2x), a2y = std::fabs(d2y);

    // Two long legs at a right angle, or two legs of exactly 2, keep the corner itself. A long leg
    // meeting a leg of 2 gets a kept point half a unit from the corner along the long leg: P0
    // (0,0), P1 (5,0), P2 (5,2) insert (4.5,0) before P1; P0 (0,0), P1 (0,2), P2 (6,2) insert
    // (0.5,2) before P2.
    if ((a1x > 2 && a2y > 2) || (a1y > 2 && a2x > 2) || (a1y == 2 && a2x == 2) || (a1x == 2 && a2y == 2)) {
        (*p1)->SetFlags(kPointKept);
    } else if ((a2x == 2 && a1y > 2) || (a2y == 2 && a1x > 2)) {
        points_.insert(p1, StorePoint(pointSet, P1.x - 0.5f * Sign(d1x), P1.y - 0.5f * Sign(d1y), kPointKept));
    } else if ((a1y == 2 && a2x > 2) || (a1x == 2 && a2y > 2)) {
        points_.insert(p2, StorePoint(pointSet, P1.x + 0.5f * Sign(d2x), P1.y + 0.5f * Sign(d2y), kPointKept));
    }
    return true;
}

bool CBorderLine::FixStairRun(Position p, CMyPointSet& pointSet) {
    // A run point never starts a window, and one run point straight after p is stepped over.
    if (IsRunPoint(*p)) return true;
    Position q1 = std::next(p);
    if (q1 != points_.end() && IsRunPoint(*q1)) ++q1;
    if (q1 == points_.end()) return false;
    const Position q2 = std::next(q1);
    if (q2 == points_.end()) return false;
    const Position q3 = std::next(q2);
    if (q3 == points_.end()) return false;
    if (IsKept(*q1) && IsKept(*q2)) return true;

    const CMyPoint& Q0 = **p;
    const CMyPoint& Q1 = **q1;
    const CMyPoint& Q2 = **q2;
    const CMyPoint& Q3 = **q3;
    const float ax = Q1.x - Q0.x, ay = Q1.y - Q0.y;
    const float bx = Q2.x - Q1.x, by = Q2.y - Q1.y;
    const float cx = Q3.x - Q2.x, cy = Q3.y - Q2.y;
    // Only legs a and c pointing opposite ways, a tooth, count: Q0 (0,0), Q1 (0,1), Q2 (3,1), Q3
    // (3,0) give ay * cy = -1 and a point at (1.5,1), kept and marked as a run, which the
    // staircase pass in Simplify pairs with no midpoint.
    if (!(ax * cx < 0 || ay * cy < 0)) return true;

    float nx = Q1.x, ny = Q1.y;
    if (std::fabs(bx) > 0) {
        nx = Q1.x + bx / 2;
    } else if (std::fabs(by) > 0) {
        ny = Q1.y + by / 2;
    } else {
        return true;
    }
    points_.insert(q2, StorePoint(pointSet, nx, ny, kPointKept | kPointRun));
    return true;
}

double CBorderLine::MaxDeviation(Position first, Position last, Position* farthest) {
    // Neighbours leave *farthest untouched, which is why Simplify presets it to end().
    if (std::next(first) == last) return 0;
    const CLineEquation line(*first, *last, 0.01f);
    double max = 0;
    Position f = points_.end();
    // A long line of many equal teeth is split tooth by tooth, its whole length each time.
    CTraceSteps steps;
    // Only a strictly larger distance moves f, so the first of equal maxima is named, and none
    // when all lie on the chord or the chord is shorter than 0.01.
    for (Position q = std::next(first); q != last; ++q) {
        steps.Step();
        const double d = std::fabs(line.Distance(*q));
        if (d > max) {
            max = d;
            f = q;
        }
    }
    if (farthest != nullptr) *farthest = f;
    return max;
}

void CBorderLine::Densify(int step, CMyPointSet& pointSet) {
    if (step <= 0 || points_.empty()) return;
    CTraceSteps steps;
    for (Position p = points_.begin(); std::next(p) != points_.end();) {
        steps.Step();
        const Position q = std::next(p);
        const CMyPoint& P = **p;
        const CMyPoint& Q = **q;
        const float distance = std::fabs(Q.x - P.x) + std::fabs(Q.y - P.y);
        // Manhattan length over step, rounded down, gives the count to insert; points at k / (n +
        // 1) leave each piece shorter than step: (0,0) to (10,0) with step 3 gives n = 3 and
        // points at 2.5, 5 and 7.5.
        const int n = TruncToInt(std::floor(distance / static_cast<float>(step)));
        if (n > 0) {
            const float f = 1.0f / static_cast<float>(n + 1);
            const float dx = Q.x - P.x, dy = Q.y - P.y;
            Position front = q;
            // Inserting from k = n down, each before the one inserted last, lays the points out in
            // order from P to Q; p then jumps to q, past them.
            for (int k = n; k >= 1; --k) {
                const float fk = f * static_cast<float>(k);
                TCRefPtr<CMyPoint> stored = pointSet.Insert(P.x + fk * dx, P.y + fk * dy, -10.0f);
                stored->SetFlags(kPointNew);
                front = points_.insert(front, stored);
            }
        }
        p = q;
    }
    ClearFlags(kPointNew);
}
