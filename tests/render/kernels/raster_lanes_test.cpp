// The raster kernels of every path the processor runs against the plain loops, the reference:
// random primitives of every kind, under every blend code, shading rule, modulation, profile and
// ring type, with the hue shift on and off, masked by the source or not, at both depths, crossing
// the frame's edges and cut into row bands, drawn over random pixels by every path; the frames
// must be equal bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "framework/texture.h"
#include "platform/platform.h"
#include "render/draw_list.h"
#include "render/radial.h"
#include "render/raster_shape.h"
#include "render/ray_polygon.h"
#include "tests/render/kernels/kernel_paths.h"
#include "tests/render/test_frame.h"

namespace {

constexpr int32_t kWidth = 57, kHeight = 41;

// Ramps in the modulation texture and the sprites, so every sample differs from its neighbours;
// the module's own textures are set aside meanwhile.
class CRampTextures {
public:
    CRampTextures() {
        for (int k = 0; k < 4; ++k) {
            CGlintTexture& t = *kTextures[k];
            std::swap(saved_[k].pixels, t.pixels);
            std::swap(saved_[k].width, t.width);
            std::swap(saved_[k].height, t.height);
            const int32_t side = 64 + 16 * k;
            auto* texels = static_cast<float*>(platform::PageAlloc(static_cast<size_t>(side) * side * sizeof(float)));
            for (int32_t i = 0; i < side * side; ++i) texels[i] = static_cast<float>((i * (7 + 2 * k)) % 256);
            t.pixels = texels;
            t.width = t.height = side;
        }
    }
    ~CRampTextures() {
        for (int k = 0; k < 4; ++k) {
            CGlintTexture& t = *kTextures[k];
            t.Release();
            std::swap(saved_[k].pixels, t.pixels);
            std::swap(saved_[k].width, t.width);
            std::swap(saved_[k].height, t.height);
        }
    }

private:
    static inline CGlintTexture* const kTextures[4] = {&g_modulationTexture, &g_largeSprite, &g_mediumSprite,
                                                       &g_smallSprite};
    CGlintTexture saved_[4];
};

class CRng {
public:
    explicit CRng(uint32_t seed) : g_(seed) {}
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(g_); }
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(g_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(g_); }
    template <typename V, size_t N>
    V Pick(const V (&values)[N]) {
        return values[static_cast<size_t>(Int(0, static_cast<int32_t>(N) - 1))];
    }

private:
    std::mt19937 g_;
};

// Every named code and one no code names.
constexpr EBlend kBlends[] = {EBlend::kCover,       EBlend::kAdd,           EBlend::kLighten,
                              EBlend::kAddFull,     EBlend::kAddFullClamped, EBlend::kAddFullGlow,
                              EBlend::kCoverMasked, EBlend::kLightenMasked, EBlend::kLightenRaise,
                              EBlend::kLightenRaiseMasked, static_cast<EBlend>(7)};
constexpr EShadeRule kRules[] = {EShadeRule::kSpike,    EShadeRule::kBar,      EShadeRule::kAxis,
                                 EShadeRule::kSideEdge, EShadeRule::kAxisFromCenter, EShadeRule::kAxisRoot,
                                 EShadeRule::kSideRoot, static_cast<EShadeRule>(9)};
constexpr EModulation kModulations[] = {static_cast<EModulation>(0), EModulation::kNone, EModulation::kRays,
                                        EModulation::kTwistedRays, EModulation::kTexture, EModulation::kRings};
constexpr EGlowProfile kProfiles[] = {EGlowProfile::kSoft, EGlowProfile::kSimple, EGlowProfile::kHalfRing,
                                      EGlowProfile::kSpectral, static_cast<EGlowProfile>(0)};
constexpr ERingType kRingTypes[] = {ERingType::kBlink,     ERingType::kLinear,      ERingType::kSoft,
                                    ERingType::kBand,      ERingType::kBandRainbow, ERingType::kShadeRim,
                                    ERingType::kShadeHalves, ERingType::kArcRim,    ERingType::kArcHalves,
                                    ERingType::kArc,       static_cast<ERingType>(12)};
constexpr ESpriteVariant kSprites[] = {ESpriteVariant::kLarge, ESpriteVariant::kMedium, ESpriteVariant::kSmall};
constexpr float kHueShifts[] = {0.0f, 3.0f, -40.0f, 250.0f, -1800.0f};

