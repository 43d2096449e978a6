#include "render/ray_polygon.h"

#include <gtest/gtest.h>

#include "framework/random.h"
#include "tests/render/test_frame.h"

namespace {

// Code 0 on a transparent frame stores the intensity as the alpha: alpha = 255 x g.
void PaintSetUp(CGlintRenderState& s, uint8_t rule) {
    s.paint.SetShadeRule(static_cast<EShadeRule>(rule));
    s.paint.SetOpacity(1.0f);
    s.paint.SetShadeFading(0.8f);
    s.paint.SetColor(200, s.paint.colorG, s.paint.colorB);
}

struct CAlphaCase {
    int32_t x, y, alpha;
};

TEST(RayPolygon, QuadAtAngleZeroCoversElevenRowsOfFivePixels) {
    for (uint8_t code : {0, 1}) {  // an additive code shows any pixel visited twice
        CTestFrame frame(40, 40, false);
        PaintSetUp(frame.State(), 2);
        frame.State().paint.SetBlend(static_cast<EBlend>(code));
        CRayPolygon quad;
        quad.SetQuad(frame.Renderer(), 10, 2, 2, 0, 10, 10);
        EXPECT_EQ(quad.vertices[1].y, 20.0f);  // the tip lies at centre + length
        quad.Fill(frame.Renderer(), 200, 100, 50);
        EXPECT_EQ(frame.LitCount(), 55);
        for (int32_t y = 10; y <= 20; ++y)
            for (int32_t x = 8; x <= 12; ++x) EXPECT_NE(frame.Out(x, y, 0), 0) << x << "," << y;
        // g = m sqrt(v / 2 + 1.25 m) with m = (1 - 0.8 l)^2, l = |y - 10| / 10, v = |x - 10| / 2.
        const CAlphaCase cases[] = {{10, 10, 255}, {12, 15, 89}, {10, 20, 2}};
        for (const CAlphaCase& c : cases) EXPECT_EQ(frame.Out(c.x, c.y, 0), c.alpha) << c.x << "," << c.y;
    }
}

TEST(RayPolygon, TriangleAtAngleZeroNarrowsTowardsTheTip) {
    // Coverage under rule 2, which is positive over the whole triangle: row y covers
    // (int)(10 - (20 - y) / 2) .. 10 + (20 - y) / 2, 21 - y pixels, 66 in all.
    for (uint8_t rule : {2, 0}) {
        CTestFrame frame(40, 40, false);
        PaintSetUp(frame.State(), rule);
        CRayPolygon triangle;
        triangle.SetTriangle(frame.Renderer(), 10, 5, 0, 10, 10);
        triangle.Fill(frame.Renderer(), 200, 100, 50);
        EXPECT_NE(frame.Out(9, 19, 0), 0);
        EXPECT_NE(frame.Out(10, 19, 0), 0);
        EXPECT_EQ(frame.Out(11, 19, 0), 0);
        if (rule == 2) {
            EXPECT_EQ(frame.LitCount(), 66);
            continue;
        }
        // Rule 0: g = (1 - min(1, v^2))^2 (1 - 0.8 l)^2 with v = |x - 10| / 5 (1 + 0.9 l); v >= 1
        // darkens (5, 10), (15, 10), (5, 11) and (6, 13); at (7, 14) v = 0.816, g = 0.3341^2 x 0.4624.
        EXPECT_EQ(frame.LitCount(), 62);
        const CAlphaCase cases[] = {{10, 15, 91}, {12, 15, 40}, {5, 10, 0}, {6, 13, 0}, {7, 14, 13}};
        for (const CAlphaCase& c : cases) EXPECT_EQ(frame.Out(c.x, c.y, 0), c.alpha) << c.x << "," << c.y;
    }
}

TEST(RayPolygon, SoftEdgesFadeOverTwoPixels) {
    CTestFrame frame(40, 40, false);
    PaintSetUp(frame.State(), 2);
    frame.State().paint.SetAntiAlias(true);
    CRayPolygon quad;
    quad.SetQuad(frame.Renderer(), 10, 2, 2, 0, 10, 10);
    quad.Fill(frame.Renderer(), 200, 100, 50);
    // Coverage 1 on the side line, 0.5 one pixel out, 0 two pixels out; inside, g at v = 0 is
    // 0.36 sqrt(0.45).
    const CAlphaCase cases[] = {{6, 15, 0}, {7, 15, 50}, {8, 15, 89}, {10, 15, 61}, {12, 15, 89}, {13, 15, 50}, {14, 15, 0}};
    for (const CAlphaCase& c : cases) EXPECT_EQ(frame.Out(c.x, c.y, 0), c.alpha) << c.x << "," << c.y;
}

struct CRuleCase {
    const char* name;
    uint8_t rule;
    bool triangle;
    bool sliderFading;
    float fading;
    int32_t x, y, alpha;
};

TEST(RayPolygon, ShadingRulesAtChosenPixels) {
    // Quads SetQuad(10, 2, 2, 0, 10, 10) and triangles SetTriangle(10, 5, 0, 10, 10); l = |y - 10| / 10.
    const CRuleCase cases[] = {
        // Rule 3 shades from the edge x = 8 (corners 2 and 3): v = 1, m = (1 - l)^2 = 0.25.
        {"rule 3", 3, false, false, 0.8f, 10, 15, 63},
        {"rule 3, fading 50", 3, false, true, 0.5f, 10, 15, 174},  // m = (1 - 0.25)^2
        {"rule 3, fading 100", 3, false, true, 1.0f, 10, 15, 63},
        {"rule 1 near the base", 1, true, false, 0.8f, 10, 12, 234},  // 1 - 2 (0 + 0.04)
        {"rule 1 off the axis", 1, true, false, 0.8f, 12, 15, 45},    // 1 - 2 (0.16 + 0.25)
        {"rule 1 clamps to 0", 1, true, false, 0.8f, 10, 19, 0},
        {"rule 1, fading 50", 1, true, true, 0.5f, 10, 19, 151},      // 1 - 2 (0.45^2)
        {"rule 20 at the centre", 20, false, false, 0.8f, 10, 10, 255},
        {"rule 20", 20, false, false, 0.8f, 11, 15, 200},             // sqrt(0.5) (0.75 + 0.36)
    };
    for (const CRuleCase& c : cases) {
        CTestFrame frame(40, 40, false, {c.sliderFading, ShadeEdge::kFixed});
        PaintSetUp(frame.State(), c.rule);
        frame.State().paint.SetShadeFading(c.fading);
        CRayPolygon polygon;
        if (c.triangle)
            polygon.SetTriangle(frame.Renderer(), 10, 5, 0, 10, 10);
        else
            polygon.SetQuad(frame.Renderer(), 10, 2, 2, 0, 10, 10);
        polygon.Fill(frame.Renderer(), 200, 100, 50);
        EXPECT_EQ(frame.Out(c.x, c.y, 0), c.alpha) << c.name;
    }
}

TEST(RayPolygon, RuleThreeEdgeAndRandomDrawsPerModuleKind) {
    const struct {
        const char* name;
        ShadeEdge edge;
        float phase;
        int draws;
        bool firstSide;  // the edge through corners 0 and 1
    } cases[] = {
        {"particle, high phase", ShadeEdge::kByPhase, 0.7f, 0, true},
        {"particle, low phase", ShadeEdge::kByPhase, 0.3f, 0, false},
        {"rays, any phase", ShadeEdge::kFixed, 0.7f, 0, false},
        {"flare, highlights, blink", ShadeEdge::kRandom, 0.0f, 1, true},  // first draw after seed 1: 41, odd
    };
    for (const auto& c : cases) {
        CTestFrame frame(40, 40, false, {false, c.edge});
        PaintSetUp(frame.State(), 3);
        frame.State().shape.shadePhase = c.phase;
        SeedRandom(1);
        CRayPolygon quad;
        quad.SetQuad(frame.Renderer(), 10, 2, 2, 0, 10, 10);
        const int next = Random();
        SeedRandom(1);
        int expected = 0;
        for (int k = 0; k <= c.draws; ++k) expected = Random();
        EXPECT_EQ(next, expected) << c.name;
        // At angle 0 corners 0 and 1 lie on x = 12, corners 2 and 3 on x = 8.
        const CEdgeLine& line = quad.edgeLines[1];
        const float x = -line.c / line.a;
        EXPECT_EQ(x, c.firstSide ? 12.0f : 8.0f) << c.name;
    }
    SeedRandom(1);
}

TEST(RayPolygon, HueShiftRaisesDarkColoursToHalfLightness) {
    const struct {
        int32_t r, g, b, outR, outG, outB;
    } cases[] = {{100, 0, 0, 255, 0, 0}, {0, 0, 0, 127, 127, 127}};
    for (const auto& c : cases) {
        CTestFrame frame(40, 40, false);
        PaintSetUp(frame.State(), 0);
        frame.State().paint.SetHueShiftOn(true);
        frame.State().paint.SetHueShift(0.0f);
        CRayPolygon triangle;
        triangle.SetTriangle(frame.Renderer(), 10, 5, 0, 10, 10);
        triangle.Fill(frame.Renderer(), c.r, c.g, c.b);
        int lit = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                if (frame.Out(x, y, 0) == 0) continue;
                ++lit;
                EXPECT_EQ(frame.Out(x, y, 1), c.outR);
                EXPECT_EQ(frame.Out(x, y, 2), c.outG);
                EXPECT_EQ(frame.Out(x, y, 3), c.outB);
            }
        EXPECT_GT(lit, 0);
    }
}

