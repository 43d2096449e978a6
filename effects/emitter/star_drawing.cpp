/*
 * Draws the emitter's particles for one frame into the renderer. DrawStarParticles sets the hue
 * shift, then either plots each particle as one white pixel when the look is dots, or hands it to
 * DrawParticleByAge. That step skips dead particles and applies growth, fade, flash and explosion
 * by age over life, then calls DrawStarParticle. DrawStarParticle draws the halo and blink
 * elements, adds angle, size and colour oscillation and jitter, and dispatches to DrawLook. Blend,
 * modulation and colour are shared paint state that each step sets before drawing.
 */
#include "effects/emitter/star_drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "framework/numeric.h"
#include "framework/random.h"
#include "render/glint_elements.h"
#include "render/glint_params.h"
#include "render/kernels/render_target.h"
#include "render/radial.h"
#include "render/ray_polygon.h"
#include "render/render_math.h"
#include "render/renderer.h"

namespace {

constexpr EBlend kFlashBlend = EBlend::kAddFull;

// One draw as a fraction in [-0.5, 0.5).
float JitterDraw() { return static_cast<float>(Random() % 2000 - 1000) / 2000.0f; }

// Truncates, then keeps the result in 0 to 255; e.g. 270.6 gives 255 and -3 gives 0.
int32_t ClampChannel(float c) { return std::clamp(TruncToInt(c), 0, 255); }

// The look of one particle type; types no choice names draw nothing.
void DrawLook(CGlintRenderer& renderer, EGlintType look, float x, float y, float size, float width, float angle,
              int32_t rays, int32_t r, int32_t g, int32_t b, float value) {
    CPaint& paint = renderer.state.paint;
    // The five ray looks share one drawing, which tells them apart by the look and takes the ray
    // count as a float.
    if (look >= EGlintType::kRays1 && look <= EGlintType::kRays5) {
        DrawRayGlint(renderer, look, x, y, size, width, angle, static_cast<float>(rays), r, g, b, value);
        return;
    }
    // Each look sets the modulation it needs, because the paint keeps whatever the previous
    // particle left.
    switch (look) {
    case EGlintType::kStar:
        paint.SetModulation(EModulation::kNone, 0.0f, 0.0f);
        DrawFourPointStar(renderer, size, x, y, angle * kRenderPi / 180.0f, r, g, b, value);
        break;
    case EGlintType::kTwistedStar:
        paint.SetModulation(EModulation::kTwistedRays, -0.5f, 0.75f);
        DrawFourPointStar(renderer, size, x, y, angle * kRenderPi / 180.0f, r, g, b, value);
        break;
    case EGlintType::kGlow1:
    case EGlintType::kGlow2:
        paint.SetModulation(EModulation::kNone, 0.0f, 0.0f);
        paint.SetSpectralScale(look == EGlintType::kGlow1 ? 1.25f : 0.75f);
        DrawGlowDisk(renderer, x, y, size, r, g, b, value, EModulation::kNone, EGlowProfile::kSpectral);
        break;
    case EGlintType::kBlics:
        paint.SetModulation(EModulation::kNone, 0.0f, 0.0f);
        paint.SetSpriteContrast(0.0f);
        DrawHaloRing(renderer, x, y, size, r, g, b, value, ERingType::kBlink, 0.1f);
        break;
    default: break;
    }
}

}  // namespace

// Ignores size, age and colour: a white pixel at the truncated position, at the depth's full
// value, drawn with the cover blend.
void DrawDotParticle(CGlintRenderer& renderer, const CStarParticle* p) {
    CPaint& paint = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    paint.SetColor(255, 255, 255);
    paint.SetBlend(EBlend::kCover);
    PlotGlintPixel(renderer, TruncToInt(p->x), TruncToInt(p->y), FullScale(frame.deep));
}

