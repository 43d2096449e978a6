// The lane kernels' colour conversions of every path against the integer code, over every input
// they can see: every 8-bit triple into HLS, and every lightness and saturation (and the values
// beyond the scale, which limit to it) with hues of every residue, up to and past the range the
// lanes reduce exactly, back into colour.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "render/kernels/hls.h"
#include "render/kernels/raster_lanes.h"
#include "tests/render/kernels/kernel_paths.h"

namespace {

// The triples a test converts, a chunk at a time, by the lanes and by the integer code.
class CTriples {
public:
    void Add(int32_t a, int32_t b, int32_t c) {
        in_[0].push_back(a);
        in_[1].push_back(b);
        in_[2].push_back(c);
    }
    size_t Size() const { return in_[0].size(); }
    void Clear() {
        for (std::vector<int32_t>& v : in_) v.clear();
    }
    // The first triple whose conversion differs, as text; empty when none does.
    template <typename Lanes, typename Plain>
    std::string FirstDifference(Lanes lanes, Plain plain) {
        const size_t n = Size();
        for (std::vector<int32_t>& v : out_) v.assign(n, 0);
        lanes(in_[0].data(), in_[1].data(), in_[2].data(), out_[0].data(), out_[1].data(), out_[2].data(), n);
        for (size_t i = 0; i < n; ++i) {
            int32_t x = 0, y = 0, z = 0;
            plain(in_[0][i], in_[1][i], in_[2][i], x, y, z);
            if (out_[0][i] != x || out_[1][i] != y || out_[2][i] != z)
                return std::to_string(in_[0][i]) + " " + std::to_string(in_[1][i]) + " " + std::to_string(in_[2][i]) +
                       " gives " + std::to_string(out_[0][i]) + " " + std::to_string(out_[1][i]) + " " +
                       std::to_string(out_[2][i]) + ", not " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(z);
        }
        return "";
    }

private:
    std::vector<int32_t> in_[3], out_[3];
};

TEST(LaneColorConversion, EveryColorGivesTheIntegerHls) {
    for (const CKernelPath& path : PathsBesideTheReference()) {
        CTriples t;
        // Every 8-bit triple, a red at a time.
        for (int32_t r = 0; r < 256; ++r) {
            t.Clear();
            for (int32_t g = 0; g < 256; ++g)
                for (int32_t b = 0; b < 256; ++b) t.Add(r, g, b);
            ASSERT_EQ(t.FirstDifference(path.kernels->colorToHls, ColorToHls), "") << path.name;
        }
        // Components beyond 8 bits count by their low byte.
        t.Clear();
        for (int32_t odd : {-1, 256, 300, -255, INT_MIN, INT_MAX}) t.Add(odd, 17, odd);
        EXPECT_EQ(t.FirstDifference(path.kernels->colorToHls, ColorToHls), "") << path.name;
    }
}

TEST(LaneColorConversion, EveryHlsGivesTheIntegerColor) {
    for (const CKernelPath& path : PathsBesideTheReference()) {
        CTriples t;
        // Every lightness and saturation of the scale and a step past each end, at every hue of a
        // turn either way: all the integer code sees once it has limited and reduced them.
        for (int32_t hue = -240; hue <= 240; ++hue) {
            t.Clear();
            for (int32_t light = -1; light <= 241; ++light)
                for (int32_t sat = -1; sat <= 241; ++sat) t.Add(hue, light, sat);
            ASSERT_EQ(t.FirstDifference(path.kernels->hlsToColor, HlsToColor), "") << path.name;
        }
        // Hues across the whole range the lanes reduce on their own (below 2^24 either way), every
        // seventh so that each residue comes up in each stretch of the range, and some beyond,
        // where the reduction is the integer one; at lightnesses and a saturation that show every
        // step of the hue.
        for (int32_t light : {60, 180}) {
            for (int32_t from = -(1 << 24) - 512; from <= (1 << 24) + 512; from += 1 << 22) {
                t.Clear();
                for (int32_t hue = from; hue < from + (1 << 22); hue += 7) t.Add(hue, light, 240);
                ASSERT_EQ(t.FirstDifference(path.kernels->hlsToColor, HlsToColor), "") << path.name;
            }
            t.Clear();
            for (int32_t hue : {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 239, -(1 << 30), 1 << 30}) t.Add(hue, light, 240);
            EXPECT_EQ(t.FirstDifference(path.kernels->hlsToColor, HlsToColor), "") << path.name;
        }
        // Lightness and saturation far beyond the scale limit to it.
        t.Clear();
        for (int32_t a : {INT_MIN, -100000, 100000, INT_MAX})
            for (int32_t b : {INT_MIN, -100000, 100000, INT_MAX})
                for (int32_t hue : {0, 100, 200}) t.Add(hue, a, b);
        EXPECT_EQ(t.FirstDifference(path.kernels->hlsToColor, HlsToColor), "") << path.name;
    }
}

// The kernels keep the colours of triples they converted and take them again for the same triple:
// groups of triples drawn from a few hundred, some far outside the scale (which limits to it), so
// that most groups find every colour kept, some a few, and lanes of one group share a place in the
// table; every colour is the integer code's.
TEST(LaneColorConversion, KeptColoursAreTheIntegerOnes) {
    std::mt19937 g(11);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(g); };
    std::vector<int32_t> hues, lights, sats;
    for (int k = 0; k < 300; ++k) {
        hues.push_back(k % 10 == 0 ? pick(-(1 << 26), 1 << 26) : pick(-500, 500));
        lights.push_back(pick(-20, 260));
        sats.push_back(pick(-20, 260));
    }
    for (const CKernelPath& path : PathsBesideTheReference()) {
        CTriples t;
        for (int k = 0; k < 200000; ++k) {
            const size_t a = static_cast<size_t>(pick(0, 299)), b = static_cast<size_t>(pick(0, 299));
            // Now and then a lane with another's hue and lightness but its own saturation.
            t.Add(hues[a], lights[a], k % 13 == 0 ? sats[b] : sats[a]);
        }
        EXPECT_EQ(t.FirstDifference(path.kernels->hlsToColor, HlsToColor), "") << path.name;
    }
}

