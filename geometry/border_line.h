// A traced border of the mask: a polyline of shared mesh points with the mask values on its
// two sides, and its simplification into the contour that the emitter samples.
#pragma once

#include <iterator>
#include <list>
#include <vector>

#include "geometry/mesh_point.h"

class CBorderLine {
public:
    // List nodes come from a pool, as the points do.
    typedef std::list<TCRefPtr<CMyPoint>, TCNodePoolAllocator<TCRefPtr<CMyPoint>>> CPointList;
    typedef CPointList::iterator Position;

    // Nodes from the given pool (a trace arena's blocks).
    explicit CBorderLine(CNodePool& pool) : points_(TCNodePoolAllocator<TCRefPtr<CMyPoint>>(pool)) {}

    // Appending a point equal to the first closes the line; a point equal to the last is not
    // added twice.
    void AddTail(TCRefPtr<CMyPoint> p);
    void AddHead(TCRefPtr<CMyPoint> p);

    TCRefPtr<CMyPoint> First();
    TCRefPtr<CMyPoint> Last();
    TCRefPtr<CMyPoint> Next();

    int GetCount() const { return static_cast<int>(points_.size()); }
    bool IsClosed() const { return closed_; }
    void SetSideLabels(unsigned char left, unsigned char right) {
        leftLabel_ = left;
        rightLabel_ = right;
    }
    unsigned char GetLeftLabel() const { return leftLabel_; }
    unsigned char GetRightLabel() const { return rightLabel_; }
    void SetFlags(int mask);
    void ClearFlags(int mask);

    const CPointList& Points() const { return points_; }

    // Simplification: staircase corners to midpoints, Douglas-Peucker against tolerance - 0.5,
    // then no piece as long as step (step <= 0 leaves that out).
    void Simplify(CMyPointSet& pointSet, float tolerance, int step);
    int FixCorners(CMyPointSet& pointSet);
    bool FixStairCorner(Position p, CMyPointSet& pointSet);
    bool FixStairRun(Position p, CMyPointSet& pointSet);
    // The farthest inner point is written to *farthest, or end() when none lies off the chord.
    double MaxDeviation(Position first, Position last, Position* farthest);
    void Densify(int step, CMyPointSet& pointSet);

private:
    void ClearInnerFlags(int mask);
    // The list's remove_if, each node given back as it goes rather than gathered first.
    template <typename F>
    void EraseIf(F remove) {
        for (Position p = points_.begin(); p != points_.end();) p = remove(*p) ? points_.erase(p) : std::next(p);
    }

    CPointList points_;
    CPointList::iterator cursor_ = points_.end();
    bool cursorForward_ = true;
    bool closed_ = false;
    unsigned char rightLabel_ = 0;
    unsigned char leftLabel_ = 0;
};

// The lines of one mask. Slots may be null; RemoveAll does not delete the lines.
class CBorderLineArray {
public:
    CBorderLineArray() { lines_.reserve(100); }
    void Add(CBorderLine* line) { lines_.push_back(line); }
    int GetSize() const { return static_cast<int>(lines_.size()); }
    CBorderLine*& GetAt(int index) { return lines_[static_cast<size_t>(index)]; }
    void RemoveAll() { lines_.clear(); }

private:
    std::vector<CBorderLine*> lines_;
};

// A line a*x + b*y + c = 0 through two points.
struct CLineEquation {
    CLineEquation(const TCRefPtr<CMyPoint>& p1, const TCRefPtr<CMyPoint>& p2, float epsilon);
    // Signed distance; 0 for a line whose points lie closer than epsilon.
    double Distance(const TCRefPtr<CMyPoint>& p) const;

    double a = 0;
    double b = 0;
    double c = 0;
    double norm = 0;
    float epsilon = 0;
};

// The middle between two coordinates, as the simplification places midpoints.
inline float MidCoordinate(float a, float b) { return a + (b - a) / 2; }
int Sign(float v);