void DrawStarParticle(CGlintRenderer& renderer, const EmitterSettings& e, CStarParticle* p, EGlintType type, float size,
                      float width, float angle, int32_t rays, int32_t red, int32_t green, int32_t blue, float value) {
    CPaint& paint = renderer.state.paint;
    CShapeSettings& shape = renderer.state.shape;
    shape.shadePhase = p->phase;

    {
        // The particle keeps its blend code across its halo and blink; the rest of what they set
        // carries on into its look.
        const TCPaintScope<&CPaint::blend> keepBlend(paint);
        // The elements get the size, angle and colour before the oscillation and jitter below,
        // plus an integer seed taken from the phase.
        DrawGlintElements(renderer, e.glint, p->x, p->y, size, width, angle, static_cast<float>(red),
                          static_cast<float>(green), static_cast<float>(blue), value, TruncToInt(p->phase * 131.131f));
    }

    // Swing varies the angle with the cosine of age times frequency; round adds a steadily growing
    // turn. The non-synchronous forms scale by the phase, so particles differ; e.g. amplitude 30,
    // phase 0.5 and theta 0 give a swing of 15 degrees.
    if (e.angleOscillationAmplitude != 0) {
        const float a = e.angleOscillationAmplitude;
        const float theta = p->age * e.angleOscillationFrequency;
        switch (e.angleOscillation) {
        case EOscillation::kSwing: angle += p->phase * a * std::cos(theta); break;
        case EOscillation::kSwingSynchronous: angle += a * std::cos(theta); break;
        case EOscillation::kRound: angle += p->phase * a * theta; break;
        case EOscillation::kRoundSynchronous: angle += a * theta; break;
        default: break;
        }
    }
    // Each jitter takes fresh draws from the shared random sequence, so angle, size and colour
    // change from frame to frame.
    if (e.angleJitter != 0) angle += JitterDraw() * e.angleJitter;
    if (e.sizeOscillationAmplitude != 0)
        size *= 1.0f + p->phase * e.sizeOscillationAmplitude * std::cos(p->age * e.sizeOscillationFrequency);
    if (e.sizeJitter != 0) {
        float j = JitterDraw() * e.sizeJitter + 1.0f;
        // Size never falls below a tenth of itself; e.g. jitter 3 with a draw of -0.5 gives -0.5,
        // raised to 0.1.
        if (j <= 0.1f) j = 0.1f;
        size *= j;
    }
    if (e.colorOscillationAmplitude != 0) {
        const float a = p->phase * e.colorOscillationAmplitude;
        const float phi = p->age * e.colorOscillationFrequency;
        // The three channels swing out of step: cosine for red, and sines at 1.5 and -0.75 times
        // the angle for green and blue, each clamped.
        red = ClampChannel(static_cast<float>(red) + a * std::cos(phi));
        green = ClampChannel(static_cast<float>(green) - a * std::sin(1.5f * phi));
        blue = ClampChannel(static_cast<float>(blue) + a * std::sin(-0.75f * phi));
    }
    if (e.colorJitter != 0) {
        for (int32_t* c : {&red, &green, &blue})
            *c = ClampChannel(static_cast<float>(*c) + JitterDraw() * e.colorJitter);
    }
    DrawLook(renderer, type, p->x, p->y, size, width, angle, rays, red, green, blue, value);
}

