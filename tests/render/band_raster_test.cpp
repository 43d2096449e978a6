// The draw list rasterised in row bands: every split of the frame into bands, in either order,
// gives the pixels of one band over the whole frame, with primitives that straddle the splits.
#include "render/draw_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "framework/texture.h"
#include "framework/thread_pool.h"
#include "platform/platform.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "tests/render/test_frame.h"

namespace {

constexpr int32_t kWidth = 40, kHeight = 32;

// A sprite texture of a ramp, so the stamp varies across its texels.
class CRampSprite {
public:
    CRampSprite() {
        Swap();
        auto* texels = static_cast<float*>(platform::PageAlloc(100 * 100 * sizeof(float)));
        for (int k = 0; k < 100 * 100; ++k) texels[k] = static_cast<float>((k * 7) % 256);
        g_smallSprite.pixels = texels;
        g_smallSprite.width = g_smallSprite.height = 100;
    }
    ~CRampSprite() {
        g_smallSprite.Release();
        Swap();
    }

private:
    // The module's texture is set aside while the test uses its own.
    void Swap() {
        std::swap(saved_.pixels, g_smallSprite.pixels);
        std::swap(saved_.width, g_smallSprite.width);
        std::swap(saved_.height, g_smallSprite.height);
    }
    CGlintTexture saved_;
};

// Every kind of primitive, each crossing many rows, under additive and order-dependent blend
// codes and with the hue shift on, so a pixel drawn twice or in another order shows.
void DrawScene(CGlintRenderer& r) {
    CGlintRenderState& s = r.state;
    s.paint.SetAntiAlias(true);
    s.paint.SetHueShift(40.0f);
    s.paint.SetHueShiftOn(true);
    s.paint.SetModType(EModulation::kRays);
    s.paint.SetModParam(0.3f);
    s.paint.SetModMix(0.5f);
    s.paint.SetBlend(EBlend::kAdd);
    DrawGlowDisk(r, 17.5f, 15.25f, 26, 200, 100, 50, 0.8f, EModulation::kTwistedRays, EGlowProfile::kSpectral);
    s.paint.SetBlend(EBlend::kCover);
    DrawFourPointStar(r, 12, 21.75f, 14.5f, 0.4f, 50, 200, 100, 0.9f);
    s.paint.SetBlend(EBlend::kLightenRaise);
    DrawHaloRing(r, 20.5f, 16.5f, 30, 100, 50, 200, 0.7f, ERingType::kBandRainbow, 0.1f);
    s.paint.SetBlend(EBlend::kAdd);
    DrawRayGlint(r, EGlintType::kRays5, 19.0f, 15.0f, 16, 4, 25, 5, 250, 200, 60, 0.9f);
    s.paint.SetBlend(EBlend::kAddFull);
    DrawSpriteElement(r, ESpriteVariant::kSmall, 20.0f, 16.0f, 9, 90, 180, 30, 0.6f);
    s.paint.SetBlend(EBlend::kCover);
    PlotGlintPixel(r, 20, 16, 200.0f);
}

TEST(BandRaster, EverySplitGivesThePixelsOfOneBand) {
    const CRampSprite sprite;
    for (bool deep : {false, true}) {
        CTestFrame frame(kWidth, kHeight, deep);
        DrawScene(frame.Renderer());
        const CDrawList list = frame.Renderer().list;
        frame.Renderer().list.Clear();
        ASSERT_EQ(list.Records().size(), 10u);  // disk, star, ring, five rays, sprite, pixel
        const CRenderTarget whole = FrameTarget(frame.Frame());
        RasterizeBand(list, whole);
        const std::vector<int32_t> expected = frame.Pixels();
        EXPECT_GT(frame.LitCount(), 200);
        for (int32_t split = 1; split < kHeight; ++split)
            for (bool lowerFirst : {true, false}) {
                frame.ClearOut();
                const CRenderTarget upper = whole.Rows(0, split), lower = whole.Rows(split, kHeight);
                RasterizeBand(list, lowerFirst ? lower : upper);
                RasterizeBand(list, lowerFirst ? upper : lower);
                ASSERT_EQ(frame.Pixels(), expected) << deep << " split at row " << split << " " << lowerFirst;
            }
        // One-row bands, bottom up.
        frame.ClearOut();
        for (int32_t y = kHeight - 1; y >= 0; --y) RasterizeBand(list, whole.Rows(y, y + 1));
        EXPECT_EQ(frame.Pixels(), expected) << deep;
        EXPECT_TRUE(frame.PaddingUntouched());
    }
}

// A band draws only its own rows: nothing outside them changes, whatever crosses them.
TEST(BandRaster, ABandTouchesOnlyItsRows) {
    const CRampSprite sprite;
    CTestFrame frame(kWidth, kHeight, false);
    DrawScene(frame.Renderer());
    const CDrawList list = frame.Renderer().list;
    frame.Renderer().list.Clear();
    RasterizeBand(list, FrameTarget(frame.Frame()).Rows(10, 13));
    int32_t inside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            if (y >= 10 && y < 13)
                inside += frame.Out(x, y, 0) != 0 ? 1 : 0;
            else
                ASSERT_EQ(frame.Out(x, y, 0), 0) << x << "," << y;
        }
    EXPECT_GT(inside, 30);
}

