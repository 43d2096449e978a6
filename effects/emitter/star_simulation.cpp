/*
 * Advances a pool of particles by one step of an emitter. StepStarParticles compacts out particles
 * that left the frame or outlived their life, turns the emission rate into new particles through a
 * fractional accumulator kept in the step work, then repositions every live particle. Each new
 * particle is placed on the emitter path, turned by the orientation setting and given a speed,
 * then given a look that partly reads the input pixel under its start point at 8 or 16 bits. A
 * raster emitter retries when it lands on a dark pixel. Positions are computed from the start
 * point and the age alone, so a particle's place never depends on earlier steps.
 */
#include "effects/emitter/star_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "framework/numeric.h"
#include "framework/random.h"
#include "geometry/emitter_path.h"
#include "render/kernels/render_target.h"
#include "render/render_state.h"
#include "render/source_pixels.h"

namespace {

// One draw as a fraction in [-1, 1).
float CenteredDraw() { return static_cast<float>(Random() % 2000 - 1000) / 1000.0f; }
// One draw as a fraction in [0, 1).
float UnitDraw() { return static_cast<float>(Random() % 1000) / 1000.0f; }

// Opacity is 0 to 1 and colours 0 to 255 whatever the input depth, as ReadSourcePixel scales them.
struct CSourcePixel {
    float alpha = 0, red = 0, green = 0, blue = 0;
};

// The input pixel under the emission point; transparent black where the input does not reach.
template <typename T>
CSourcePixel ReadSourcePixel(const CGlintFrame& frame, float startX, float startY) {
    CSourcePixel pixel;
    if (frame.width <= 0 || frame.height <= 0) return pixel;
    // Fractions outside [0, 1) land on the edge column or row: on a 640-wide frame startX 0.5
    // gives column 320 and startX 1.2 gives 639.
    const int32_t column = std::clamp(TruncToInt(startX * static_cast<float>(frame.width)), 0, frame.width - 1);
    const int32_t row = std::clamp(TruncToInt(startY * static_cast<float>(frame.height)), 0, frame.height - 1);
    const T* in = InputPixels<T>(frame);
    // The input may be smaller than the frame; pixels past its own size, or a frame without input
    // pixels, read as transparent black.
    if (in == nullptr || column >= frame.inWidth || row >= frame.inHeight) return pixel;
    // The row stride counts elements of T, and each pixel holds four of them: opacity, red, green,
    // blue.
    const T* p =
        in + static_cast<size_t>(row) * static_cast<size_t>(frame.inRowStride) + 4 * static_cast<size_t>(column);
    // Opacity 0 to 1, colours 0 to 255 in both depths (the 8-bit colour scale is 1, which divides
    // exactly).
    constexpr float kColorScale = TCDepth<T>::kColorScale;
    return {static_cast<float>(p[0]) / TCDepth<T>::kMax, static_cast<float>(p[1]) / kColorScale,
            static_cast<float>(p[2]) / kColorScale, static_cast<float>(p[3]) / kColorScale};
}

int32_t ClampChannel(int32_t c) { return std::clamp(c, 0, 255); }

// Writes one colour through three channel pointers, so the same call fills either the start or the
// end colour of a particle.
void SetRgb(int32_t* rgb[3], int32_t r, int32_t g, int32_t b) {
    *rgb[0] = r;
    *rgb[1] = g;
    *rgb[2] = b;
}

// The emission point and the emitter's direction (step 4). False when a pixel emitter met a
// dark pixel, so the spawn has to start over.
bool PlaceOnEmitter(const CGlintFrame& frame, EEmitterOrientation orientation, const CEmitterPath& path,
                    const float* brightnessMap, CStarParticle* p) {
    // Path emitters pick a uniform parameter t in [0, 1); GetEmitterPoint returns the point in
    // pixels with the path's direction and angle, and the start is then turned into a fraction of
    // the frame.
    switch (path.emitterKind) {
    case EEmitterKind::kPoint:
    case EEmitterKind::kBezier:
    case EEmitterKind::kLine:
    case EEmitterKind::kPolyline:
    case EEmitterKind::kCircle:
    case EEmitterKind::kContour: {
        const float t = UnitDraw();
        float a = 0;
        GetEmitterPoint(path, t, &p->startX, &p->startY, &p->velocityX, &p->velocityY, &a);
        p->startX /= static_cast<float>(frame.width);
        p->startY /= static_cast<float>(frame.height);
        // Add angle rebuilds a unit vector from the path angle plus the set direction, except on a
        // point emitter. Random all directions replaces the direction with two independent draws
        // in [-1, 1), which are not normalised.
        if (orientation == EEmitterOrientation::kAddAngle && path.emitterKind != EEmitterKind::kPoint) {
            a += path.emitterDirection;
            p->velocityX = std::cos(a);
            p->velocityY = std::sin(a);
        } else if (orientation == EEmitterOrientation::kRandomAllDirections) {
            p->velocityX = CenteredDraw();
            p->velocityY = CenteredDraw();
        }
        return true;
    }
    case EEmitterKind::kWholeField:
    case EEmitterKind::kRasterMask: {
        p->velocityX = CenteredDraw();
        p->velocityY = CenteredDraw();
        p->startX = UnitDraw();
        p->startY = UnitDraw();
        // Field emitters, and raster emitters given no map, accept any uniform point of the frame.
        if (path.emitterKind == EEmitterKind::kWholeField || brightnessMap == nullptr) return true;
        // The brightness map holds one float per frame pixel in rows frame.width long; a zero
        // entry rejects the point.
        const int32_t column = std::min(TruncToInt(p->startX * static_cast<float>(frame.width)), frame.width - 1);
        const int32_t row = std::min(TruncToInt(p->startY * static_cast<float>(frame.height)), frame.height - 1);
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(frame.width) + static_cast<size_t>(column);
        return brightnessMap[at] != 0;
    }
    default:
        // A kind no choice names: the render emits nothing then; a defined slot all the same.
        p->startX = p->startY = p->velocityX = p->velocityY = 0;
        return true;
    }
}

// vx and vy are copied first because the perpendicular and opposite cases read both after
// overwriting one. Direct and Centripetal discard the placement direction; the other cases turn it
// or keep it.
void Orient(const EmitterSettings& e, CStarParticle* p) {
    const float vx = p->velocityX, vy = p->velocityY;
    switch (e.orientation) {
    case EEmitterOrientation::kDirect:
        p->velocityX = e.directionCos;
        p->velocityY = e.directionSin;
        break;
    case EEmitterOrientation::kCentripetal: {
        // Away from the centre, in fractions of the frame.
        const float dx = p->startX - 0.5f, dy = p->startY - 0.5f;
        // A unit vector, except at the exact centre where length 0 leaves the zero vector: a start
        // at (0.8, 0.1) gives (0.6, -0.8).
        const float length = std::sqrt(dx * dx + dy * dy);
        p->velocityX = length != 0 ? dx / length : dx;
        p->velocityY = length != 0 ? dy / length : dy;
        break;
    }
    // (vx, vy) becomes (vy, -vx), so (1, 0) becomes (0, -1); the opposite turn below gives (0, 1).
    case EEmitterOrientation::kPerpendicularly:
        p->velocityX = vy;
        p->velocityY = -vx;
        break;
    case EEmitterOrientation::kPerpendicularlyOpposite:
        p->velocityX = -vy;
        p->velocityY = vx;
        break;
    case EEmitterOrientation::kPerpendicularlyRandom:
        // A coin draw picks one of the two perpendicular turns for each particle.
        if (Random() % 2 != 0) {
            p->velocityX = vy;
            p->velocityY = -vx;
        } else {
            p->velocityX = -vy;
            p->velocityY = vx;
        }
        break;
    case EEmitterOrientation::kAlongOpposite:
        p->velocityX = -vx;
        p->velocityY = -vy;
        break;
    default: break;  // "Along", and "Add angle" and "Random all directions" as placed
    }
}

// Sets size, rays, angle, colours, value, end colour and ending of a placed particle, in that
// order; T is the input channel type, used only to read the source pixel.
template <typename T>
void SpawnLook(const CGlintFrame& frame, const EmitterSettings& e, CStarParticle* p) {
    const CGlintParams& g = e.glint;
    const float frameWidth = static_cast<float>(frame.width);
    const CSourcePixel source = ReadSourcePixel<T>(frame, p->startX, p->startY);

    p->value = g.value;
    p->sizeFraction = g.size;
    p->widthFraction = g.width;
    // u lies in [-0.5, 1.5), so particles grow more often than they shrink; size and width share
    // the draw and stay in proportion. Size 20, dispersion 0.5 and u = 1 give 30.
    const float u = static_cast<float>(Random() % 2000 - 500) / 1000.0f;
    p->sizeFraction += g.size * u * g.sizeDispersion;
    p->widthFraction += g.width * u * g.sizeDispersion;
    // Negative sizes become 0 before the division turns pixels into a fraction of the frame width:
    // 30 on a 640-wide frame gives about 0.047.
    p->sizeFraction = std::max(p->sizeFraction, 0.0f) / frameWidth;
    p->widthFraction = std::max(p->widthFraction, 0.0f) / frameWidth;

    const float a = CenteredDraw();
    // Up to 15 rays either way at full dispersion. Below 3 the count rises to 3 when the set count
    // is above 2 (count 4, dispersion 1, draw -0.5: 4 - 7 = -3, then 3); otherwise to at least the
    // set count.
    int32_t rays = TruncToInt(15.0f * a * g.raysCountDispersion) + g.raysCount;
    if (rays < 3) rays = g.raysCount > 2 ? 3 : std::max(rays, g.raysCount);
    p->rays = rays;

    const float angleDraw = static_cast<float>(Random() % 2000 - 1000);
    // The draw spans [-1000, 1000), so the angle moves up to 36 degrees either way, times the
    // angle dispersion.
    p->angle = g.angle + angleDraw * 36.0f / 1000.0f * g.angleDispersion;

    if (g.sizeDependOnSource != 0) {
        const int32_t brightest = std::max({TruncToInt(source.red), TruncToInt(source.green), TruncToInt(source.blue)});
        // The brightest source channel times its opacity: a black or transparent source gives size
        // 0, an opaque white one keeps the size.
        const float k = static_cast<float>(brightest) / 255.0f * source.alpha;
        p->sizeFraction *= k;
        p->widthFraction *= k;
    }

    int32_t* color[3] = {&p->red, &p->green, &p->blue};
    switch (g.colorSchema) {
    case EColorSchema::kSolid: SetRgb(color, g.colorR, g.colorG, g.colorB); break;
    case EColorSchema::kSource:
        // Unless colority is exactly 1, the source colour is weighted by colority and the set
        // colour by colorityRest; at 1 the source colour is taken as it stands.
        if (g.colority != 1)
            SetRgb(color, TruncToInt(source.red * g.colority + static_cast<float>(g.colorR) * g.colorityRest),
                   TruncToInt(source.green * g.colority + static_cast<float>(g.colorG) * g.colorityRest),
                   TruncToInt(source.blue * g.colority + static_cast<float>(g.colorB) * g.colorityRest));
        else
            SetRgb(color, TruncToInt(source.red), TruncToInt(source.green), TruncToInt(source.blue));
        break;
    default: break;  // no choice names it: the slot keeps the colour it held
    }
    // Each channel gets its own draw of up to 255 times the colour dispersion either way, then is
    // clamped to 0-255, which also bounds the mixed colour.
    for (int32_t* c : color) {
        const float d = static_cast<float>(Random() % 2000 - 1000) * 255.0f / 1000.0f;
        *c = ClampChannel(TruncToInt(static_cast<float>(*c) + d * g.colorDispersion));
    }

    // The draw lies in [-0.7, 1.3), so values rise more often than they fall; a negative result is
    // floored at 0.
    p->value += static_cast<float>(Random() % 2000 - 700) / 1000.0f * g.valueDispersion;
    if (p->value < 0) p->value = 0;

    int32_t* end[3] = {&p->endRed, &p->endGreen, &p->endBlue};
    switch (e.terminateColorSchema) {
    case ETerminateColorSchema::kInitial: SetRgb(end, p->red, p->green, p->blue); break;
    case ETerminateColorSchema::kCustom: SetRgb(end, e.terminateRed, e.terminateGreen, e.terminateBlue); break;
    case ETerminateColorSchema::kRandom:
        // Random end colours draw each channel in [0, 254).
        for (int32_t* c : end)
            *c = TruncToInt(127.0f + static_cast<float>(Random() % 2000 - 1000) * 127.0f / 1000.0f);
        break;
    default: break;
    }
    // "Mixt" picks one of "Time limited" to "Flash glow".
    p->terminateType = e.terminateType == ETerminateType::kMixed ? static_cast<ETerminateType>(2 + Random() % 7)
                                                                  : e.terminateType;
}

}  // namespace

