// The radial primitives' per-pixel formulas: the star's column runs (the searches over a row's
// offsets find what bisection finds, and the runs a row keeps hold every column the star's loop
// lights, at every angle, size and row, with the same float operations as the loop), the arc's
// factors and the distance to the nearest ray.
#include "render/kernels/radial_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

namespace {

// Offsets as the star lays them out: from a start, one step at a time, in float.
std::vector<float> Offsets(float start, float step, size_t count) {
    std::vector<float> us;
    float u = start;
    for (size_t j = 0; j < count; ++j, u += step) us.push_back(u);
    return us;
}

TEST(StarColumnRuns, OffsetSearchesFindWhatBisectionFinds) {
    std::vector<float> even = Offsets(-1.0f, 1.0f / 380.0f, 761);
    // Evenly spaced but for a jump, where a guess from the ends lands far from the answer.
    std::vector<float> jump = Offsets(-1.0f, 0.001f, 400);
    for (const float u : Offsets(5.0f, 0.001f, 400)) jump.push_back(u);
    std::vector<float> repeated = {-1.0f, -0.5f, -0.5f, -0.5f, 0.0f, 0.0f, 0.25f, 1.0f};
    std::vector<float> one = {0.5f};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> targets = {-inf, -2.0, -1.0, -0.999, -0.5, -0.25, 0.0, 1e-9, 0.3, 0.5,
                                         0.9999, 1.0, 1.3, 4.9, 5.0, 5.2, 5.4, 7.0, inf, nan};
    for (const std::vector<float>* us : {&even, &jump, &repeated, &one}) {
        const size_t count = us->size();
        for (const double target : targets)
            for (const size_t from : {size_t{0}, size_t{1}, count / 2, count})
                for (const size_t end : {count, count - count / 3, from}) {
                    if (end < from) continue;
                    const float* u = us->data();
                    const auto below = [target](float x) { return static_cast<double>(x) < target; };
                    const auto upTo = [target](float x) { return !(static_cast<double>(x) > target); };
                    EXPECT_EQ(OffsetsBelow(u, from, end, target),
                              static_cast<size_t>(std::partition_point(u + from, u + end, below) - u))
                        << "count " << count << " target " << target << " from " << from << " end " << end;
                    EXPECT_EQ(OffsetsUpTo(u, from, end, target),
                              static_cast<size_t>(std::partition_point(u + from, u + end, upTo) - u))
                        << "count " << count << " target " << target << " from " << from << " end " << end;
                }
    }
}

// Whether the star's loop lights the pixel at offsets (u, v): its weight, computed as the loop
// computes it, is above 0.
bool Lit(float u, float v, float c, float sn) {
    const float vsn = v * sn, vc = v * c;
    const float rx = u * c - vsn, ry = u * sn + vc;
    const float ax = 1.0f - std::fabs(rx), ay = 1.0f - std::fabs(ry);
    const float q = ax * ax + ay * ay - 1.0f;
    return !(rx * rx + ry * ry > 1.0f) && q > 0.0f;
}

TEST(StarColumnRuns, RunsHoldEveryLitColumn) {
    std::mt19937 g(5);
    std::vector<float> angles = {0.0f, 1e-6f, 0.01f, 0.7853982f, 0.78539f, 1.5707964f, 3.1415927f, -2.3561945f, 2.0f};
    for (int k = 0; k < 24; ++k) angles.push_back(std::uniform_real_distribution<float>(-7.0f, 7.0f)(g));
    size_t litColumns = 0, runColumns = 0;
    for (const float size : {0.3f, 2.5f, 35.0f, 382.8f, 1500.0f})
        for (const float angle : angles) {
            const float c = std::cos(angle), sn = std::sin(angle);
            const float step = 1.0f / size;
            // Start a fraction of a column off, as a star whose centre is not on a pixel does.
            const float start = -1.0f - 0.37f / size;
            const size_t count = static_cast<size_t>(std::ceil(2.0f * size)) + 1;
            const std::vector<float> us = Offsets(start, step, count);
            float v = start;
            for (size_t row = 0; row < count; ++row, v += step) {
                const CColumnRuns runs = StarLitRuns(us.data(), 0, count, c, sn, v);
                ASSERT_LE(runs.count, CColumnRuns::kMax);
                std::vector<bool> inRun(count, false);
                for (int r = 0; r < runs.count; ++r) {
                    ASSERT_LT(runs.first[r], runs.end[r]);
                    ASSERT_LE(runs.end[r], count);
                    if (r > 0) {
                        ASSERT_LE(runs.end[r - 1], runs.first[r]);
                    }
                    for (size_t j = runs.first[r]; j < runs.end[r]; ++j) inRun[j] = true;
                    runColumns += runs.end[r] - runs.first[r];
                }
                for (size_t j = 0; j < count; ++j) {
                    if (!Lit(us[j], v, c, sn)) continue;
                    ++litColumns;
                    ASSERT_TRUE(inRun[j]) << "size " << size << " angle " << angle << " row " << row << " column "
                                          << j << " (u " << us[j] << ", v " << v << ") is lit outside the runs";
                }
            }
        }
    // The runs leave the dark columns of the star's square out: a star lights 1 - pi / 4 of its
    // square, the runs keep barely more than that.
    EXPECT_GT(litColumns, 1000000u);
    EXPECT_LT(static_cast<double>(runColumns), 1.1 * static_cast<double>(litColumns));
}

TEST(HaloRing, ArcFactors) {
    const struct {
        float center, half, solid, t, factor;
    } cases[] = {
        // 330 .. 90 degrees, solid 10 .. 50, fade 40.
        {30, 60, 20, 0, 0.75f},   {30, 60, 20, 30, 1.0f},   {30, 60, 20, 70, 0.5f},
        {30, 60, 20, 340, 0.25f}, {30, 60, 20, 180, 0.0f},
        // 120 .. 240, solid 160 .. 200.
        {180, 60, 20, 140, 0.5f}, {180, 60, 20, 180, 1.0f}, {180, 60, 20, 230, 0.25f}, {180, 60, 20, 100, 0.0f},
        // Half span 180: both ends at 210, the whole ring inside (fade 160).
        {30, 180, 20, 0, 0.9375f}, {30, 180, 20, 90, 0.75f}, {30, 180, 20, 300, 0.5625f},
    };
    for (const auto& c : cases) {
        float a0 = c.center - c.half, a1 = c.center + c.half, b0 = c.center - c.solid, b1 = c.center + c.solid;
        if (a0 < 0) a0 += 360;
        if (a1 > 360) a1 -= 360;
        if (b0 < 0) b0 += 360;
        if (b1 > 360) b1 -= 360;
        const float fade = std::max(1.0f, std::min(std::fabs(a1 - b1), std::fabs(b0 - a0)));
        EXPECT_FLOAT_EQ(ArcFactor(c.t, a0, a1, b0, b1, fade), c.factor) << c.center << " " << c.half << " " << c.t;
    }
}

TEST(RayAngleDistance, PeriodsAndScaling) {
    const float b69 = 6.9f * 3.141592f / 180.0f;  // 6.9 degrees
    const float b25 = 2.5f * 3.141592f / 180.0f;
    const struct {
        float modParam;
        uint8_t modType;
        float a, b, result;
    } cases[] = {
        {0.25f, 1, 3, b69, 0.31f},    // 50 rays of period 7: 3.9 apart becomes 7 - 3.9
        {0.1f, 1, 3, b69, 0.31f},     // fewer than 50 rays are raised to 50
        {0.5f, 1, 1, b25, 0.15f},     // 100 rays of period 3
        {0.25f, 3, 12, b69, 0.31f},   // selector 3 scales a by the parameter
        {0.25f, 1, -4, b69, 0.09f},   // -4 + 360 = 356 = 50 x 7 + 6
        {100.0f, 1, 3, b69, -0.39f},  // period 0: nothing is reduced, min(e, -e)
    };
    for (const auto& c : cases) {
        CPaint paint;
        paint.SetModParam(c.modParam);
        paint.SetModType(static_cast<EModulation>(c.modType));
        EXPECT_NEAR(RayAngleDistance(paint, c.a, c.b), c.result, 2e-5f) << c.modParam << " " << c.a;
    }
}

}  // namespace
