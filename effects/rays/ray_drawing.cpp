/*
 * Scatters rays over one frame. DrawRays sets the paint, then fills slots up to the density. Each
 * slot gets a place, either a random point along the emitter path or a random cell of the field
 * that the brightness map accepts. For each placed slot, DrawRay then works out the size, width,
 * angle, colour and value from the glint parameters, the source pixel under the ray, the
 * oscillations and the jitters. It passes the result to the supplied drawer, and symmetric
 * orientations get a second ray turned 180 degrees. Every random term comes from Random(), so the
 * order of the calls decides which number feeds which term. The wrap, jitter and centripetal
 * helpers are also used outside this file.
 */
#include "effects/rays/ray_drawing.h"

#include <cmath>

#include "effects/rays/rays_settings.h"
#include "framework/numeric.h"
#include "framework/random.h"
#include "geometry/emitter_path.h"
#include "render/ray_polygon.h"
#include "render/renderer.h"
#include "render/source_pixels.h"

namespace {

// This is 180 divided by pi.
constexpr double kRadiansToDegrees = 57.29577951308232;

// r mod n minus an offset, as float: the shape of almost every random term here.
float Centred(int r, int n, int offset) { return static_cast<float>(r % n - offset); }

int32_t ClampChannel(int32_t c) { return c > 255 ? 255 : (c < 0 ? 0 : c); }

struct CSourceSample {
    int32_t r = 0, g = 0, b = 0;
    float alpha = 0;  // 0..1
};

template <typename T>
CSourceSample ReadSourceSample(const CGlintFrame& frame, float x, float y) {
    // Truncating and then clamping makes a place on or past the edge read the nearest edge pixel.
    int32_t xs = TruncToInt(x), ys = TruncToInt(y);
    xs = xs < 0 ? 0 : (xs > frame.width - 1 ? frame.width - 1 : xs);
    ys = ys < 0 ? 0 : (ys > frame.height - 1 ? frame.height - 1 : ys);
    CSourceSample sample;
    const T* p = SourcePixel<T>(frame, xs, ys);
    if (p == nullptr) return sample;  // the input does not reach this output pixel
    // Slot 0 holds alpha and slots 1 to 3 hold red, green and blue. The colour is scaled to 0..255
    // and alpha to 0..1.
    constexpr float k = TCDepth<T>::kColorScale;
    sample.r = TruncToInt(static_cast<float>(p[1]) / k);
    sample.g = TruncToInt(static_cast<float>(p[2]) / k);
    sample.b = TruncToInt(static_cast<float>(p[3]) / k);
    sample.alpha = static_cast<float>(p[0]) / TCDepth<T>::kMax;
    return sample;
}

CSourceSample ReadSource(const CGlintFrame& frame, float x, float y) {
    return frame.deep ? ReadSourceSample<uint16_t>(frame, x, y) : ReadSourceSample<uint8_t>(frame, x, y);
}

// The path test relies on the kinds from kPoint to kCircle being contiguous in the enum.
bool IsPathKind(EEmitterKind kind) {
    return (kind >= EEmitterKind::kPoint && kind <= EEmitterKind::kCircle) || kind == EEmitterKind::kContour;
}
bool IsFieldKind(EEmitterKind kind) { return kind == EEmitterKind::kRasterMask || kind == EEmitterKind::kWholeField; }

// What every slot of one frame reads.
struct CRaysFrame {
    CGlintRenderer& renderer;
    const RaysSettings& settings;
    const CEmitterPath& path;
    const float* brightnessMap;
    FxRayGlintDrawer draw;
    float t;                // the frame's time
    float motionAmplitude;  // of the added motion; a hundred times larger in the field modes
};

struct CRayPlace {
    float x = 0, y = 0;
    float angle = 0;   // path angle, degrees
    float weight = 1;  // completeness fade
};

CRayPlace PathPlace(const CRaysFrame& f) {
    const RaysSettings& rs = f.settings;
    const float t = f.t;
    int r = Random();
    // u starts at a random 0 to 0.999 and advances with time times speed. With 250, t = 10 and
    // speed 0.05, u is 0.25 + 0.5 = 0.75.
    float u = static_cast<float>(r % 1000) / 1000.0f + t * rs.motionSpeed;
    // Every added motion but "None" takes the same swing on a path, the unnamed one included.
    if (f.motionAmplitude != 0 && rs.addMotionType > EAddMotion::kNone) {
        const float c = std::cos(t * u * rs.motionFrequency);
        r = Random();
        u = u + (Centred(r, 2000, 1000) * f.motionAmplitude) * c;
    }
    if (rs.jittering != 0) {
        r = Random();
        // JitterInt mixes the frame time into the draw, so the jitter offset, up to half the
        // jittering in either direction, changes every frame.
        const int32_t k = JitterInt(r, t);
        u = u + static_cast<float>(k % 2000 - 1000) / 2000.0f * rs.jittering;
    }
    // Wrapping keeps u inside 0..1 for GetEmitterPoint, which returns the completeness weight.
    u = WrapUnit(u);
    CRayPlace place;
    float dirX = 0, dirY = 0, radians = 0;
    place.weight = GetEmitterPoint(f.path, u, &place.x, &place.y, &dirX, &dirY, &radians);
    place.angle = static_cast<float>(static_cast<double>(radians) * kRadiansToDegrees);
    return place;
}

struct CFieldMotion {
    float mx, my, offX, offY;
};

// False when the brightness map leaves this slot out.
bool FieldPlace(const CRaysFrame& f, float slot, const CFieldMotion& m, CRayPlace& place) {
    const CGlintFrame& frame = f.renderer.state.frame;
    const RaysSettings& rs = f.settings;
    const float t = f.t;
    const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
    // The point starts uniform over the frame and is shifted by the drift offset, which grows with
    // time along the motion direction.
    int r = Random();
    float x = static_cast<float>(r % 1000) / 1000.0f;
    r = Random();
    float y = static_cast<float>(r % 1000) / 1000.0f;
    x = x * W + m.offX;
    y = y * H + m.offY;
    const EAddMotion motion = rs.addMotionType;
    const float amp = f.motionAmplitude;
    // Swing moves the point across the motion direction, along (my, -mx). Swing uses time alone,
    // so all slots stay in phase. Swing1 adds the slot, giving each slot its own phase.
    if (amp != 0 && (motion == EAddMotion::kSwing || motion == EAddMotion::kSwing1)) {
        r = Random();
        const float sway = static_cast<float>(r % 1000) / 1000.0f + 0.25f;
        const float c = std::cos((motion == EAddMotion::kSwing ? t : t + slot) * rs.motionFrequency);
        x = x + sway * m.my * c * amp;
        y = y - sway * m.mx * c * amp;
    } else if (amp != 0 && motion == EAddMotion::kRotation) {
        r = Random();
        // The radius runs from about -0.75 to 1.25 frame widths. A negative radius also reverses
        // the direction of rotation.
        const float radius = (Centred(r, 2000, 1000) / 1000.0f + 0.25f) * W;
        float phi = (t + slot) * rs.motionFrequency;
        if (radius < 0) phi = -phi;
        x = x + radius * amp * std::cos(phi);
        y = y + radius * amp * std::sin(phi);
    }
    // A coordinate that is not a number has no place to wrap to.
    x = std::isfinite(x) ? WrapSpan(x, W) : 0.0f;
    y = std::isfinite(y) ? WrapSpan(y, H) : 0.0f;
    // A wrapped negative value can round up to exactly the span, so these clamps keep the cell
    // index inside the map.
    if (x < 0) x = 0;
    if (x >= W) x = static_cast<float>(frame.width - 1);
    if (y < 0) y = 0;
    if (y >= H) y = static_cast<float>(frame.height - 1);
    place.x = x;
    place.y = y;
    place.angle = 0;
    // The brightness map is indexed row by row, with the frame's width of cells in each row.
    const size_t cell =
        static_cast<size_t>(TruncToInt(x)) + static_cast<size_t>(TruncToInt(y)) * static_cast<size_t>(frame.width);
    // A rejected slot has still used up its random draws. The whole field accepts every cell, as
    // does a missing map.
    return f.path.emitterKind == EEmitterKind::kWholeField || f.brightnessMap == nullptr || f.brightnessMap[cell] != 0;
}

// Base angle of the orientation rule; false for a value no choice names.
bool OrientationAngle(const CRaysFrame& f, const CRayPlace& place, float& theta) {
    // With a path angle of 30, the results are: perpendicular 30, opposite 210, along 120, along
    // with symmetry -60, and random 30 plus 0 to 359.
    const float a = place.angle;
    int r = 0;
    switch (f.settings.orientation) {
    case ERaysOrientation::kCustom:
    case ERaysOrientation::kCustomSymmetry:
    case ERaysOrientation::kUnnamed: theta = 0; return true;
    case ERaysOrientation::kPerpendicularly:
    case ERaysOrientation::kPerpendicularlySymmetry: theta = a; return true;
    case ERaysOrientation::kPerpendicularlyOpposite: theta = a + 180.0f; return true;
    case ERaysOrientation::kPerpendicularlyRandom:
        // Only the random orientations draw here, so they shift every later draw of the ray.
        r = Random();
        theta = (r % 2 != 0) ? a + 180.0f : a;
        return true;
    case ERaysOrientation::kAlong: theta = a + 90.0f; return true;
    case ERaysOrientation::kAlongSymmetry: theta = a - 90.0f; return true;
    case ERaysOrientation::kRandom:
        r = Random();
        theta = static_cast<float>(r % 360) + a;
        return true;
    case ERaysOrientation::kCentripetal:
        theta = CentripetalAngle(place.x, place.y, f.settings.centripetalX, f.settings.centripetalY);
        return true;
    default: theta = 0; return false;
    }
}

// These three orientations draw a second ray turned 180 degrees.
bool Symmetric(ERaysOrientation orientation) {
    return orientation == ERaysOrientation::kCustomSymmetry || orientation == ERaysOrientation::kPerpendicularlySymmetry ||
           orientation == ERaysOrientation::kAlongSymmetry;
}

void DrawRay(const CRaysFrame& f, const CRayPlace& place, float slot) {
    const CGlintFrame& frame = f.renderer.state.frame;
    const CGlintParams& g = f.settings.glint;
    const RaysSettings& rs = f.settings;
    const float t = f.t;
    int r = Random();
    // d runs from -0.5 to 1.499, so dispersion mostly enlarges the ray. With d = 0.2, dispersion
    // 0.5 and size 100, the size is 110. Negative results stop at 0.
    const float d = Centred(r, 2000, 500) / 1000.0f;
    float size = g.size + g.size * d * g.sizeDispersion;
    if (size < 0) size = 0;
    float width = g.width + g.width * d * g.sizeDispersion;
    if (width < 0) width = 0;

    float theta = 0;
    bool drawable = OrientationAngle(f, place, theta);
    theta = theta + g.angle;
    r = Random();
    // The angle dispersion adds up to 36 degrees in either direction, times the dispersion.
    theta = theta + (static_cast<float>((r % 2000 - 1000) * 36) / 1000.0f) * g.angleDispersion;
    float value = g.value;

    const CSourceSample src = ReadSource(frame, place.x, place.y);
    if (g.sizeDependOnSource != 0) {
        // The brightest channel times alpha gives m in 0..1. The factor is 1 + 2(m - 0.5) times
        // the dependence: at full dependence, black gives 0, mid-grey gives 1 and white gives 2.
        const int32_t brightest = src.r > src.g ? (src.r > src.b ? src.r : src.b) : (src.g > src.b ? src.g : src.b);
        const float m = static_cast<float>(brightest) / 255.0f * src.alpha;
        const float k = 1.0f + 2.0f * (m - 0.5f) * g.sizeDependOnSource;
        size = size * k;
        width = width * k;
        if (size < 0) size = 0;
    }
    const EColorSchema schema = g.colorSchema;
    int32_t color[3] = {};
    const int32_t source[3] = {src.r, src.g, src.b};
    const int32_t solid[3] = {g.colorR, g.colorG, g.colorB};
    // A colority of exactly 1 takes the source as it is. Otherwise the two colours are blended: at
    // 0.25, a source of 200 and a solid of 40 give 50 + 30 = 80.
    for (int c = 0; c < 3; ++c) {
        if (schema == EColorSchema::kSolid)
            color[c] = solid[c];
        else if (g.colority == 1.0f)
            color[c] = source[c];
        else
            color[c] = TruncToInt(static_cast<float>(source[c]) * g.colority + static_cast<float>(solid[c]) * g.colorityRest);
    }
    // Other schemas make the ray undrawable, but the draws below still run, so later slots see the
    // same sequence.
    drawable = drawable && (schema == EColorSchema::kSolid || schema == EColorSchema::kSource);
    for (int c = 0; c < 3; ++c) {
        r = Random();
        // Each channel gets its own spread of up to 255 in either direction, times the colour
        // dispersion.
        const float spread = static_cast<float>((r % 2000 - 1000) * 255) / 1000.0f;
        color[c] = ClampChannel(TruncToInt(static_cast<float>(color[c]) + spread * g.colorDispersion));
    }
    r = Random();
    // The value dispersion term runs from -0.7 to 1.299 before it is scaled.
    value = value + (Centred(r, 2000, 700) / 1000.0f) * g.valueDispersion;
    if (value < 0) value = 0;
    r = Random();
    // o is drawn once per ray and shared by the angle, size and value oscillations, which sets
    // each ray's amplitude and frequency.
    const float o = Centred(r, 2000, 1000) / 1000.0f;

    // The swing modes oscillate with a cosine. The round modes turn the ray at a steady rate as
    // time grows. The synchronous forms leave out o, so every ray moves alike.
    if (rs.angleAmplitude != 0 && rs.angleOscillation != EOscillation::kNone) {
        switch (rs.angleOscillation) {
        case EOscillation::kSwing: theta = theta + (o * rs.angleAmplitude) * std::cos(t * o * rs.angleFrequency); break;
        case EOscillation::kSwingSynchronous: theta = theta + rs.angleAmplitude * std::cos(t * rs.angleFrequency); break;
        case EOscillation::kRound: theta = theta + (o * rs.angleAmplitude) * (t * rs.angleFrequency); break;
        case EOscillation::kRoundSynchronous: theta = theta + rs.angleAmplitude * (t * rs.angleFrequency); break;
        default: break;
        }
    }
    r = Random();
    theta = theta + (Centred(r, 2000, 1000) / 2000.0f) * rs.angleJittering;

    const float W = static_cast<float>(frame.width);
    // Wave takes its phase from x: ten radians across the frame width. Wave of chaos takes its
    // phase from the slot number.
    switch (rs.sizeOscillationType) {
    case ESizeOscillation::kSwing: size = size * (1.0f + (o * rs.sizeAmplitude) * std::cos(t * o * rs.sizeFrequency)); break;
    case ESizeOscillation::kWave:
        size = size * (1.0f + (o * rs.sizeAmplitude) * std::cos(t * rs.sizeFrequency + 10.0f * place.x / W));
        break;
    case ESizeOscillation::kWaveOfChaos:
        size = size * (1.0f + (o * rs.sizeAmplitude) * std::cos(t * rs.sizeFrequency + slot));
        break;
    default: break;
    }
    r = Random();
    float j = (Centred(r, 2000, 1000) / 2000.0f) * rs.sizeJittering + 1.0f;
    // The floor keeps size jitter from shrinking a ray below a tenth of its size.
    if (j <= 0.1f) j = 0.1f;
    size = size * j;

    const float c = std::cos(t * o * rs.valueFrequency);
    r = Random();
    // Dividing the amplitude by 2000 gives a swing of at most half the amplitude.
    value = value * (1.0f + (Centred(r, 2000, 1000) * (rs.valueAmplitude / 2000.0f)) * c);

    for (int k = 0; k < 3; ++k) {
        r = Random();
        const float ok = Centred(r, 2000, 1000) / 1000.0f;
        // Red follows a cosine, green a negated sine and blue a sine, each with its own random
        // amplitude and frequency.
        const float swing = (ok * rs.colorAmplitude) * (k == 0 ? std::cos(t * ok * rs.colorFrequency)
                                                                : std::sin(t * ok * rs.colorFrequency));
        color[k] = ClampChannel(TruncToInt(static_cast<float>(color[k]) + (k == 1 ? -swing : swing)));
    }

    EGlintType type = g.type;
    // A random shape picks one of the five types numbered 1 to 5 for each ray.
    if (g.type == kRandomRayShape) {
        r = Random();
        type = static_cast<EGlintType>(r % 5 + 1);
    }
    // The path's completeness weight fades the size last, after all the oscillations.
    size = size * place.weight;
    // A ray whose place or angle is not a number (a degenerate path) has nowhere to be drawn.
    if (!drawable || !std::isfinite(theta) || !std::isfinite(place.x) || !std::isfinite(place.y)) return;
    f.draw(f.renderer, type, place.x, place.y, size, width, theta, 1.0f, color[0], color[1], color[2], value);
    if (Symmetric(rs.orientation))
        f.draw(f.renderer, type, place.x, place.y, size, width, theta + 180.0f, 1.0f, color[0], color[1], color[2],
               value);
}

}  // namespace