// The paint settings an element is drawn with, at random.
void RandomState(CRng& rng, CGlintRenderState& s) {
    s.paint.SetBlend(rng.Pick(kBlends));
    s.paint.SetMaskBySource(rng.Chance(0.5));
    s.paint.SetAntiAlias(rng.Chance(0.7));
    s.paint.SetHueShift(rng.Pick(kHueShifts));
    s.paint.SetHueShiftOn(rng.Chance(0.7));
    s.paint.SetModType(rng.Pick(kModulations));
    s.paint.SetModParam(rng.Chance(0.2) ? 0.0f : rng.Real(0.05f, 2.0f));
    s.paint.SetModMix(rng.Chance(0.3) ? 0.0f : rng.Real(-0.2f, 1.0f));
    s.paint.SetSpriteContrast(rng.Real(-1.0f, 1.0f));
    s.paint.SetSpectralScale(rng.Chance(0.3) ? 0.0f : rng.Real(0.5f, 1.6f));
    s.paint.SetShadeFading(rng.Real(0.0f, 1.2f));
    s.shape.shadeCenterX = rng.Real(-10.0f, kWidth + 10.0f);
    s.shape.shadeCenterY = rng.Real(-10.0f, kHeight + 10.0f);
    s.shape.shadePhase = rng.Real(0.0f, 1.0f);
    s.shape.arcCenter = rng.Real(0.0f, 360.0f);
    s.shape.arcHalfSpan = rng.Real(0.0f, 200.0f);
    s.shape.arcSolidHalfSpan = rng.Real(0.0f, s.shape.arcHalfSpan);
}

float CenterX(CRng& rng) { return rng.Real(-25.0f, kWidth + 25.0f); }
float CenterY(CRng& rng) { return rng.Real(-25.0f, kHeight + 25.0f); }
int32_t Channel(CRng& rng) { return rng.Chance(0.1) ? rng.Pick({0, 255}) : rng.Int(0, 255); }
float Opacity(CRng& rng) { return rng.Chance(0.1) ? rng.Pick({0.0f, 1.0f, 1.7f}) : rng.Real(-0.1f, 1.2f); }

// One element of a random kind, recorded in the renderer's list.
void DrawRandomElement(CRng& rng, CGlintRenderer& r) {
    RandomState(rng, r.state);
    const int32_t red = Channel(rng), green = Channel(rng), blue = Channel(rng);
    switch (rng.Int(0, 5)) {
        case 0:
            DrawGlowDisk(r, CenterX(rng), CenterY(rng), rng.Real(0.0f, 90.0f), red, green, blue, Opacity(rng),
                         rng.Pick(kModulations), rng.Pick(kProfiles));
            break;
        case 1:
            DrawFourPointStar(r, rng.Real(0.2f, 45.0f), CenterX(rng), CenterY(rng),
                              rng.Chance(0.2) ? 0.0f : rng.Real(-7.0f, 7.0f), red, green, blue, Opacity(rng));
            break;
        case 2:
            DrawHaloRing(r, CenterX(rng), CenterY(rng), rng.Real(0.0f, 90.0f), red, green, blue, Opacity(rng),
                         rng.Pick(kRingTypes), rng.Chance(0.2) ? rng.Real(0.0f, 0.03f) : rng.Real(0.0f, 0.6f));
            break;
        case 3:
            DrawSpriteElement(r, rng.Pick(kSprites), CenterX(rng), CenterY(rng), rng.Real(0.0f, 50.0f), red, green,
                              blue, Opacity(rng));
            break;
        case 4:
            DrawRayGlint(r, static_cast<EGlintType>(rng.Int(1, 5)), CenterX(rng), CenterY(rng), rng.Real(0.5f, 60.0f),
                         rng.Real(0.2f, 12.0f), rng.Real(0.0f, 360.0f), static_cast<float>(rng.Int(1, 9)), red, green,
                         blue, Opacity(rng));
            break;
        default: {
            // A quad of any rule, tip wider or narrower than the base.
            r.state.paint.SetShadeRule(rng.Pick(kRules));
            CRayPolygon polygon;
            polygon.alternateSide = rng.Chance(0.5) ? 1 : 0;
            polygon.SetQuad(r, rng.Real(0.5f, 60.0f), rng.Real(0.0f, 10.0f), rng.Real(0.0f, 10.0f),
                            rng.Real(0.0f, 360.0f), CenterX(rng), CenterY(rng));
            r.state.paint.SetOpacity(Opacity(rng));
            polygon.Fill(r, red, green, blue);
            break;
        }
    }
}

