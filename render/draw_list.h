// A frame's drawing as a list: the primitives in the order they were drawn, each with its paint
// and the rows it can reach, every random draw and every piece of carried state already resolved.
// Rasterising the list in row bands gives every pixel the same operations in the same order as
// drawing the primitives one after the other would. The final mix with the layer runs by row bands
// beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "framework/thread_pool.h"
#include "render/kernels/paint.h"
#include "render/kernels/render_target.h"
#include "render/kernels/shapes.h"

struct CLaneKernels;

using CDrawShape = std::variant<CPixelShape, CGlowDiskShape, CStarShape, CRingShape, CSpriteShape, CPolygonShape>;

class CDrawList {
public:
    struct CRecord {
        CDrawShape shape;
        uint32_t paint;           // index into the paint table
        int32_t rowBegin, rowEnd;  // the frame rows the primitive can touch
    };

    // Appends a primitive; the paint table grows only when the paint differs from the last one.
    // A primitive that reaches no row is left out.
    void Add(const CPaint& paint, const CDrawShape& shape, int32_t rowBegin, int32_t rowEnd);
    void Clear();

    const std::vector<CRecord>& Records() const { return records_; }
    const CPaint& Paint(uint32_t index) const { return paints_[index]; }
    // The rows the primitives reach, added up.
    int64_t RowsReached() const { return rowsReached_; }

private:
    std::vector<CRecord> records_;
    std::vector<CPaint> paints_;
    int64_t rowsReached_ = 0;
};

// Replays the whole list into the target's rows; under a watched render it stops between
// primitives once the host has asked to stop (ModuleInterrupt).
void RasterizeBand(const CDrawList& list, const CRenderTarget& band);
// Replays the list into the whole frame, row band by row band on the module's worker pool; every
// band has been drawn, or cut short by the host, when it returns.
void RasterizeDrawList(const CDrawList& list, const CRenderTarget& frame);
// The bands of the frame's rows (counted from its first) that RasterizeDrawList draws, in the
// order the threads take them: where several threads draw, the band that reaches the most rows of
// primitives first, so that the last bands handed out are light and no thread is left with a crowd
// of primitives while the others wait.
std::vector<CRowBand> DrawListBands(const CDrawList& list, const CRenderTarget& frame);

// Combines the drawn light with the input layer, row band by row band, as "Mix with original"
// says ("Normal", "Add"; a pixel left transparent takes the layer's under every mode), with the
// active path's kernels or a given row of the kernel table.
void MixWithOriginal(const CRenderTarget& frame, EMixMode mode);
void MixWithOriginal(const CRenderTarget& frame, EMixMode mode, const CLaneKernels& kernels);
