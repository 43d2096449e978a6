// Masks of any size and content through the border tracer, the simplification and the contour
// sampler. Input: rows, columns, tolerance, step, a mode byte, then the pixels (repeated when
// short). Mode bit 0 maps pixels to 0/255 as the emitters do; otherwise raw bytes are used.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "geometry/contour_emitter.h"
#include "geometry/emitter_path.h"
#include "geometry/mesh_builder.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const int rows = data[0] % 64 + 1;
    const int columns = data[1] % 64 + 1;
    const float tolerance = static_cast<float>(data[2]) / 16.0f - 2.0f;
    const int step = static_cast<int>(data[3]) - 8;
    const bool binary = (data[4] & 1) != 0;
    const uint8_t* pixels = data + 5;
    const size_t count = size - 5;

    std::vector<unsigned char> mask(static_cast<size_t>(rows) * columns);
    for (size_t i = 0; i < mask.size(); ++i) {
        const uint8_t v = pixels[i % count];
        mask[i] = binary ? ((v & 1) ? 255 : 0) : v;
    }

    const long livePoints = CMyPoint::LiveCount();
    {
        CMeshBuilder builder;
        int vertexCount = 0, edgeCount = 0;
        CMaskVertex* vertices = nullptr;
        CMaskEdge* edges = nullptr;
        if (builder.LoadMask(columns, rows, columns, mask.data(), tolerance, step, &vertexCount, &edgeCount, &vertices,
                             &edges)) {
            if ((vertexCount > 0) != (vertices != nullptr) || edgeCount < 0 || edgeCount >= vertexCount + 1) std::abort();
            for (int i = 0; i < edgeCount; ++i) {
                if (edges[i].first < 0 || edges[i].second >= vertexCount) std::abort();
            }
            for (int i = 0; i < vertexCount; ++i) {
                if (!(vertices[i].x >= 0 && vertices[i].x <= columns && vertices[i].y >= 0 && vertices[i].y <= rows))
                    std::abort();
            }
            platform::PageFree(vertices);
            platform::PageFree(edges);
        }
    }
    if (CMyPoint::LiveCount() != livePoints) std::abort();

    // The same mask as the contour emitter sees it, sampled at both ends and inside.
    CEmitterPath path;
    SetupContourEmitter(path, columns, rows, mask.data(), static_cast<float>(data[3]) / 32.0f);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        float x, y, dx, dy, angle;
        SampleContourEmitter(path, t, &x, &y, &dx, &dy, &angle);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle)) std::abort();
    }
    FreeContourEmitter(path);
    return 0;
}