// A record's paint with the settings every kind reads in its pixel loop changed at random.
CPaint RandomizedPaint(CRng& rng, CPaint p) {
    if (rng.Chance(0.5)) p.SetBlend(rng.Pick(kBlends));
    if (rng.Chance(0.3)) p.SetHueShiftOn(!p.hueShiftOn);
    if (rng.Chance(0.3)) p.SetShadeRule(rng.Pick(kRules));
    if (rng.Chance(0.3)) p.SetModType(rng.Pick(kModulations));
    return p;
}

// Random pixels to draw over: a third of them empty, some opaque; the input's alpha as varied.
void FillRandom(CRng& rng, CTestFrame& frame, bool deep) {
    const int32_t full = deep ? 32768 : 255;
    auto value = [&] { return rng.Chance(0.1) ? full : rng.Int(0, full); };
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            if (rng.Chance(0.35))
                frame.SetOut(x, y, 0, 0, 0, 0);
            else
                frame.SetOut(x, y, value(), value(), value(), value());
            frame.SetIn(x, y, rng.Chance(0.2) ? 0 : value(), value(), value(), value());
        }
}

const char* KindName(const CDrawShape& shape) {
    static const char* const kNames[] = {"pixel", "glow disk", "star", "ring", "sprite", "polygon"};
    return kNames[shape.index()];
}

// What the renderer recorded, taken out of its list and drawn by the reference into `plain` and
// by every path into its frame of `fast`, each primitive over the whole frame or, now and then, a
// band of rows that may cut it.
void DrawRecordedOnEveryPath(CRng& rng, CGlintRenderer& r, CTestFrame& plain,
                             const std::vector<std::unique_ptr<CTestFrame>>& fast,
                             const std::vector<CKernelPath>& paths) {
    const CDrawList list = r.list;
    r.list.Clear();
    for (const CDrawList::CRecord& record : list.Records()) {
        int32_t first = 0, end = kHeight;
        if (rng.Chance(0.3)) {
            first = rng.Int(0, kHeight - 1);
            end = rng.Int(first + 1, kHeight);
        }
        const CPaint& drawn = list.Paint(record.paint);
        RasterShape(FrameTarget(plain.Frame()).Rows(first, end), drawn, record.shape, *ReferenceKernels());
        for (size_t p = 0; p < paths.size(); ++p)
            RasterShape(FrameTarget(fast[p]->Frame()).Rows(first, end), drawn, record.shape, *paths[p].kernels);
    }
}

