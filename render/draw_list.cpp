#include "render/draw_list.h"

#include <algorithm>

#include "framework/host_interrupt.h"
#include "framework/thread_pool.h"
#include "render/raster_shape.h"
#include "render/vector_path.h"

void CDrawList::Add(const CPaint& paint, const CDrawShape& shape, int32_t rowBegin, int32_t rowEnd) {
    if (rowBegin >= rowEnd) return;
    if (paints_.empty() || !SamePaint(paints_.back(), paint)) paints_.push_back(paint);
    records_.push_back({shape, static_cast<uint32_t>(paints_.size() - 1), rowBegin, rowEnd});
    rowsReached_ += rowEnd - rowBegin;
}

void CDrawList::Clear() {
    records_.clear();
    paints_.clear();
    rowsReached_ = 0;
}

void RasterizeBand(const CDrawList& list, const CRenderTarget& band) {
    if (band.rowBegin >= band.rowEnd) return;
    CHostInterrupt& interrupt = ModuleInterrupt();
    const bool hostThread = interrupt.OnHostThread();
    const CLaneKernels& kernels = ActiveKernels();
    for (const CDrawList::CRecord& record : list.Records()) {
        if (record.rowEnd <= band.rowBegin || record.rowBegin >= band.rowEnd) continue;
        // Between primitives the host's thread asks the host now and then (a primitive weighs the
        // rows it covers here), and every thread stops once the host has said so.
        const int32_t rows = std::min(record.rowEnd, band.rowEnd) - std::max(record.rowBegin, band.rowBegin);
        if (hostThread ? interrupt.Poll(rows) : interrupt.Stopping()) return;
        RasterShape(band, list.Paint(record.paint), record.shape, kernels);
    }
}

void RasterizeDrawList(const CDrawList& list, const CRenderTarget& frame) {
    if (list.Records().empty()) return;
    // Primitives that reach over many rows on average are drawn in bands of about kAskRows rows
    // whatever the thread count, so that the host's thread asks the host between pieces of one
    // large primitive too; small ones are not worth a replay of the list per band.
    constexpr int32_t kAskRows = 64;
    const int32_t rows = frame.rowEnd - frame.rowBegin;
    const int64_t average = list.RowsReached() / static_cast<int64_t>(list.Records().size());
    const int32_t minBands = average > kAskRows ? (rows + kAskRows - 1) / kAskRows : 1;
    ForEachRowBand(
        rows,
        [&](int32_t first, int32_t end) {
            RasterizeBand(list, frame.Rows(frame.rowBegin + first, frame.rowBegin + end));
        },
        minBands);
}