TEST(RayPolygon, DegenerateHalfWidthsBecomeASliver) {
    CTestFrame frame(1, 1, false);
    CRayPolygon quad;
    frame.State().paint.SetShadeRule(EShadeRule::kAxis);
    quad.SetQuad(frame.Renderer(), 10, 0, 0, 0, 10, 10);
    EXPECT_EQ(quad.halfWidthBase, 0.0001f);
    EXPECT_EQ(quad.halfWidthTip, 0.0001f);
    quad.SetQuad(frame.Renderer(), 10, 3, 7, 0, 10, 10);
    EXPECT_EQ(quad.halfWidthBase, 7.0f);
    EXPECT_EQ(quad.vertices[0].x, 13.0f);  // the corners keep the base half width
}

TEST(DrawRayGlint, CountsRaysAsFloats) {
    CTestFrame frame(100, 100, false);
    for (float rays : {0.0f, -1.0f})
        DrawRayGlint(frame.Renderer(), EGlintType::kRays2, 50, 50, 10, 4, 0, rays, 200, 100, 50, 1);
    DrawRayGlint(frame.Renderer(), EGlintType::kRays2, 50, 50, 0, 4, 0, 3, 200, 100, 50, 1);
    EXPECT_EQ(frame.LitCount(), 0);
    // 2.5 rays: arms at 0, 144 and 288 degrees; none at 120 or 180.
    DrawRayGlint(frame.Renderer(), EGlintType::kRays2, 50, 50, 10, 4, 0, 2.5f, 200, 100, 50, 1);
    EXPECT_NE(frame.Out(50, 58, 0), 0);
    EXPECT_NE(frame.Out(45, 43, 0), 0);
    EXPECT_EQ(frame.Out(50, 42, 0), 0);
    EXPECT_EQ(frame.Out(43, 46, 0), 0);
}