// Thirty thousand particles of one paint keep one paint in the table: every record points at the
// first, and each later change of the paint adds the next.
TEST(DrawList, RecordsAPaintOnlyWhenItChanges) {
    CTestFrame frame(8, 8, false);
    CGlintRenderer& r = frame.Renderer();
    for (int k = 0; k < 30000; ++k) PlotGlintPixel(r, k % 8, (k / 8) % 8, 100.0f);
    ASSERT_EQ(r.list.Records().size(), 30000u);
    for (const CDrawList::CRecord& record : r.list.Records()) ASSERT_EQ(record.paint, 0u);
    r.state.paint.SetColor(7, 0, 0);
    PlotGlintPixel(r, 1, 1, 100.0f);
    EXPECT_EQ(r.list.Records().back().paint, 1u);
    EXPECT_EQ(r.list.Paint(1).colorR, 7);
    r.state.paint.SetColor(0, 0, 0);
    PlotGlintPixel(r, 1, 1, 100.0f);
    EXPECT_EQ(r.list.Records().back().paint, 2u);
    // -0 and 0 are different paints: a hue shift of either may round differently.
    r.state.paint.SetHueShift(-0.0f);
    PlotGlintPixel(r, 1, 1, 100.0f);
    EXPECT_EQ(r.list.Records().back().paint, 3u);
    // Primitives that reach no row of the frame are left out.
    PlotGlintPixel(r, 1, 8, 100.0f);
    DrawGlowDisk(r, 4.0f, -50.0f, 10, 255, 255, 255, 1.0f, EModulation::kNone, EGlowProfile::kSoft);
    EXPECT_EQ(r.list.Records().size(), 30003u);
}

// A frame of more primitives than a list holds is drawn in pieces on the way, none lost.
TEST(DrawList, ALongListIsRasterisedInPieces) {
    constexpr int32_t width = 500, height = 300;
    CTestFrame frame(width, height, false);
    CGlintRenderer& r = frame.Renderer();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            PlotGlintPixel(r, x, y, 255.0f);
            ASSERT_LT(r.list.Records().size(), kDrawListPiece);
        }
    EXPECT_EQ(r.list.Records().size(), static_cast<size_t>(width * height) % kDrawListPiece);
    EXPECT_EQ(frame.LitCount(), width * height);
}

// The bands of a list cover every row once: in row order on one thread, and where several threads
// draw, the band through a crowd of primitives first and the emptier ones last.
TEST(DrawList, BandsThroughTheMostPrimitivesGoFirst) {
    constexpr int32_t width = 64, height = 1000;
    CTestFrame frame(width, height, false);
    CGlintRenderer& r = frame.Renderer();
    // Disks over the whole frame, and a crowd of them in rows 880 to 960.
    auto disk = [&](float y, int32_t radius) {
        DrawGlowDisk(r, 32.0f, y, radius, 255, 255, 255, 1.0f, EModulation::kNone, EGlowProfile::kSoft);
    };
    for (int32_t y = 0; y < height; y += 100) disk(static_cast<float>(y) + 50.0f, 60);
    for (int k = 0; k < 40; ++k) disk(920.0f, 40);
    const CDrawList list = r.list;
    r.list.Clear();
    const CRenderTarget whole = FrameTarget(frame.Frame());
    for (const char* threads : {"1", "4"}) {
        setenv("FX_THREADS", threads, 1);
        ShutdownModuleThreadPool();
        const std::vector<CRowBand> bands = DrawListBands(list, whole);
        ASSERT_FALSE(bands.empty());
        std::vector<int> seen(height);
        for (const CRowBand& b : bands)
            for (int32_t y = b.first; y < b.end; ++y) seen[static_cast<size_t>(y)]++;
        EXPECT_EQ(seen, std::vector<int>(height, 1)) << threads;
        if (threads[0] == '1') {
            for (size_t k = 1; k < bands.size(); ++k) EXPECT_EQ(bands[k].first, bands[k - 1].end);
        } else {
            ASSERT_GT(bands.size(), 4u);
            EXPECT_LT(bands.front().first, 960);
            EXPECT_GT(bands.front().end, 880);
            // The crowd's rows lie in the first bands handed out, none in the last.
            EXPECT_TRUE(bands.back().end <= 880 || bands.back().first >= 960);
        }
    }
    ShutdownModuleThreadPool();
    unsetenv("FX_THREADS");
}

}  // namespace