// More than 50 pixels outside the frame on any side is dead at once. Outliving its life only
// counts when the terminate type is Time limited or later in the enumeration; earlier types pass
// this test until they leave the frame.
bool IsStarParticleDead(const CGlintFrame& frame, const CStarParticle* p) {
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    return p->y < -50.0f || p->y > height + 50.0f || p->x < -50.0f || p->x > width + 50.0f ||
           (p->age > p->life && p->terminateType >= ETerminateType::kTimeLimited);
}

void SpawnStarParticle(const CGlintFrame& frame, const EmitterSettings& e, float step, const CEmitterPath& path,
                       const float* brightnessMap, CStarParticle* p, float birth) {
    const CGlintParams& g = e.glint;
    // Attempts are counted here, not in the slot, so a stale slot cannot shorten the search.
    int retries = 0;
    for (;;) {
        p->birth = birth;
        p->age = step - birth;
        // Random glint types pick one of the enumeration values 1 to 10.
        p->type = g.type == EGlintType::kRandom ? static_cast<EGlintType>(1 + Random() % 10) : g.type;
        float life = e.timeLife;
        // Life spreads by up to the dispersion fraction either way: life 10, dispersion 0.5 and a
        // draw of -0.4 give 8. A result of 0 or less becomes 1.
        if (e.timeLifeDispersion != 0) life = CenteredDraw() * (e.timeLifeDispersion * e.timeLife) + e.timeLife;
        p->life = life <= 0 ? 1.0f : life;
        // Each attempt redraws type and life as well as the point. A rejected point leaves life
        // -1, and after eleven rejections the loop ends with that life and the last point.
        if (PlaceOnEmitter(frame, e.orientation, path, brightnessMap, p)) break;
        p->life = -1;
        if (retries >= 10) break;
        ++retries;
    }
    p->spawnRetries = 0;

    p->phase = CenteredDraw();
    float speed = e.initialSpeed;
    if (e.speedDispersion != 0) speed = (1.0f + CenteredDraw() * e.speedDispersion) * e.initialSpeed;
    // Orientation runs after placement because several modes read the placement direction and
    // start point.
    Orient(e, p);
    if (e.directionDispersion != 0) {
        // Adds a vector of length directionDispersion at an angle drawn in [-10, 10) radians to
        // the direction before the speed scales both.
        const float l = static_cast<float>(Random() % 2000 - 1000) / 100.0f;
        p->velocityX = speed * (p->velocityX + e.directionDispersion * std::cos(l));
        p->velocityY = speed * (p->velocityY + e.directionDispersion * std::sin(l));
    } else {
        p->velocityX = speed * p->velocityX;
        p->velocityY = speed * p->velocityY;
    }
    if (frame.deep)
        SpawnLook<uint16_t>(frame, e, p);
    else
        SpawnLook<uint8_t>(frame, e, p);
}

