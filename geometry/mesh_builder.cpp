#include "geometry/mesh_builder.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "geometry/large_block.h"
#include "geometry/trace_interrupt.h"
#include "platform/platform.h"

// A grid of bytes (the mask, or the codes of its nodes) inside a border of one cell that holds
// the outside value all round, so that the tracer reads a cell and its neighbours without a check
// of its bounds. Its cells come from the heap, as a raster's do: a frame's grid lives for part of
// one trace, and the heap serves the next trace's again without fresh pages. The inner cells are
// left for the caller to fill.
class CBorderedGrid {
public:
    CBorderedGrid(int rows, int columns, unsigned char outside)
        : rows_(rows),
          columns_(columns),
          stride_(static_cast<size_t>(columns) + 2),
          storage_(new unsigned char[(static_cast<size_t>(rows) + 2) * stride_]),
          cells_(storage_.get()) {
        std::memset(cells_, outside, stride_);
        std::memset(cells_ + (static_cast<size_t>(rows) + 1) * stride_, outside, stride_);
        for (int r = 0; r < rows; ++r) {
            Set(outside, r, -1);
            Set(outside, r, columns);
        }
    }
    void GetSize(int* rows, int* columns) const {
        *rows = rows_;
        *columns = columns_;
    }
    // Row -1 to rows, column -1 to columns.
    unsigned char Get(int row, int column) const { return cells_[Index(row, column)]; }
    void Set(unsigned char value, int row, int column) { cells_[Index(row, column)] = value; }
    // The cells of a row inside the border.
    unsigned char* Row(int row) { return cells_ + Index(row, 0); }

private:
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row + 1) * stride_ + static_cast<size_t>(column + 1);
    }

    int rows_, columns_;
    size_t stride_;
    std::unique_ptr<unsigned char[]> storage_;
    unsigned char* cells_;
};

namespace {
constexpr unsigned char kDirections[4] = {1, 2, 4, 8};

unsigned char Opposite(unsigned char d) {
    switch (d) {
        case 1: return 4;
        case 2: return 8;
        case 4: return 1;
        case 8: return 2;
        default: return 0;
    }
}

// The pixels on the right and on the left of the border edge leaving node (i, j) along d.
unsigned char RightPixel(const CBorderedGrid& mask, unsigned char d, int i, int j) {
    switch (d) {
        case 1: return mask.Get(i, j);
        case 2: return mask.Get(i, j - 1);
        case 4: return mask.Get(i - 1, j - 1);
        default: return mask.Get(i - 1, j);
    }
}

unsigned char LeftPixel(const CBorderedGrid& mask, unsigned char d, int i, int j) {
    switch (d) {
        case 1: return mask.Get(i - 1, j);
        case 2: return mask.Get(i, j);
        case 4: return mask.Get(i, j - 1);
        default: return mask.Get(i - 1, j - 1);
    }
}

// The directions whose right pixel at node (i, j) is `label`, as bits.
unsigned char RightPixelsOf(const CBorderedGrid& mask, unsigned char label, int i, int j) {
    return static_cast<unsigned char>((mask.Get(i, j) == label ? 1 : 0) | (mask.Get(i, j - 1) == label ? 2 : 0) |
                                      (mask.Get(i - 1, j - 1) == label ? 4 : 0) |
                                      (mask.Get(i - 1, j) == label ? 8 : 0));
}

// CountBits of four bits.
constexpr unsigned char kBitCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

bool IsSingleDirection(unsigned char code) { return code == 1 || code == 2 || code == 4 || code == 8; }

void ClearNodeBit(CBorderedGrid& nodes, unsigned char bit, int row, int column) {
    nodes.Set(static_cast<unsigned char>(nodes.Get(row, column) & ~bit), row, column);
}
}  // namespace

// The trace's points lie on whole coordinates, 1 or more apart: the set finds the one of a node
// that a line passes again and makes the one of a node passed for the first time.
TCRefPtr<CMyPoint> CMeshBuilder::NodePoint(int row, int column) {
    return points.Insert(static_cast<float>(column), static_cast<float>(row), -10.0f);
}

unsigned char CountBits(unsigned char v) {
    unsigned char n = 0;
    for (; v != 0; v = static_cast<unsigned char>(v & (v - 1))) ++n;
    return n;
}

CMeshBuilder::CMeshBuilder(ETracerPath path)
    : points(path == ETracerPath::kPlain ? EPointIndex::kOrderedTree : EPointIndex::kHashed, arena_), path_(path) {}

CMeshBuilder::~CMeshBuilder() { DeleteLines(); }

void CMeshBuilder::DeleteLines() {
    for (int i = 0; i < lines.GetSize(); ++i) delete lines.GetAt(i);
    lines.RemoveAll();
}

void CMeshBuilder::StepNode(unsigned char direction, int* row, int* column) {
    switch (direction) {
        case 1: ++*column; break;
        case 2: ++*row; break;
        case 4: --*column; break;
        case 8: --*row; break;
        default: break;
    }
}