// 2.3 becomes 0.3, 2.0 stays 1.0 rather than 0, -0.25 becomes 0.75, and 1.0 is left alone.
float WrapUnit(float u) {
    if (u > 1.0f) {
        const float r = std::fmod(u, 1.0f);
        u = r == 0.0f ? 1.0f : r;
    }
    if (u < 0.0f) {
        u = std::fmod(u, 1.0f);
        if (u < 0.0f) u += 1.0f;
    }
    return u;
}

// The result lies in 0..span: with a span of 1920, 2100 becomes 180 and -100 becomes 1820.
float WrapSpan(float x, float span) {
    if (x >= span) x = std::fmod(x, span);
    if (x < 0.0f) {
        x = std::fmod(x, span);
        if (x < 0.0f) x += span;
    }
    return x;
}

// With r = 5 and t = 2, this gives 5 + 242682.25, truncated to 242687.
int32_t JitterInt(int r, float t) {
    return TruncToInt(static_cast<double>(r) + static_cast<double>(t) * 121341.1233423);
}

// The direction from the centre to the point, in degrees, minus 90. A point to the right of the
// centre gives -90. A point on the centre has no direction and gives 0.
float CentripetalAngle(float x, float y, float cx, float cy) {
    float dx = x - cx, dy = y - cy;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length != 0) {
        dx = dx / length;
        dy = dy / length;
    }
    float phi = 0;
    if (dx == 0) {
        phi = dy >= 0 ? 1.5707964f : -1.5707964f;
    } else {
        phi = std::atan(dy / dx);
        if (dx < 0) phi = static_cast<float>(static_cast<double>(phi) + 3.141592653589793);
    }
    return static_cast<float>(static_cast<double>(phi) * kRadiansToDegrees) - 90.0f;
}