// Position = start fraction times frame size, plus velocity and wind times age, plus gravity times
// age squared. Velocity 3, no wind, gravity 0.5 and age 2 move y by 6 + 2 = 8 pixels.
void MoveStarParticle(const CGlintFrame& frame, const EmitterSettings& e, float step, CStarParticle* p) {
    const float age = step - p->birth;
    p->age = age;
    p->x = p->startX * static_cast<float>(frame.width) + (p->velocityX + e.windX) * age;
    p->y = p->startY * static_cast<float>(frame.height) + (p->velocityY + e.windY) * age + age * age * e.gravity;
    float theta = age * e.oscillationFrequency;
    const float a = e.oscillationAmplitude;
    const float vx = p->velocityX, vy = p->velocityY;
    // The offsets run perpendicular to the velocity, (vy, -vx), at angle age times frequency; the
    // plain kinds scale them by the particle's phase in [-1, 1), the synchronous ones use the full
    // amplitude for every particle.
    switch (e.oscillation) {
    case EOscillation::kSwing:
        p->x += p->phase * a * vy * std::cos(theta);
        p->y += -p->phase * a * vx * std::cos(theta);
        break;
    case EOscillation::kSwingSynchronous:
        p->x += a * vy * std::cos(theta);
        p->y += -a * vx * std::cos(theta);
        break;
    case EOscillation::kRound:
        // A negative phase also turns the circle the other way.
        if (p->phase < 0) theta = -theta;
        p->x += p->phase * a * (std::cos(theta) + vy);
        p->y += p->phase * a * (std::sin(theta) - vx);
        break;
    case EOscillation::kRoundSynchronous:
        p->x += a * (std::cos(theta) + vy);
        p->y += a * (std::sin(theta) - vx);
        break;
    default: break;
    }
}

