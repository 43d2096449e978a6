/*
 * Shrinks an RGBA picture by an integer factor: each output pixel is the rounded mean of the
 * source block it covers, and each side's size comes from DownsampledSize.
 */
#include "tools/fxhost/downsample.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

CPicture DownsamplePicture(const CPicture& picture, int factor) {
    CPicture small;
    small.bits = picture.bits;
    small.width = DownsampledSize(picture.width, factor);
    small.height = DownsampledSize(picture.height, factor);
    small.rgba.resize(static_cast<size_t>(small.width) * static_cast<size_t>(small.height) * 4);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            // The block's far edges are clipped to the picture. On a 10-wide picture at factor 4,
            // the last column of blocks spans source columns 8 and 9 only, and count holds just
            // those pixels.
            const int x1 = std::min(picture.width, (x + 1) * factor), y1 = std::min(picture.height, (y + 1) * factor);
            const uint64_t count = static_cast<uint64_t>(x1 - x * factor) * static_cast<uint64_t>(y1 - y * factor);
            for (size_t c = 0; c < 4; ++c) {
                uint64_t sum = 0;
                for (int sy = y * factor; sy < y1; ++sy)
                    for (int sx = x * factor; sx < x1; ++sx)
                        sum += picture.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(picture.width) +
                                             static_cast<size_t>(sx)) * 4 + c];
                // Adding count / 2 before the division rounds to nearest. Two pixels of 1 and 2
                // sum to 3, and (3 + 1) / 2 gives 2.
                small.rgba[(static_cast<size_t>(y) * static_cast<size_t>(small.width) + static_cast<size_t>(x)) * 4 + c] =
                    static_cast<uint16_t>((sum + count / 2) / count);
            }
        }
    return small;
}
