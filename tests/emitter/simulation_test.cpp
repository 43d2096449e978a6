// The particle simulation: spawning, emission, removal and motion, with values worked by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/star_simulation.h"
#include "framework/random.h"
#include "geometry/emitter_path.h"
#include "render/render_state.h"
#include "tests/emitter/emitter_test_host.h"

namespace {

// The generator's sequence after a seed of 0, by its formula.
std::vector<int> SequenceFromZero(int n) {
    // The generator's linear congruential step, with uint32_t wrapping giving arithmetic modulo
    // 2^32, keeps bits 16 to 30 of the state. For example, 0 becomes 2531011, and 2531011 >> 16 is
    // 38.
    std::vector<int> values;
    uint32_t state = 0;
    for (int i = 0; i < n; ++i) {
        state = state * 214013u + 2531011u;
        values.push_back(static_cast<int>((state >> 16) & 0x7FFF));
    }
    return values;
}

// How many numbers were drawn since the seed of 0, found from the next one.
int DrawsSinceSeed() {
    // Finds the first position of the next draw in the first 2000 values after a seed of 0. That
    // position equals the count of numbers consumed since the seed. The call itself consumes a
    // number, so measure once. It returns -1 when there is no match.
    const std::vector<int> values = SequenceFromZero(2000);
    const int next = Random();
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == next) return static_cast<int>(i);
    return -1;
}

// A 100 x 100 frame emitting from the whole field along its random directions, with no
// dispersion of life, speed or direction, the worked spawn's settings.
void SetWorkedSpawn(CEmitterHost& h) {
    h.SetInt(kParamStandardPath, 7);
    h.SetInt(kParamOrientation, 6);
    h.SetFixed(kParamTimeLifeDispersion, 0);
    h.SetFixed(kParamSpeedDispersion, 0);
    h.SetFixed(kParamDirectionDispersion, 0);
    h.SetInt(kParamTerminateType, 2);
    h.SetColor(kParamParticleColor, 200, 100, 50);
    h.SetFixed(kParamInitialSpeed, 10);
    h.SetFixed(kParamIntensity, 2);
    h.SetFixed(kParamSizeJitter, 0);
    h.SetFixed(kParamColorJitter, 0);
}

}  // namespace