TEST(FastRaster, EveryPrimitiveEqualsThePlainLoopOnEveryPath) {
    const CRampTextures textures;
    const std::vector<CKernelPath> paths = PathsBesideTheReference();
    ASSERT_FALSE(paths.empty());
    int32_t lit = 0;
    for (bool deep : {false, true})
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            CRng rng(seed * 2 + (deep ? 1 : 0));
            // Every module's polygon shading, over the seeds.
            constexpr ShadeEdge kEdges[] = {ShadeEdge::kByPhase, ShadeEdge::kFixed, ShadeEdge::kRandom};
            const CRendererSettings shading{seed % 2 == 0, kEdges[seed % 3]};
            CTestFrame plain(kWidth, kHeight, deep, shading);
            FillRandom(rng, plain, deep);
            std::vector<std::unique_ptr<CTestFrame>> fast;
            for (size_t k = 0; k < paths.size(); ++k) {
                fast.push_back(std::make_unique<CTestFrame>(kWidth, kHeight, deep, shading));
                CRng same(seed * 2 + (deep ? 1 : 0));
                FillRandom(same, *fast.back(), deep);
            }
            // An input smaller than the frame, now and then.
            const bool smallInput = rng.Chance(0.3);
            plain.Frame().inWidth = smallInput ? kWidth - 9 : kWidth;
            plain.Frame().inHeight = smallInput ? kHeight - 5 : kHeight;
            for (std::unique_ptr<CTestFrame>& f : fast) {
                f->Frame().inWidth = plain.Frame().inWidth;
                f->Frame().inHeight = plain.Frame().inHeight;
            }
            CGlintRenderer& r = plain.Renderer();
            for (int k = 0; k < 40; ++k) DrawRandomElement(rng, r);
            const CDrawList list = r.list;
            r.list.Clear();
            const CRenderTarget wholePlain = FrameTarget(plain.Frame());
            const std::vector<int32_t> before = plain.Pixels();
            for (size_t k = 0; k < list.Records().size(); ++k) {
                const CDrawList::CRecord& record = list.Records()[k];
                const CPaint paint = RandomizedPaint(rng, list.Paint(record.paint));
                // The whole frame, or a band of rows that may cut the primitive.
                int32_t first = 0, end = kHeight;
                if (rng.Chance(0.5)) {
                    first = rng.Int(0, kHeight - 1);
                    end = rng.Int(first + 1, kHeight);
                }
                RasterShape(wholePlain.Rows(first, end), paint, record.shape, *ReferenceKernels());
                const std::vector<int32_t> expected = plain.Pixels();
                for (size_t p = 0; p < paths.size(); ++p) {
                    const CRenderTarget wholeFast = FrameTarget(fast[p]->Frame());
                    RasterShape(wholeFast.Rows(first, end), paint, record.shape, *paths[p].kernels);
                    ASSERT_EQ(expected, fast[p]->Pixels())
                        << paths[p].name << ": " << KindName(record.shape) << " " << k << ", seed " << seed
                        << ", deep " << deep << ", rows " << first << " to " << end << ", blend "
                        << static_cast<int>(paint.blend);
                }
            }
            const std::vector<int32_t> after = plain.Pixels();
            for (size_t k = 0; k < after.size(); ++k) lit += after[k] != before[k] ? 1 : 0;
            for (std::unique_ptr<CTestFrame>& f : fast) EXPECT_TRUE(f->PaddingUntouched());
        }
    // The primitives drew: the comparison is not between two untouched frames.
    EXPECT_GT(lit, 20000);
}

// Soft-edged polygons, whose rows the lane fill shades in one pass, or band by band where a narrow
// row's soft bands reach over each other: spikes and slivers at every angle (edges near flat and
// near upright among them), under an additive code (which shows a pixel lit twice) and the cover
// code, with and without the hue shift, crossing the frame's edges and cut into row bands; on
// every path.
TEST(FastRaster, SoftEdgedPolygonsEqualThePlainFillOnEveryPath) {
    const std::vector<CKernelPath> paths = PathsBesideTheReference();
    ASSERT_FALSE(paths.empty());
    const struct {
        const char* name;
        bool triangle;
        float length, halfBase, halfTip;
    } cases[] = {
        {"long thin spike", true, 70.0f, 1.5f, 0.0f},
        {"short wide spike", true, 6.0f, 8.0f, 0.0f},
        {"sliver", false, 50.0f, 0.05f, 0.05f},
        {"quad wider at the tip", false, 30.0f, 0.5f, 6.0f},
        {"quad under a pixel", false, 0.8f, 0.3f, 0.3f},
    };
    int32_t lit = 0;
    for (bool deep : {false, true}) {
        CRng rng(deep ? 7 : 3);
        for (const auto& c : cases)
            for (int32_t step = 0; step < 96; ++step) {
                // Every 3.75 degrees, and a hundredth of a degree off some of them.
                const float angle = static_cast<float>(step) * 3.75f + (step % 4 == 1 ? 0.01f : 0.0f);
                CTestFrame plain(kWidth, kHeight, deep);
                std::vector<std::unique_ptr<CTestFrame>> fast;
                for (size_t k = 0; k < paths.size(); ++k)
                    fast.push_back(std::make_unique<CTestFrame>(kWidth, kHeight, deep));
                CGlintRenderer& r = plain.Renderer();
                CPaint& paint = r.state.paint;
                paint.SetAntiAlias(true);
                paint.SetBlend(step % 2 == 0 ? EBlend::kAdd : EBlend::kCover);
                paint.SetHueShiftOn(step % 3 != 0);
                paint.SetHueShift(rng.Pick(kHueShifts));
                paint.SetShadeFading(rng.Real(0.0f, 1.2f));
                paint.SetShadeRule(c.triangle ? EShadeRule::kSpike : rng.Pick(kRules));
                paint.SetOpacity(rng.Real(0.3f, 1.2f));
                CRayPolygon polygon;
                auto place = [&](float x, float y) {
                    if (c.triangle)
                        polygon.SetTriangle(r, c.length, c.halfBase, angle, x, y);
                    else
                        polygon.SetQuad(r, c.length, c.halfBase, c.halfTip, angle, x, y);
                };
                // Whole-pixel centres now and then: upright edges then run through pixel centres and
                // corners, where the coverage changes from the edge's line to the corner's distance.
                const bool whole = step % 8 == 0;
                const float x = whole ? std::round(CenterX(rng)) : CenterX(rng);
                const float y = whole ? std::round(CenterY(rng)) : CenterY(rng);
                place(x, y);
                // Now and then the highest corner just above row 0: the scan starts at row 0, past the
                // polygon, where the edges it follows have crossed and the soft bands overlap.
                if (step % 3 == 1) {
                    float top = polygon.vertices[0].y;
                    for (int k = 1; k < polygon.vertexCount; ++k) top = std::max(top, polygon.vertices[k].y);
                    place(x, y - top - 0.4f);
                }
                polygon.Fill(r, Channel(rng), Channel(rng), Channel(rng));
                DrawRecordedOnEveryPath(rng, r, plain, fast, paths);
                for (size_t p = 0; p < paths.size(); ++p)
                    ASSERT_EQ(plain.Pixels(), fast[p]->Pixels())
                        << paths[p].name << ": " << c.name << " at " << angle << " degrees, deep " << deep;
                lit += plain.LitCount();
            }
    }
    // The polygons drew.
    EXPECT_GT(lit, 10000);
}

