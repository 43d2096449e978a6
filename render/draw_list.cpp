#include "render/draw_list.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/host_interrupt.h"
#include "framework/thread_pool.h"
#include "render/kernels/pixel_plot.h"
#include "render/kernels/raster_lanes.h"
#include "render/kernels/vector_path.h"
#include "render/raster_shape.h"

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

std::vector<CRowBand> DrawListBands(const CDrawList& list, const CRenderTarget& frame) {
    // Primitives that reach over many rows on average are drawn in bands of about kAskRows rows
    // whatever the thread count, so that the host's thread asks the host between pieces of one
    // large primitive too; small ones are not worth a replay of the list per band.
    constexpr int32_t kAskRows = 64;
    const int32_t rows = frame.rowEnd - frame.rowBegin;
    if (list.Records().empty() || rows <= 0) return {};
    const int64_t average = list.RowsReached() / static_cast<int64_t>(list.Records().size());
    std::vector<CRowBand> bands = RowBands(rows, average > kAskRows ? (rows + kAskRows - 1) / kAskRows : 1);
    if (bands.size() < 2 || ModuleThreadPool().ThreadCount() == 1) return bands;
    // The primitives that begin at each row less those that end there, then the rows of primitives
    // before each row.
    std::vector<int64_t> before(static_cast<size_t>(rows) + 1, 0);
    for (const CDrawList::CRecord& record : list.Records()) {
        ++before[static_cast<size_t>(std::clamp(record.rowBegin - frame.rowBegin, 0, rows))];
        --before[static_cast<size_t>(std::clamp(record.rowEnd - frame.rowBegin, 0, rows))];
    }
    int64_t reaching = 0, sum = 0;
    for (int64_t& row : before) {
        const int64_t step = row;
        row = sum;
        sum += reaching += step;
    }
    auto weight = [&](const CRowBand& b) {
        return before[static_cast<size_t>(b.end)] - before[static_cast<size_t>(b.first)];
    };
    std::stable_sort(bands.begin(), bands.end(),
                     [&](const CRowBand& a, const CRowBand& b) { return weight(a) > weight(b); });
    return bands;
}

void RasterizeDrawList(const CDrawList& list, const CRenderTarget& frame) {
    ForEachRowBand(DrawListBands(list, frame), [&](int32_t first, int32_t end) {
        RasterizeBand(list, frame.Rows(frame.rowBegin + first, frame.rowBegin + end));
    });
}

namespace {

// The mix of the target's rows by the kernels' row mix.
template <typename T>
void MixRows(const CRenderTarget& t, EMixMode mode, const CLaneKernels& kernels) {
    T* out = t.Out<T>();
    const T* in = t.In<T>();
    if (out == nullptr) return;
    // Where the input does not reach, it counts as transparent black.
    static const T kNoInput[4] = {0, 0, 0, 0};
    for (int32_t y = t.rowBegin; y < t.rowEnd; ++y) {
        T* outRow = out + static_cast<size_t>(y) * static_cast<size_t>(t.outRowStride);
        int32_t x = 0;
        if (in != nullptr && y < t.inHeight) {
            x = std::min(t.width, t.inWidth);
            const T* inRow = in + static_cast<size_t>(y) * static_cast<size_t>(t.inRowStride);
            if constexpr (sizeof(T) == 1)
                kernels.mixRow8(outRow, inRow, x, mode);
            else
                kernels.mixRow16(outRow, inRow, x, mode);
        }
        for (; x < t.width; ++x) MixRowPlain<T>(outRow + 4 * static_cast<size_t>(x), kNoInput, 1, mode);
    }
}

}  // namespace

void MixWithOriginal(const CRenderTarget& frame, EMixMode mode) { MixWithOriginal(frame, mode, ActiveKernels()); }

void MixWithOriginal(const CRenderTarget& frame, EMixMode mode, const CLaneKernels& kernels) {
    ForEachRowBand(frame.rowEnd - frame.rowBegin, [&](int32_t first, int32_t end) {
        const CRenderTarget band = frame.Rows(frame.rowBegin + first, frame.rowBegin + end);
        AtTargetDepth(band, [&]<typename T>() { MixRows<T>(band, mode, kernels); });
    });
}