TEST(DrawRayGlint, UsesItsOwnPiForTheAngle) {
    CTestFrame frame(40, 40, false);
    // At 180 degrees with pi = 3.141592 the apex lies at x = 19.999994, so the tip row lights
    // column 19 (an exact pi would put it at 20).
    DrawRayGlint(frame.Renderer(), EGlintType::kRays1, 20, 20, 10, 3, 180, 1, 200, 100, 50, 1);
    EXPECT_NE(frame.Out(19, 10, 0), 0);
    EXPECT_EQ(frame.Out(20, 10, 0), 0);
}

TEST(DrawRayGlint, HugeOrBrokenValuesDrawNothingAndStayInTheFrame) {
    CTestFrame frame(20, 20, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    DrawRayGlint(frame.Renderer(), EGlintType::kRays2, nan, 10, 10, 4, 0, 1, 200, 0, 0, 1);
    DrawRayGlint(frame.Renderer(), EGlintType::kRays2, 10, 10, inf, 4, 0, 1, 200, 0, 0, 1);
    DrawRayGlint(frame.Renderer(), EGlintType::kRays2, 10, 10, 10, 4, 0, inf, 200, 0, 0, 1);
    DrawRayGlint(frame.Renderer(), EGlintType::kRays5, 10, 10, 1e30f, 1e30f, 0, 1, 200, 0, 0, 1);
    EXPECT_EQ(frame.LitCount(), 0);
    // A ray far larger than the frame still fills the pixels it covers, and only those.
    frame.State().paint.SetAntiAlias(true);
    DrawRayGlint(frame.Renderer(), EGlintType::kRays2, 10, -5000, 100000, 30, 0, 1, 200, 0, 0, 1);
    EXPECT_GT(frame.LitCount(), 0);
    EXPECT_TRUE(frame.PaddingUntouched());
}

}  // namespace
