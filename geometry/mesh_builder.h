// Tracing the borders of an 8-bit mask into simplified polylines.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "geometry/border_line.h"
#include "geometry/mesh_point.h"
#include "geometry/raster.h"

struct CMaskVertex {
    float x;  // column coordinate on the grid of pixel corners
    float y;  // row coordinate
};

struct CMaskEdge {
    int32_t first;  // vertex indices
    int32_t second;
    int32_t reserved;
};

// The tracer's failures: the text goes to the debugger output where LoadMask catches it.
class CTraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Label of pixels outside the mask, and the wildcard label of a trace along the frame.
constexpr unsigned char kOutsideLabel = 121;
constexpr unsigned char kJunction = 0x10;

// The plain tracer keeps its points in the ordered tree, the fast one in the hashed set; both
// look up every point they make. Both trace the same lines, point for point, which the tests
// check.
enum class ETracerPath { kPlain, kFast };

// The tracer's grids of bytes, read without checks of their bounds.
class CBorderedGrid;

class CMeshBuilder {
public:
    explicit CMeshBuilder(ETracerPath path = ETracerPath::kFast);
    ~CMeshBuilder();
    CMeshBuilder(const CMeshBuilder&) = delete;
    CMeshBuilder& operator=(const CMeshBuilder&) = delete;

    // The mask holds rows lines of stride bytes. On true the counts are written and, when both
    // are positive, page-allocated arrays the caller frees. Any failure answers false.
    // A pixel value of 121 cannot be told from the outside; the emitters pass 0/255 masks.
    bool LoadMask(int columns, int rows, int stride, const unsigned char* mask, float tolerance, int step,
                  int* vertexCount, int* edgeCount, CMaskVertex** vertices, CMaskEdge** edges);

    void FindBorderLines(const TCRaster<unsigned char>& mask, CBorderLineArray& lines);
    static void StepNode(unsigned char direction, int* row, int* column);

    // The traced lines, for tests that look at them before output.
    CBorderLineArray& Lines() { return lines; }
    CMyPointSet& Points() { return points; }

private:
    // FindBorderLines over the mask in a grid.
    void FindGridBorderLines(const CBorderedGrid& mask, CBorderLineArray& lines);
    bool TraceDirection(bool forward, unsigned char label, int row, int column, const CBorderedGrid& mask,
                        CBorderedGrid& nodes, CBorderLine* line);
    // The point of node (row, column), from the set.
    TCRefPtr<CMyPoint> NodePoint(int row, int column);
    // The scan of FindBorderLines over the coded nodes.
    void TraceAllLines(const CBorderedGrid& mask, CBorderedGrid& nodes, CBorderLineArray& lines);
    void DeleteLines();

    // First, so that it ends last: the points and line nodes of the trace, and the set's table.
    CTraceArena arena_;
    CBorderLineArray lines;
    CMyPointSet points;
    ETracerPath path_;
};

unsigned char CountBits(unsigned char v);