bool CMeshBuilder::LoadMask(int columns, int rows, int stride, const unsigned char* maskData, float tolerance,
                            int step, int* vertexCount, int* edgeCount, CMaskVertex** vertices, CMaskEdge** edges) {
    try {
        if (!(tolerance > 0)) tolerance = 1;
        if (tolerance > 10) tolerance = 10;
        if (step <= 1) step = 2;
        if (step > 30) step = 30;
        if (maskData == nullptr || rows <= 0 || columns <= 0 || stride < columns || rows == INT_MAX ||
            columns == INT_MAX)
            throw CTraceError("Error! CMeshBuilder::LoadMask: Cannot load input mask!");
        {
            CBorderedGrid mask(rows, columns, kOutsideLabel);
            for (int r = 0; r < rows; ++r)
                std::memcpy(mask.Row(r), maskData + static_cast<size_t>(r) * static_cast<size_t>(stride),
                            static_cast<size_t>(columns));
            FindGridBorderLines(mask, lines);
        }
        for (int i = 0; i < lines.GetSize(); ++i) {
            lines.GetAt(i)->Simplify(points, tolerance, step);
            AskHostWhileTracing(lines.GetAt(i)->GetCount());
        }

        // Only the plain tracer reads the flags again, to take what no line keeps out of its set;
        // nothing reads the fast tracer's set after this, whose points end with the arena.
        const bool pruneSet = path_ == ETracerPath::kPlain;
        for (int i = 0; i < lines.GetSize(); ++i) {
            CBorderLine*& line = lines.GetAt(i);
            if (line->IsClosed() && line->GetCount() < 4) {
                if (pruneSet) line->SetFlags(kPointRemove);
                delete line;
                line = nullptr;
            }
        }
        if (pruneSet) {
            for (int i = 0; i < lines.GetSize(); ++i) {
                if (CBorderLine* line = lines.GetAt(i)) {
                    line->SetFlags(kPointKept);
                    line->ClearFlags(kPointRemove);
                }
            }
            points.RemoveWith(kPointRemove);
            points.RemoveWithout(kPointKept);
        }

        // Lines along the frame of the mask are left out.
        auto isOutput = [](const CBorderLine* line) {
            return line != nullptr && line->GetRightLabel() != kOutsideLabel && line->GetLeftLabel() != kOutsideLabel &&
                   line->GetCount() > 1;
        };
        long long vertexTotal = 0, edgeTotal = 0;
        for (int i = 0; i < lines.GetSize(); ++i) {
            if (!isOutput(lines.GetAt(i))) continue;
            vertexTotal += lines.GetAt(i)->GetCount();
            edgeTotal += lines.GetAt(i)->GetCount() - 1;
        }
        if (vertexTotal > INT_MAX) throw std::bad_alloc();

        if (vertexTotal > 0 && edgeTotal > 0) {
            auto* v =
                static_cast<CMaskVertex*>(PageAllocFilledOnce(static_cast<size_t>(vertexTotal) * sizeof(CMaskVertex)));
            auto* e = static_cast<CMaskEdge*>(PageAllocFilledOnce(static_cast<size_t>(edgeTotal) * sizeof(CMaskEdge)));
            if (v == nullptr || e == nullptr) {
                platform::PageFree(v);
                platform::PageFree(e);
                return false;
            }
            int vertexBase = 0, edgeBase = 0;
            for (int i = 0; i < lines.GetSize(); ++i) {
                CBorderLine* line = lines.GetAt(i);
                if (!isOutput(line)) continue;
                int k = 0;
                for (const TCRefPtr<CMyPoint>& p : line->Points()) {
                    v[vertexBase + k] = CMaskVertex{p->x, p->y};
                    if (k > 0) e[edgeBase + k - 1] = CMaskEdge{vertexBase + k - 1, vertexBase + k, 0};
                    ++k;
                }
                vertexBase += line->GetCount();
                edgeBase += line->GetCount() - 1;
            }
            *vertices = v;
            *edges = e;
        }
        *vertexCount = static_cast<int>(vertexTotal);
        *edgeCount = static_cast<int>(edgeTotal);
        DeleteLines();
        return true;
    } catch (const CTraceError& error) {
        platform::DebugOutput(error.what());
    } catch (const std::bad_alloc&) {
        platform::DebugOutput("Error! CMeshBuilder::LoadMask: Out of memory.");
    }
    return false;
}

void CMeshBuilder::FindBorderLines(const TCRaster<unsigned char>& maskRaster, CBorderLineArray& lineArray) {
    int rows = 0, columns = 0;
    maskRaster.GetSize(&rows, &columns);
    if (rows < 1 || columns < 1 || rows == INT_MAX || columns == INT_MAX)
        throw CTraceError("Error! CMeshBuilder::FindBorderLines: Cannot create raster of borders.");
    CBorderedGrid mask(rows, columns, kOutsideLabel);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) mask.Set(maskRaster.Get(r, c), r, c);
    FindGridBorderLines(mask, lineArray);
}