void DrawParticleByAge(CGlintRenderer& renderer, const EmitterSettings& e, CStarParticle* p) {
    CPaint& paint = renderer.state.paint;
    const CGlintFrame& frame = renderer.state.frame;
    const ETerminateType terminate = p->terminateType;
    // Infinite particles are skipped only when marked -1 as failed spawns; all others stop once
    // their age passes their life.
    if (terminate == ETerminateType::kInfinity ? p->life == -1.0f : p->age > p->life) return;

    const float frameWidth = static_cast<float>(frame.width);
    float size = p->sizeFraction * frameWidth;
    float w = p->widthFraction * frameWidth;
    // Size scales by 1 plus or minus age/life times |growUp|, and width by half that, never below
    // 0; e.g. growUp -1 at half life gives size 0.5 and width 0.75.
    if (e.growUp != 0) {
        float f = p->age / p->life * std::fabs(e.growUp);
        float g = f / 2.0f;
        f = e.growUp > 0 ? 1.0f + f : 1.0f - f;
        g = e.growUp > 0 ? 1.0f + g : 1.0f - g;
        size *= std::max(f, 0.0f);
        w *= std::max(g, 0.0f);
    }

    float value = p->value;
    int32_t rays = p->rays;
    int32_t red = p->red, green = p->green, blue = p->blue;
    const bool glow = p->type == EGlintType::kGlow1 || p->type == EGlintType::kGlow2;
    paint.SetBlend(
        BlendForAddMode(glow ? EDrawingSite::kParticleGlow : EDrawingSite::kParticle, e.glint.addMode, paint.blend));

    const float q = p->age / p->life;
    // b is the fraction of life at which a flash or explosion starts; e.g. timeOfExplode 0.5 gives
    // 0.5. The clamp keeps the later division by 1 - b finite.
    const float b = std::clamp(std::fabs(e.timeOfExplode) * 0.5f + 0.25f, 0.01f, 0.99f);
    // A positive timeFade fades toward death, a negative one fades in from birth; 1 - |timeFade|
    // is added and the sum capped at 1. E.g. timeFade 0.5 at three quarters of life gives 0.25 +
    // 0.5 = 0.75.
    const float lived = e.timeFade >= 0 ? (p->life - p->age) / p->life : p->age / p->life;
    const float fade = std::min(lived + (1.0f - std::fabs(e.timeFade)), 1.0f);

    switch (terminate) {
    case ETerminateType::kFade: value *= fade; break;
    case ETerminateType::kFlash:
    case ETerminateType::kFlashGlow:
        if (q < b) {
            value *= fade;
            break;
        }
        {
            paint.SetBlend(kFlashBlend);
            red = p->endRed, green = p->endGreen, blue = p->endBlue;
            // k falls from 1 at the flash's start to 0 at death, so value and width start doubled
            // and shrink back.
            const float k = 1.0f - (q - b) / (1.0f - b);
            value *= 1.0f + k;
            w *= 1.0f + k;
            size *= 0.75f;
            if (terminate == ETerminateType::kFlashGlow) {
                // The type is written to the particle, so the change outlasts this frame.
                p->type = EGlintType::kGlow1;
                size *= 1.5f;
                value = value / 2.0f + 0.25f;
            }
        }
        break;
    case ETerminateType::kExplode:
    case ETerminateType::kExplodeGlow:
    case ETerminateType::kExplodeSparks: {
        if (q < b) {
            value *= fade;
            break;
        }
        // i runs from 0 at the explosion's start to 1 at death. The copies move out to twice
        // halfSize along the phase angle; e.g. halfSize 10 and i 0.5 place them 10 pixels away.
        const float i = (q - b) / (1.0f - b);
        paint.SetBlend(kFlashBlend);
        red = p->endRed, green = p->endGreen, blue = p->endBlue;
        value = value * 1.5f * (1.1f - i);
        size = size * 0.35f * (1.75f - i);
        const float d = i * 2.0f * e.halfSize;
        const float l = std::cos(p->phase) * d;
        const float m = std::sin(p->phase) * d;
        if (terminate == ETerminateType::kExplodeGlow) {
            p->type = EGlintType::kGlow1;
            size *= 1.5f;
            value = value / 2.0f + 0.25f;
        } else if (terminate == ETerminateType::kExplodeSparks) {
            p->type = EGlintType::kRays1;
            value /= 1.5f;
            size *= 0.9f;
            rays = TruncToInt(static_cast<float>(rays) * (1.0f + std::fabs(p->phase)));
        }
        // Four copies flying apart; none at the particle's own place.
        const float x = p->x, y = p->y;
        const float offsets[4][2] = {{l, m}, {-l, m}, {m, -l}, {-l, -m}};
        for (const auto& o : offsets) {
            // The particle's position is overwritten for each copy and restored afterwards,
            // because DrawStarParticle reads the position from the particle.
            p->x = x + o[0];
            p->y = y + o[1];
            DrawStarParticle(renderer, e, p, p->type, size, w, p->angle, rays, red, green, blue, value);
        }
        p->x = x;
        p->y = y;
        // Returning skips the single draw below, since the copies have already been drawn.
        return;
    }
    default: break;
    }
    DrawStarParticle(renderer, e, p, p->type, size, w, p->angle, rays, red, green, blue, value);
}

// The rainbow setting becomes the paint's hue shift for every particle of the frame.
void SetEmitterPaint(CPaint& paint, const EmitterSettings& settings) { paint.SetHueShift(settings.glint.colorRainbow); }

void DrawStarParticles(CGlintRenderer& renderer, const EmitterSettings& settings, CStarParticle* particles,
                       int32_t count) {
    SetEmitterPaint(renderer.state.paint, settings);
    // The look is chosen once for all particles; dots skip growth, fade and termination entirely.
    const bool dots = settings.glint.type == EGlintType::kDots;
    for (int32_t i = 0; i < count; ++i) {
        if (dots)
            DrawDotParticle(renderer, &particles[i]);
        else
            DrawParticleByAge(renderer, settings, &particles[i]);
    }
}
