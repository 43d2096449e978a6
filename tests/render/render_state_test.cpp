/*
 * Checks what SetupRenderFrame puts in a module's render state for a frame, and what the module
 * renderer keeps from it. The output layer is cleared in either depth, strides are counted in
 * channels of the frame's depth, and quality picks anti-aliasing. The resolution scale is the
 * layer width divided by the input width. Paint fields set per element survive a set-up. A world
 * whose rows are too short for its width, or a missing one, becomes a frame of no size.
 */
#include "render/render_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/preset_library.h"
#include "render/renderer.h"

namespace {

// Each test has a render state of its own, as a module has.
class RenderStateTest : public ::testing::Test {
protected:
    CGlintRenderState state_;
};

TEST_F(RenderStateTest, StartsWithTheLoadValues) {
    const CGlintRenderState& s = state_;
    EXPECT_EQ(s.paint.opacity, 1.0f);
    EXPECT_EQ(s.paint.antiAlias, 1);
    EXPECT_EQ(s.paint.hueShiftOn, 1);
    EXPECT_EQ(s.frame.pixelStride, 4);
    EXPECT_EQ(s.frame.resolutionScale, 1.0f);
    EXPECT_EQ(s.paint.shadeFading, 0.8f);
    EXPECT_EQ(s.frame.sourceMap, nullptr);
    EXPECT_EQ(static_cast<int>(s.paint.blend), 0);
}

// A layer over a byte buffer of height × rowBytes, every byte set to `fill`, so a test can see
// which bytes a set-up clears.
struct CWorld {
    std::vector<uint8_t> bytes;
    PF_LayerDef layer{};
    CWorld(int width, int height, int rowBytes, bool deep, uint8_t fill)
        : bytes(static_cast<size_t>(height) * rowBytes, fill) {
        layer.data = bytes.data();
        layer.width = width;
        layer.height = height;
        layer.rowbytes = rowBytes;
        layer.world_flags = deep ? PF_WorldFlag_DEEP : 0;
    }
};

// Row bytes 32 and 40 become strides of 16 and 20 sixteen-bit channels; low quality turns
// anti-aliasing off, and 3 / 6 gives a scale of 0.5.
TEST_F(RenderStateTest, SixteenBitFrameClearsEveryByteAndHalvesTheStrides) {
    CWorld out(3, 2, 32, true, 0xAB);
    CWorld in(3, 2, 40, true, 0x11);
    PF_InData inData{};
    inData.width = 6;
    inData.quality = PF_Quality_LO;
    SetupRenderFrame(state_, &inData, &in.layer, &out.layer);
    const CGlintRenderState& s = state_;
    for (uint8_t b : out.bytes) ASSERT_EQ(b, 0);
    EXPECT_EQ(s.frame.deep, 1);
    EXPECT_EQ(s.frame.outRowStride, 16);
    EXPECT_EQ(s.frame.inRowStride, 20);
    EXPECT_EQ(s.frame.width, 3);
    EXPECT_EQ(s.frame.height, 2);
    EXPECT_EQ(s.paint.antiAlias, 0);
    EXPECT_EQ(s.frame.resolutionScale, 0.5f);
    // Pixel (2, 1) starts at channel 2 x 4 + 1 x 16 = 24 of the 16-bit view.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(s.frame.outPixels16 + 24), out.bytes.data() + 48);
    EXPECT_EQ(s.frame.inPixels16, reinterpret_cast<uint16_t*>(in.bytes.data()));
}

// The module renderer's size is read back through ModuleLayerSize; ResetRenderState is called
// first and last so no other test's frame leaks in or out.
TEST(ModuleRenderer, TheFrameSetUpKeepsTheLayerSizeThatPresetPointsScaleBy) {
    ResetRenderState();
    CWorld out(3, 2, 12, false, 0);
    PF_InData inData{};
    inData.width = 6;
    ModuleRenderer().SetupFrame(&inData, &out.layer, &out.layer);
    EXPECT_EQ(ModuleLayerSize().width, 3);
    EXPECT_EQ(ModuleLayerSize().height, 2);
    // A world that cannot be drawn is a frame of no size.
    CWorld narrow(4, 2, 8, false, 0);
    ModuleRenderer().SetupFrame(&inData, &narrow.layer, &narrow.layer);
    EXPECT_EQ(ModuleLayerSize().width, 0);
    ResetRenderState();
    EXPECT_EQ(ModuleLayerSize().height, 0);
}

// The renderer's shading edge and fading source follow the module's configuration row, and the
// paint's fading flag matches it.
TEST(ModuleRenderer, TheModuleRowDecidesThePolygonSettings) {
    const CGlintRenderer& r = ModuleRenderer();
    EXPECT_EQ(r.options.shadeEdge, g_moduleConfig.renderer.shadeEdge);
    EXPECT_EQ(r.options.fadingFromSlider, g_moduleConfig.renderer.fadingFromSlider);
    EXPECT_EQ(r.state.paint.fadingFromSlider != 0, g_moduleConfig.renderer.fadingFromSlider);
}

// The 16-bit pointer is left at the deep buffer rather than reset, so only `deep` tells which view
// is live.
TEST_F(RenderStateTest, EightBitFrameAfterADeepOneKeepsTheOldSixteenBitView) {
    CWorld deepOut(2, 2, 16, true, 0);
    CWorld out(2, 2, 12, false, 7);
    PF_InData inData{};
    inData.width = 2;
    inData.quality = PF_Quality_HI;
    SetupRenderFrame(state_, &inData, &deepOut.layer, &deepOut.layer);
    SetupRenderFrame(state_, &inData, &out.layer, &out.layer);
    const CGlintRenderState& s = state_;
    EXPECT_EQ(s.frame.deep, 0);
    EXPECT_EQ(s.frame.outRowStride, 12);
    EXPECT_EQ(s.paint.antiAlias, 1);
    EXPECT_EQ(s.frame.outPixels16, reinterpret_cast<uint16_t*>(deepOut.bytes.data()));
    EXPECT_EQ(s.frame.outPixels8, out.bytes.data());
    for (uint8_t b : out.bytes) ASSERT_EQ(b, 0);
}

// Output width 4 against input widths 8, 4 and 2 gives 0.5, 1 and 2; an input width of 0 falls
// back to 1.
TEST_F(RenderStateTest, ResolutionScaleFallsBackToOne) {
    CWorld out(4, 1, 16, false, 0);
    struct {
        A_long layerWidth;
        float scale;
    } const cases[] = {{0, 1.0f}, {8, 0.5f}, {4, 1.0f}, {2, 2.0f}};
    for (const auto& c : cases) {
        PF_InData inData{};
        inData.width = c.layerWidth;
        SetupRenderFrame(state_, &inData, &out.layer, &out.layer);
        EXPECT_EQ(state_.frame.resolutionScale, c.scale) << c.layerWidth;
    }
}

TEST_F(RenderStateTest, PerElementFieldsCarryOverToTheNextFrame) {
    CWorld out(2, 2, 8, false, 0);
    PF_InData inData{};
    inData.width = 2;
    state_.paint.SetHueShift(12.5f);
    state_.paint.SetBlend(EBlend::kLightenRaise);
    SetupRenderFrame(state_, &inData, &out.layer, &out.layer);
    EXPECT_EQ(state_.paint.hueShift, 12.5f);
    // 21 is the code kLightenRaise stands for, as the blend table also uses.
    EXPECT_EQ(static_cast<int>(state_.paint.blend), 21);
}

TEST_F(RenderStateTest, AWorldWithTooShortRowsIsAnEmptyFrame) {
    CWorld out(4, 2, 8, false, 5);  // rows need 16 bytes
    PF_InData inData{};
    SetupRenderFrame(state_, &inData, &out.layer, &out.layer);
    EXPECT_EQ(state_.frame.width, 0);
    EXPECT_EQ(state_.frame.height, 0);
    // Null layers take the same path and also leave the input size at 0.
    SetupRenderFrame(state_, &inData, nullptr, nullptr);
    EXPECT_EQ(state_.frame.width, 0);
    EXPECT_EQ(state_.frame.inWidth, 0);
}

}  // namespace