// Four-pointed stars from a few pixels to many times the frame, whose rows the lane loop cuts into
// up to five runs of columns around the dark parts of the star's square: every 3.75 degrees and a
// hair off some of them, centres in and beyond the frame, under an additive code (which shows a
// pixel lit twice or left out) and the cover code, with and without the hue shift and the rings
// modulation, cut into row bands; on every path.
TEST(FastRaster, StarsOfEverySizeEqualThePlainLoopOnEveryPath) {
    const std::vector<CKernelPath> paths = PathsBesideTheReference();
    ASSERT_FALSE(paths.empty());
    constexpr float kSizes[] = {3.0f, 24.0f, 90.0f, 400.0f};
    int32_t lit = 0;
    for (bool deep : {false, true}) {
        CRng rng(deep ? 21 : 20);
        for (float size : kSizes)
            for (int32_t step = 0; step < 48; ++step) {
                const float degrees = static_cast<float>(step) * 7.5f + (step % 4 == 1 ? 0.001f : 0.0f);
                CTestFrame plain(kWidth, kHeight, deep);
                std::vector<std::unique_ptr<CTestFrame>> fast;
                for (size_t k = 0; k < paths.size(); ++k)
                    fast.push_back(std::make_unique<CTestFrame>(kWidth, kHeight, deep));
                CGlintRenderer& r = plain.Renderer();
                CPaint& paint = r.state.paint;
                paint.SetBlend(step % 2 == 0 ? EBlend::kAdd : EBlend::kCover);
                paint.SetHueShiftOn(step % 3 != 0);
                paint.SetHueShift(rng.Pick(kHueShifts));
                paint.SetModType(step % 5 == 0 ? EModulation::kRings : EModulation::kNone);
                paint.SetModParam(rng.Real(0.05f, 2.0f));
                paint.SetModMix(rng.Real(0.0f, 1.0f));
                // Large stars reach the frame with an arm or their middle from far off.
                const float reach = std::min(size, 60.0f);
                DrawFourPointStar(r, size, rng.Real(-reach, kWidth + reach), rng.Real(-reach, kHeight + reach),
                                  degrees * 3.14159265f / 180.0f, Channel(rng), Channel(rng), Channel(rng),
                                  rng.Real(0.3f, 1.2f));
                DrawRecordedOnEveryPath(rng, r, plain, fast, paths);
                for (size_t p = 0; p < paths.size(); ++p)
                    ASSERT_EQ(plain.Pixels(), fast[p]->Pixels())
                        << paths[p].name << ": size " << size << " at " << degrees << " degrees, deep " << deep;
                lit += plain.LitCount();
            }
    }
    // The stars drew.
    EXPECT_GT(lit, 50000);
}