// Groups whose lanes all hold one triple, one after another and between mixed groups: hues 2^16
// apart (which the table must not take for one another), lightness and saturation past the scale
// (which must take the colour of the limited triple), in every order.
TEST(LaneColorConversion, GroupsOfOneTripleTakeTheIntegerColour) {
    const int32_t triples[][3] = {{5, 100, 100},     {5 + 65536, 100, 100}, {5 - 65536, 100, 100}, {5, 240, 100},
                                  {5, 300, 100},     {5, 100, -7},          {32767, 60, 240},      {-32768, 60, 240},
                                  {32768, 60, 240},  {-32769, 60, 240},     {1 << 25, 180, 240},   {0, 0, 0}};
    constexpr size_t kCount = std::size(triples);
    for (const CKernelPath& path : PathsBesideTheReference()) {
        CTriples t;
        // 16 copies fill at least one whole group at any width up to 8 lanes.
        for (size_t a = 0; a < kCount; ++a)
            for (size_t b = 0; b < kCount; ++b) {
                for (int k = 0; k < 16; ++k) t.Add(triples[a][0], triples[a][1], triples[a][2]);
                for (int k = 0; k < 16; ++k) t.Add(triples[b][0], triples[b][1], triples[b][2]);
                for (int k = 0; k < 8; ++k) {
                    const size_t c = k % 2 == 0 ? a : b;
                    t.Add(triples[c][0], triples[c][1], triples[c][2]);
                }
            }
        EXPECT_EQ(t.FirstDifference(path.kernels->hlsToColor, HlsToColor), "") << path.name;
    }
}

}  // namespace