TEST(ParticleSimulation, TheFirstSpawnAfterARestartIsTheWorkedOne) {
    EXPECT_EQ(SequenceFromZero(5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
    CEmitterHost h(100, 100);
    SetWorkedSpawn(h);
    // Frame 0 spawns exactly one particle from the worked settings.
    ASSERT_EQ(h.Render(0), PF_Err_NONE);
    std::vector<CStarParticle> particles;
    ASSERT_EQ(h.Record(&particles).liveCount, 1);
    const CStarParticle& p = particles[0];
    // Draws 38, 7719, 21238, 2437 place it; 8855 is the phase; then size, rays, angle, colour, value.
    EXPECT_FLOAT_EQ(p.velocityX, -0.962f);
    EXPECT_FLOAT_EQ(p.velocityY, 0.719f);
    EXPECT_FLOAT_EQ(p.startX, 0.238f);
    EXPECT_FLOAT_EQ(p.startY, 0.437f);
    EXPECT_FLOAT_EQ(p.phase, -0.145f);
    EXPECT_FLOAT_EQ(p.sizeFraction, 0.13310625f);
    EXPECT_FLOAT_EQ(p.widthFraction, 0.0066553125f);
    EXPECT_EQ(p.rays, 4);
    EXPECT_NEAR(p.angle, 28.713f, 1e-4);
    // 200 - 140.25 * 0.15, 100 - 98.94 * 0.15, 50 + 217.515 * 0.15, each truncated.
    EXPECT_EQ(p.red, 178);
    EXPECT_EQ(p.green, 85);
    EXPECT_EQ(p.blue, 82);
    EXPECT_EQ(p.endRed, 178);
    EXPECT_EQ(p.endBlue, 82);
    EXPECT_FLOAT_EQ(p.value, 0.41f);
    EXPECT_FLOAT_EQ(p.birth, 0.0f);
    EXPECT_FLOAT_EQ(p.life, 35.0f);
    EXPECT_EQ(static_cast<int>(p.type), 1);
    EXPECT_EQ(static_cast<int>(p.terminateType), 2);
    // The position is the start fraction times the 100-pixel frame: 0.238 × 100 = 23.8 and 0.437 ×
    // 100 = 43.7.
    EXPECT_FLOAT_EQ(p.x, 23.8f);
    EXPECT_FLOAT_EQ(p.y, 43.7f);
    // The worked spawn used exactly twelve numbers, and DrawsSinceSeed then consumed the
    // thirteenth.
    EXPECT_EQ(DrawsSinceSeed(), 12);

    // Reseeding makes frame 1 start from known draws. Particle 0 has moved one frame along its
    // velocity: 23.8 − 0.962 = 22.838 and 43.7 + 0.719 = 44.419.
    SeedRandom(0);  // the second spawn draws from here
    ASSERT_EQ(h.Render(1), PF_Err_NONE);
    ASSERT_EQ(h.Record(&particles).liveCount, 2);
    EXPECT_NEAR(particles[0].x, 22.838f, 1e-4);
    EXPECT_NEAR(particles[0].y, 44.419f, 1e-4);
}

// Each case applies its changes over the worked spawn and counts the numbers that one spawn draws
// against the baseline of 12.
TEST(ParticleSimulation, DrawsPerSpawnFollowTheSettings) {
    struct {
        const char* what;
        std::vector<std::pair<int, double>> values;  // popups and sliders over the worked spawn
        int draws;
    } const cases[] = {
        {"whole field", {}, 12},
        {"Random type", {{kParamType, 12}}, 13},
        {"life dispersion", {{kParamTimeLifeDispersion, 5}}, 13},
        {"speed dispersion", {{kParamSpeedDispersion, 5}}, 13},
        {"direction dispersion", {{kParamDirectionDispersion, 5}}, 13},
        {"Perpendicularly random", {{kParamOrientation, 5}}, 13},
        {"Mixt", {{kParamTerminateType, 9}}, 13},
        {"Random terminate colour", {{kParamTerminateType, 4}, {kParamTerminateColorSchema, 3}}, 15},
        {"Bezier", {{kParamStandardPath, 2}}, 9},
        {"Bezier, Random all directions", {{kParamStandardPath, 2}, {kParamOrientation, 9}}, 11},
        {"Point, Add angle", {{kParamStandardPath, 1}, {kParamOrientation, 8}}, 9},
        // Drawing: angle, size and three colour jitters for the one particle drawn.
        {"jitters", {{kParamAngleJitter, 10}, {kParamSizeJitter, 10}, {kParamColorJitter, 10}}, 17},
        {"Dots with jitters", {{kParamType, 1}, {kParamSizeJitter, 10}, {kParamColorJitter, 10}}, 12},
    };
    for (const auto& c : cases) {
        CEmitterHost h(100, 100);
        SetWorkedSpawn(h);
        for (const auto& [index, value] : c.values) {
            // Popups take whole values through SetInt, and every other entry is set as a
            // fixed-point value.
            if (h.Param(index).param_type == PF_Param_POPUP)
                h.SetInt(index, static_cast<A_long>(value));
            else
                h.SetFixed(index, value);
        }
        // The render's error code is not checked here. Only the single live particle and the draw
        // count matter.
        h.Render(0);
        EXPECT_EQ(h.Record().liveCount, 1) << c.what;
        EXPECT_EQ(DrawsSinceSeed(), c.draws) << c.what;
    }
}

// Every try draws four numbers. Eleven failed tries give 44, and 8 more draws follow. The particle
// still counts as live, with life −1 and its retry count back at 0.
TEST(ParticleSimulation, ADarkLayerGivesFailedSpawnsAfterElevenTries) {
    CEmitterHost h(100, 100);
    SetWorkedSpawn(h);
    h.SetInt(kParamStandardPath, 6);
    h.SetInt(kParamTerminateType, 1);
    h.SetInt(kParamType, 1);  // dots draw every particle, failed ones too
    // Only pixel (5, 5) is set, to opaque black. The rest of the layer stays transparent.
    h.SetIn(5, 5, 255, 0, 0, 0);  // opaque black is as dark as transparent
    h.Render(0);
    std::vector<CStarParticle> particles;
    ASSERT_EQ(h.Record(&particles).liveCount, 1);
    EXPECT_FLOAT_EQ(particles[0].life, -1.0f);
    EXPECT_EQ(particles[0].spawnRetries, 0);
    EXPECT_EQ(DrawsSinceSeed(), 11 * 4 + 8);
}

namespace {

// Stepping by hand: a 100 x 100 frame, whole-field emission, particles in `array`.
struct CStepper {
    // Emitter globals are reset both here and in the destructor, so no state crosses between
    // tests. The particle storage holds `capacity` slots, and `maxStars` starts at the same limit
    // until a test lowers it. A life of 1000 keeps spawned particles from expiring during these
    // tests.
    explicit CStepper(float rate, int capacity = 64) : array(static_cast<size_t>(capacity)) {
        ResetEmitterGlobals();
        frame.width = frame.height = 100;
        path.emitterKind = EEmitterKind::kWholeField;
        EmitterSettings& e = settings;
        e.glint.type = EGlintType::kRays1;
        e.glint.colorSchema = EColorSchema::kSolid;
        e.orientation = EEmitterOrientation::kAlong;
        e.emissionRate = rate;
        e.maxStars = capacity;
        work.capacity = capacity;
        work.particles = array.data();
        e.timeLife = 1000;
        e.terminateType = ETerminateType::kTimeLimited;
        e.terminateColorSchema = ETerminateColorSchema::kInitial;
        SeedRandom(0);
    }
    ~CStepper() { ResetEmitterGlobals(); }
    // A particle in slot i that lives long, inside the frame.
    CStarParticle& Place(int i, float birth) {
        // The slot is cleared first, so nothing from an earlier particle survives. Position (10,
        // 10) lies inside the frame.
        CStarParticle& p = array[static_cast<size_t>(i)];
        p = CStarParticle{};
        p.birth = birth;
        p.life = 100;
        p.terminateType = ETerminateType::kTimeLimited;
        p.x = p.y = 10;
        return p;
    }
    // Sets the step time and runs one simulation step with no input layer.
    void Step(int step) {
        work.step = static_cast<float>(step);
        StepStarParticles(frame, settings, work, path, nullptr);
    }
    CGlintFrame frame;
    CEmitterPath path;
    EmitterSettings settings;
    CParticleStep work;
    std::vector<CStarParticle> array;
};

}  // namespace

// The accumulator gains 0.3 each step and spawns once it reaches 1. Steps 0 to 3 give 0.3, 0.6,
// 0.9 and 1.2, so the spawn comes at step 3 and 0.2 is kept. From there, 1.1 at step 6 and 1.0 at
// step 9 follow, and the cycle repeats.
TEST(ParticleEmission, ALowRateSpawnsEveryThirdOrFourthStep) {
    CStepper s(0.3f);
    std::vector<int> spawnSteps;
    for (int step = 0; step < 20; ++step) {
        const int before = s.work.liveCount;
        s.Step(step);
        if (s.work.liveCount > before) {
            spawnSteps.push_back(step);
            // At rates below one per step, the new particle's birth is the step itself.
            EXPECT_FLOAT_EQ(s.array[static_cast<size_t>(before)].birth, static_cast<float>(step));
        }
    }
    EXPECT_EQ(spawnSteps, (std::vector<int>{3, 6, 9, 13, 16, 19}));
}

TEST(ParticleEmission, AHighRateSpreadsBirthsOverTheStep) {
    // Step 0 turns 2.5 into two spawns and keeps 0.5. Step 1 has 3.0, so it spawns three and keeps
    // nothing. Each later slot holds an earlier birth within its step.
    CStepper s(2.5f);
    s.Step(0);
    ASSERT_EQ(s.work.liveCount, 2);
    EXPECT_FLOAT_EQ(s.array[0].birth, 0.45f);
    EXPECT_FLOAT_EQ(s.array[1].birth, 0.15f);
    EXPECT_FLOAT_EQ(s.work.emissionAccumulator, 0.5f);
    // Born within the step: slightly negative ages.
    EXPECT_FLOAT_EQ(s.array[0].age, -0.45f);
    s.Step(1);
    ASSERT_EQ(s.work.liveCount, 5);
    EXPECT_FLOAT_EQ(s.array[2].birth, 1.6f);
    EXPECT_FLOAT_EQ(s.array[3].birth, 1.3f);
    EXPECT_FLOAT_EQ(s.array[4].birth, 1.0f);
    EXPECT_FLOAT_EQ(s.work.emissionAccumulator, 0.0f);
}

TEST(ParticleEmission, AFullArrayKeepsOnlyTheFraction) {
    // Step 0 spawns two of the 2.6 and keeps 0.6. Once the array is full, only the fractional part
    // of the rest survives.
    CStepper s(2.6f, 3);
    s.Step(0);
    s.Step(1);  // 0.6 + 2.6: one more fits, then the array is full with 2.2 - 1 left
    EXPECT_EQ(s.work.liveCount, 3);
    EXPECT_NEAR(s.work.emissionAccumulator, 0.2f, 1e-5);
    // With `maxStars` at 0, 0.2 + 2.6 = 2.8 keeps only 0.8, even though slots would otherwise be
    // free.
    s.settings.maxStars = 0;  // no room at all, also with capacity to spare
    s.Step(2);
    EXPECT_EQ(s.work.liveCount, 3);
    EXPECT_NEAR(s.work.emissionAccumulator, 0.8f, 1e-5);
}

TEST(ParticleRemoval, NeighbouringDeadParticlesGoInOneStepEachWithAQuantum) {
    CStepper s(0.25f);
    for (int i = 0; i < 5; ++i) s.Place(i, static_cast<float>(i));
    // x = −60 and y = 170 lie beyond the margin of half a frame outside each edge, so particles 1
    // and 2 die.
    s.array[1].x = -60;
    s.array[2].y = 170;
    s.work.liveCount = 5;
    s.settings.maxStars = 0;  // removal only
    // The survivors close up in order, keeping births 0, 3 and 4. The accumulator holds the step's
    // 0.25 plus 0.25 for each of the two removed particles, which makes 0.75.
    s.Step(5);
    ASSERT_EQ(s.work.liveCount, 3);
    EXPECT_FLOAT_EQ(s.array[0].birth, 0.0f);
    EXPECT_FLOAT_EQ(s.array[1].birth, 3.0f);
    EXPECT_FLOAT_EQ(s.array[2].birth, 4.0f);
    EXPECT_FLOAT_EQ(s.work.emissionAccumulator, 0.75f);
}

TEST(ParticleRemoval, OnePassLeavesTheArrayAsRemovingOneByOneDoes) {
    // The plain removal: shift the tail down over each dead particle.
    auto shiftingRemoval = [](const CGlintFrame& frame, std::vector<CStarParticle>& a, int live) {
        // After a shift, i stays in place, so the particle moved down into slot i is also tested.
        for (int i = 0; i < live;) {
            if (IsStarParticleDead(frame, &a[static_cast<size_t>(i)])) {
                for (int j = i; j + 1 < live; ++j) a[static_cast<size_t>(j)] = a[static_cast<size_t>(j) + 1];
                --live;
            } else {
                ++i;
            }
        }
        return live;
    };
    // Bit i of the pattern kills particle i. The patterns cover none, first only, last only, all,
    // and mixed runs.
    for (uint32_t pattern : {0x0u, 0x1u, 0x80u, 0xFFu, 0x5Au, 0xC3u, 0x3Cu, 0x81u}) {
        CStepper s(0.0f, 8);
        for (int i = 0; i < 8; ++i) {
            CStarParticle& p = s.Place(i, static_cast<float>(i));
            // `red` tags each particle with its original slot, so moved copies, including those
            // left in freed slots, can be matched.
            p.red = i + 1;
            if ((pattern >> i) & 1) p.x = -100.0f;
        }
        std::vector<CStarParticle> expected = s.array;
        const int live = shiftingRemoval(s.frame, expected, 8);
        s.work.liveCount = 8;
        s.settings.maxStars = 0;
        s.work.step = 0;
        StepStarParticles(s.frame, s.settings, s.work, s.path, nullptr);
        EXPECT_EQ(s.work.liveCount, live) << pattern;
        for (int i = 0; i < 8; ++i)  // the freed slots too, compared by the fields removal moves
            EXPECT_EQ(s.array[static_cast<size_t>(i)].red, expected[static_cast<size_t>(i)].red) << pattern << " " << i;
    }
}

TEST(ParticleRemoval, DeathIsStrictlyBeyondTheMarginOrThePassedLife) {
    CStepper s(0.0f);
    struct {
        float x, y, age, life;
        uint8_t terminateType;
        bool dead;
    } const cases[] = {
        {-50.0f, 10, 0, 10, 2, false},  {-50.001f, 10, 0, 10, 2, true}, {150.0f, 10, 0, 10, 2, false},
        {150.001f, 10, 0, 10, 2, true}, {10, -50.0f, 0, 10, 2, false},  {10, -50.001f, 0, 10, 2, true},
        {10, 150.0f, 0, 10, 2, false},  {10, 150.001f, 0, 10, 2, true}, {10, 10, 10, 10, 2, false},
        {10, 10, 10.5f, 10, 2, true},   {10, 10, 10.5f, 10, 1, false},  {10, 10, 0, -1, 3, true},
    };
    for (const auto& c : cases) {
        CStarParticle p{};
        p.x = c.x;
        p.y = c.y;
        p.age = c.age;
        p.life = c.life;
        p.terminateType = static_cast<ETerminateType>(c.terminateType);
        EXPECT_EQ(IsStarParticleDead(s.frame, &p), c.dead) << c.x << "," << c.y << " age " << c.age;
    }
}

TEST(ParticleMotion, WindGravityAndOscillationsAddUp) {
    // Start (50, 50), velocity (2, 1), age 4, wind (0.5, 0), gravity 0.15: (60, 56.4) before the
    // oscillation; amplitude 2 at frequency 0.25 gives theta 1 (cos 0.5403023, sin 0.8414710).
    struct {
        uint8_t oscillation;
        float x, y;
    } const cases[] = {
        {1, 60.0f, 56.4f},
        {2, 60.0f - 0.5403023f, 56.4f + 1.0806046f},      // phase -0.5
        {3, 60.0f + 1.0806046f, 56.4f - 2.1612092f},
        {4, 60.0f - 1.5403023f, 56.4f + 2.8414710f},      // theta negated for a negative phase
        {5, 60.0f + 3.0806046f, 56.4f - 2.3170580f},
    };
    // Worked case without oscillation: x = 50 + 2 × 4 + 0.5 × 4 = 60 and y = 50 + 1 × 4 + 0.15 ×
    // 4² = 56.4.
    CStepper s(0.0f);
    EmitterSettings& e = s.settings;
    e.windX = 0.5f;
    e.gravity = 0.15f;
    e.oscillationAmplitude = 2;
    e.oscillationFrequency = 0.25f;
    for (const auto& c : cases) {
        e.oscillation = static_cast<EOscillation>(c.oscillation);
        CStarParticle p{};
        // The start fractions of 0.5 put the particle at (50, 50) in the 100-pixel frame.
        p.startX = p.startY = 0.5f;
        p.velocityX = 2;
        p.velocityY = 1;
        p.phase = -0.5f;
        // Moving to age 4 sets the particle's age and position from its start values, not by
        // stepping from its last position.
        MoveStarParticle(s.frame, e, 4, &p);
        EXPECT_FLOAT_EQ(p.age, 4.0f);
        EXPECT_NEAR(p.x, c.x, 1e-4) << int(c.oscillation);
        EXPECT_NEAR(p.y, c.y, 1e-4) << int(c.oscillation);
    }
}