// Sprites whose halves meet on the frame's first column or row, where the sums and their mirrors
// that truncate to 0 light one pixel twice and the order of the two blends shows; centres near
// the other edges and sizes up to several lane groups, cut into row bands, under every blend code,
// drawn by every path over the same pixels as the reference.
TEST(FastRaster, SpritesMeetingOnTheFirstColumnOrRowEqualThePlainLoopOnEveryPath) {
    const CRampTextures textures;
    const std::vector<CKernelPath> paths = PathsBesideTheReference();
    ASSERT_FALSE(paths.empty());
    constexpr float kCentersX[] = {-0.5f, 0.25f, 0.5f, 3.5f, 9.75f, 28.0f, 55.5f, 60.0f};
    constexpr float kCentersY[] = {-0.75f, 0.5f, 2.5f, 40.5f};
    constexpr float kSizes[] = {1.0f, 7.0f, 30.0f};
    int32_t cases = 0, lit = 0;
    for (bool deep : {false, true}) {
        CRng rng(deep ? 101 : 100);
        CTestFrame plain(kWidth, kHeight, deep);
        std::vector<std::unique_ptr<CTestFrame>> fast;
        for (size_t k = 0; k < paths.size(); ++k) fast.push_back(std::make_unique<CTestFrame>(kWidth, kHeight, deep));
        const CRenderTarget wholePlain = FrameTarget(plain.Frame());
        CGlintRenderer& r = plain.Renderer();
        for (ESpriteVariant variant : kSprites)
            for (float x : kCentersX) {
                // Fresh pixels now and then; in between, each sprite is drawn over the ones before.
                const uint32_t seed = static_cast<uint32_t>(rng.Int(0, 1 << 30));
                CRng fillPlain(seed);
                FillRandom(fillPlain, plain, deep);
                for (std::unique_ptr<CTestFrame>& f : fast) {
                    CRng same(seed);
                    FillRandom(same, *f, deep);
                }
                std::vector<int32_t> before = plain.Pixels();
                for (float y : kCentersY)
                    for (float size : kSizes) {
                        RandomState(rng, r.state);
                        DrawSpriteElement(r, variant, x, y, size, Channel(rng), Channel(rng), Channel(rng),
                                          rng.Real(0.2f, 1.2f));
                        if (r.list.Records().empty()) continue;
                        const CDrawList::CRecord record = r.list.Records()[0];
                        const CPaint paint = r.list.Paint(record.paint);
                        r.list.Clear();
                        int32_t first = 0, end = kHeight;
                        if (rng.Chance(0.3)) {
                            first = rng.Int(0, kHeight - 1);
                            end = rng.Int(first + 1, kHeight);
                        }
                        RasterShape(wholePlain.Rows(first, end), paint, record.shape, *ReferenceKernels());
                        const std::vector<int32_t> after = plain.Pixels();
                        for (size_t p = 0; p < paths.size(); ++p) {
                            const CRenderTarget wholeFast = FrameTarget(fast[p]->Frame());
                            RasterShape(wholeFast.Rows(first, end), paint, record.shape, *paths[p].kernels);
                            ASSERT_EQ(after, fast[p]->Pixels())
                                << paths[p].name << ": variant " << static_cast<int>(variant) << ", centre " << x
                                << "," << y << ", size " << size << ", deep " << deep << ", rows " << first << " to "
                                << end << ", blend " << static_cast<int>(paint.blend) << ", hue shift "
                                << static_cast<int>(paint.hueShiftOn);
                        }
                        ++cases;
                        lit += after != before ? 1 : 0;
                        before = after;
                    }
            }
        for (std::unique_ptr<CTestFrame>& f : fast) EXPECT_TRUE(f->PaddingUntouched());
    }
    // Most sprites drew something: the comparisons are not between untouched frames.
    EXPECT_GT(lit, cases / 2);
}

}  // namespace
