// Drawing one particle: blend codes by look and "Add mode", the terminate effects that change
// a particle for good, and growth.
#include <gtest/gtest.h>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "effects/emitter/star_drawing.h"
#include "geometry/emitter_path.h"
#include "render/renderer.h"
#include "tests/emitter/emitter_test_host.h"

namespace {

// A 64 x 64 frame set up by one render that draws nothing, and the settings of that frame; the
// particle sits in the middle.
struct CDrawing {
    // Setting max stars to 0 and zeroing the jitters and the size oscillation makes the render at
    // time 0 draw nothing. That render still sets up the module renderer's frame, which
    // ReadEmitterSettings reads along with the panel's values, so each test draws one particle
    // into a clean 64 x 64 frame.
    CDrawing() : h(64, 64) {
        h.SetInt(kParamMaxStars, 0);
        h.SetFixed(kParamSizeJitter, 0);
        h.SetFixed(kParamColorJitter, 0);
        h.SetFixed(kParamSizeOscillationAmplitude, 0);
        h.Render(0);
        CEmitterPath path;
        settings = ReadEmitterSettings(h.ParamList(), ModuleRenderer().state.frame, path);
    }
    // The particle sits at the frame's centre (32, 32) with value 1, four rays, a width a tenth of
    // its size fraction, colour 200 and end colour 100; the raw codes from the case tables are
    // cast to the type and terminate enums unchecked.
    CStarParticle Particle(uint8_t type, uint8_t terminateType, float age, float life, float size = 0.2f) {
        CStarParticle p{};
        p.type = static_cast<EGlintType>(type);
        p.terminateType = static_cast<ETerminateType>(terminateType);
        p.age = age;
        p.life = life;
        p.x = p.y = 32;
        p.sizeFraction = size;
        p.widthFraction = size / 10;
        p.value = 1;
        p.rays = 4;
        p.red = p.green = p.blue = 200;
        p.endRed = p.endGreen = p.endBlue = 100;
        return p;
    }
    // The flush is needed so that drawing still pending in the renderer reaches the output before
    // counting pixels whose first channel is non-zero.
    int Lit() const {
        ModuleRenderer().Flush();
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) n += h.Out(x, y, 0) != 0;
        return n;
    }
    CEmitterHost h;
    EmitterSettings settings;
};

}  // namespace

// The expected blend depends on the add mode. Modes 3, 7 and 0 all give 21, whatever the type.
// Types 8 and 9 give 5 in mode 1 and 3 in mode 2. Other types give 0 and 1. The particle has size
// 0, so only the chosen blend is checked, not lit pixels.
TEST(ParticleDrawing, TheBlendCodeFollowsTheLookAndTheAddMode) {
    struct {
        uint8_t type;
        A_long addMode;
        uint8_t blend;
    } const cases[] = {
        {1, 1, 0}, {1, 2, 1}, {1, 3, 21}, {5, 2, 1}, {6, 1, 0}, {10, 3, 21},
        {8, 1, 5}, {8, 2, 3}, {8, 3, 21}, {9, 1, 5}, {9, 2, 3}, {1, 7, 21}, {9, 0, 21},
    };
    for (const auto& c : cases) {
        CDrawing d;
        d.settings.glint.addMode = static_cast<EAddMode>(c.addMode);
        CStarParticle p = d.Particle(c.type, 2, 1, 10, 0.0f);
        // The blend is read from the shared renderer's paint state left by this one draw.
        DrawParticleByAge(ModuleRenderer(), d.settings, &p);
        EXPECT_EQ(static_cast<int>(ModuleRenderer().state.paint.blend), c.blend)
            << int(c.type) << " mode " << c.addMode;
    }
}

TEST(ParticleDrawing, LateFlashesAndExplosionsTakeTheTerminateLookForGood) {
    // "Time of explode" 75%: the effect starts at 62.5% of the life.
    struct {
        uint8_t terminateType;
        float age;
        uint8_t typeAfter;
        uint8_t blend;
    } const cases[] = {
        {7, 7, 2, 3}, {8, 7, 8, 3}, {8, 6, 2, 1}, {4, 7, 2, 3}, {5, 7, 8, 3}, {6, 7, 1, 3}, {5, 6.2f, 2, 1},
    };
    // With life 10 the effect starts at age 6.25. At age 7, terminate codes 7 and 4 end as type 2,
    // codes 8 and 5 as type 8, and code 6 as type 1, all with blend 3. At ages 6 and 6.2 the
    // particle keeps type 2 and the mode 2 blend 1.
    for (const auto& c : cases) {
        CDrawing d;
        d.settings.timeOfExplode = 0.75f;
        d.settings.glint.addMode = EAddMode::kMode2;
        CStarParticle p = d.Particle(2, c.terminateType, c.age, 10);
        DrawParticleByAge(ModuleRenderer(), d.settings, &p);
        EXPECT_EQ(static_cast<int>(p.type), c.typeAfter) << int(c.terminateType) << " at " << c.age;
        EXPECT_EQ(static_cast<int>(ModuleRenderer().state.paint.blend), c.blend)
            << int(c.terminateType) << " at " << c.age;
        EXPECT_EQ(p.x, 32.0f);  // an explosion's copies leave the particle where it was
    }
}

TEST(ParticleDrawing, FinishedParticlesAreSkipped) {
    struct {
        uint8_t terminateType;
        float age, life;
        bool drawn;
    } const cases[] = {
        {2, 10, 10, true}, {2, 10.5f, 10, false}, {1, 50, 10, true}, {1, 0, -1, false}, {3, 0, -1, false},
    };
    // Terminate code 2 draws up to age equal to life (10 of 10) and skips past it (10.5). Code 1
    // still draws at age 50 of life 10. A life of -1 is skipped under codes 1 and 3.
    for (const auto& c : cases) {
        CDrawing d;
        d.settings.timeFade = 0;  // fading leaves the value whole
        CStarParticle p = d.Particle(1, c.terminateType, c.age, c.life);
        DrawParticleByAge(ModuleRenderer(), d.settings, &p);
        EXPECT_EQ(d.Lit() > 0, c.drawn) << int(c.terminateType) << " " << c.age << "/" << c.life;
    }
}

TEST(ParticleDrawing, ShrinkingToNothingAtHalfLifeDrawsNothing) {
    struct {
        float growUp;
        bool drawn;
    } const cases[] = {{-2.5f, false}, {0.0f, true}, {2.5f, true}};
    // Each particle is at age 5 of life 10, half its life. With growUp -2.5 nothing is lit there,
    // while 0 and 2.5 leave it visible.
    for (const auto& c : cases) {
        CDrawing d;
        d.settings.growUp = c.growUp;
        CStarParticle p = d.Particle(1, 2, 5, 10);
        DrawParticleByAge(ModuleRenderer(), d.settings, &p);
        EXPECT_EQ(d.Lit() > 0, c.drawn) << c.growUp;
    }
}