void CMeshBuilder::FindGridBorderLines(const CBorderedGrid& maskRaster, CBorderLineArray& lineArray) {
    // The grid's size is the one it was made with; the tracer reads it at nodes 0 to rows.
    int rows = 0, columns = 0;
    maskRaster.GetSize(&rows, &columns);
    CBorderedGrid nodes(rows + 1, columns + 1, 0);

    for (int i = 0; i <= rows; ++i) {
        AskHostWhileTracing(columns);
        // The pixels left of a node are the right ones of the node before it.
        unsigned char ul = kOutsideLabel, ll = kOutsideLabel;
        for (int j = 0; j <= columns; ++j) {
            const unsigned char ur = maskRaster.Get(i - 1, j);
            const unsigned char lr = maskRaster.Get(i, j);
            unsigned char code = 0;
            if (ur != lr) code |= 1;
            if (ll != lr) code |= 2;
            if (ul != ll) code |= 4;
            if (ul != ur) code |= 8;
            if (CountBits(code) == 3 || (code == 15 && ll != ur && ul != lr)) code |= kJunction;
            nodes.Set(code, i, j);
            ul = ur;
            ll = lr;
        }
    }

    if (points.GetSize() == 0) points.ExpectArea(static_cast<size_t>(columns) + 1, static_cast<size_t>(rows) + 1);
    TraceAllLines(maskRaster, nodes, lineArray);
}

void CMeshBuilder::TraceAllLines(const CBorderedGrid& maskRaster, CBorderedGrid& nodes, CBorderLineArray& lineArray) {
    int rows = 0, columns = 0;
    maskRaster.GetSize(&rows, &columns);
    for (int i = 0; i <= rows; ++i) {
        AskHostWhileTracing(columns);
        for (int j = 0; j <= columns; ++j) {
            const unsigned char code = nodes.Get(i, j);
            if (code == 0 || code == kJunction) continue;
            auto line = std::make_unique<CBorderLine>(arena_.Blocks());
            bool ok = TraceDirection(true, kOutsideLabel, i, j, maskRaster, nodes, line.get());
            if (!(code & kJunction) && !line->IsClosed())
                ok = ok && TraceDirection(false, line->GetLeftLabel(), i, j, maskRaster, nodes, line.get());
            if (!ok) throw CTraceError("Error! CMeshBuilder::FindBorderLines: Cannot trace line.");
            if (!line->IsClosed()) {
                line->First()->SetFlags(kPointKept);
                line->Last()->SetFlags(kPointKept);
            }
            AskHostWhileTracing(line->GetCount());
            lineArray.Add(line.get());
            line.release();
        }
    }
}

bool CMeshBuilder::TraceDirection(bool forward, unsigned char label, int i, int j, const CBorderedGrid& maskRaster,
                                  CBorderedGrid& nodes, CBorderLine* line) {
    unsigned char code = nodes.Get(i, j);
    unsigned char d = 0;
    for (unsigned char candidate : kDirections) {
        if ((code & candidate) && (label == kOutsideLabel || RightPixel(maskRaster, candidate, i, j) == label)) {
            d = candidate;
            break;
        }
    }
    if (d == 0) return false;
    if (label == kOutsideLabel && forward) {
        label = RightPixel(maskRaster, d, i, j);
        line->SetSideLabels(LeftPixel(maskRaster, d, i, j), label);
    }
    auto add = [&](int row, int column) {
        if (forward) {
            line->AddTail(NodePoint(row, column));
        } else {
            line->AddHead(NodePoint(row, column));
        }
    };

    int r = i, c = j;
    unsigned char previous = 15;
    CTraceSteps steps;  // a line may run over most of the mask's edges
    for (;;) {
        steps.Step();
        if (d != previous) add(r, c);
        const unsigned char before = previous;
        previous = d;
        ClearNodeBit(nodes, d, r, c);
        StepNode(d, &r, &c);
        ClearNodeBit(nodes, Opposite(d), r, c);
        code = nodes.Get(r, c);
        if ((code & kJunction) || (r == i && c == j)) break;
        if (code == 0) return false;
        if (IsSingleDirection(code)) {
            d = code;
            continue;
        }
        // Several exits (a checkerboard corner): the turn whose next two steps best repeat the
        // last two.
        const unsigned char turn = previous | before;
        int best = 1000;
        d = 0;
        const unsigned char exits = code & RightPixelsOf(maskRaster, label, r, c);
        for (unsigned char c1 : kDirections) {
            if (!(exits & c1)) continue;
            int r1 = r, col1 = c;
            StepNode(c1, &r1, &col1);
            const unsigned char exits1 = nodes.Get(r1, col1) & RightPixelsOf(maskRaster, label, r1, col1);
            for (unsigned char c2 : kDirections) {
                if (!(exits1 & c2)) continue;
                const int score = kBitCount[turn ^ (c1 | c2)];
                if (score < best) {
                    best = score;
                    d = c1;
                }
            }
        }
        if (d == 0) throw CTraceError("Error! CMeshBuilder::TraceDirection: Cannot trace line.");
    }
    add(r, c);
    return true;
}