void StepStarParticles(const CGlintFrame& frame, const EmitterSettings& e, CParticleStep& work,
                       const CEmitterPath& path, const float* brightnessMap) {
    CStarParticle* particles = work.particles;

    // Removal in one pass, oldest first kept in order. The slots it frees end up holding the
    // last particle, as removing one at a time by shifting the tail leaves them.
    const int32_t before = work.liveCount;
    int32_t kept = 0;
    for (int32_t i = 0; i < before; ++i) {
        if (IsStarParticleDead(frame, &particles[i])) {
            // Each death adds one rate's worth to the accumulator, on top of the per-step amount
            // below, so deaths speed up emission.
            work.emissionAccumulator += e.emissionRate;
        } else {
            if (kept != i) particles[kept] = particles[i];
            ++kept;
        }
    }
    // With five particles of which two died, kept is 3 and slot 3 receives a copy of slot 4.
    for (int32_t i = kept; i < before - 1; ++i) particles[i] = particles[before - 1];
    work.liveCount = kept;

    work.emissionAccumulator += e.emissionRate;
    // Emission stops at the smaller of the set maximum and the buffer capacity.
    const int32_t room = std::min(e.maxStars, work.capacity);
    // Each whole unit emits one particle: rate 2.5 with 0.3 carried over makes 2.8, emitting two
    // and carrying 0.8. When the pool is full the whole part is dropped: 3.7 becomes 2.7, then
    // 0.7.
    while (work.emissionAccumulator >= 1.0f) {
        work.emissionAccumulator -= 1.0f;
        if (work.liveCount >= room) {
            work.emissionAccumulator -= std::trunc(work.emissionAccumulator);
            break;
        }
        // Above one per step, births move past the step by three quarters of the remaining
        // accumulator over the rate: rate 2.5 with 1.8 left gives step + 0.54, with 0.8 left step
        // + 0.24.
        const float birth =
            e.emissionRate <= 1.0f ? work.step : work.step + 0.75f * work.emissionAccumulator / e.emissionRate;
        SpawnStarParticle(frame, e, work.step, path, brightnessMap, &particles[work.liveCount], birth);
        ++work.liveCount;
    }

    // Newly spawned particles are moved too, so every live particle has a position for this step.
    for (int32_t i = 0; i < work.liveCount; ++i) MoveStarParticle(frame, e, work.step, &particles[i]);
}