// The hue shift, the shade fading and the blend are set once per frame, before any ray is drawn.
void SetRaysPaint(CPaint& paint, const RaysSettings& settings) {
    paint.SetHueShift(settings.glint.colorRainbow);
    paint.SetShadeFading(settings.fading);
    // Another value keeps the previous frame's code.
    paint.SetBlend(BlendForAddMode(EDrawingSite::kRay, settings.glint.addMode, paint.blend));
}

void DrawRays(CGlintRenderer& renderer, const RaysSettings& settings, const CEmitterPath& path,
              const float* brightnessMap, FxRayGlintDrawer draw) {
    const CGlintFrame& glintFrame = renderer.state.frame;
    // An empty frame has no cell to sample, so no rays are drawn.
    if (glintFrame.width < 1 || glintFrame.height < 1) return;
    const EEmitterKind kind = path.emitterKind;
    const bool field = IsFieldKind(kind);
    if (!field && !IsPathKind(kind)) return;  // a kind no choice names: nothing to emit from

    SetRaysPaint(renderer.state.paint, settings);
    const float t = settings.frameTime;
    CRaysFrame frame{renderer, settings, path, brightnessMap, draw, t, settings.motionAmplitude};
    CFieldMotion motion{};
    // The drift vector has the length of the frame width. The offset moves by time times speed
    // along it, and the field modes scale the amplitude by 100.
    if (field) {
        const float W = static_cast<float>(glintFrame.width);
        motion.mx = W * std::cos(settings.motionDirection);
        motion.my = W * std::sin(settings.motionDirection);
        motion.offX = t * settings.motionSpeed * motion.mx;
        motion.offY = t * settings.motionSpeed * motion.my;
        frame.motionAmplitude = settings.motionAmplitude * 100.0f;
    }
    // Slots run while i is below the density: 3.2 gives four slots and 3 gives three. A density of
    // zero or less draws nothing.
    for (int32_t i = 0; settings.density > static_cast<float>(i); ++i) {
        const float slot = static_cast<float>(i);
        CRayPlace place;
        if (!field)
            place = PathPlace(frame);
        else if (!FieldPlace(frame, slot, motion, place))
            continue;
        DrawRay(frame, place, slot);
    }
}
