#include "effects/emitter/emitter_render.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/star_drawing.h"
#include "effects/emitter/star_simulation.h"
#include "framework/random.h"
#include "framework/strip_sequence.h"
#include "geometry/emitter_frame.h"
#include "platform/platform.h"
#include "render/effect_frame.h"
#include "render/renderer.h"

namespace {

// Radians of an angle measured from straight up, clockwise in the frame.
double FromUpward(float degrees) { return (static_cast<double>(degrees) - 90.0) * std::numbers::pi / 180.0; }

// The path's shape, and the direction and emission rate that depend on it.
void ReadEmitterPath(EmitterSettings& e, CEmitterPath& path, PF_ParamDef* params[]) {
    ReadEmitterShape(path, params,
                     {kParamPath, kParamStandardPath, kParamStart, kParamControlStart, kParamEnd, kParamControlEnd});
    const double direction = FromUpward(AngleParamValue(params, kParamDirection));
    path.emitterDirection = static_cast<float>(direction);
    e.directionCos = static_cast<float>(std::cos(direction));
    e.directionSin = static_cast<float>(std::sin(direction));
    e.orientation = PopupParamChoice<EEmitterOrientation>(params, kParamOrientation);
    SetPathCompleteness(path, FixedParamValue(params, kParamCompleteness) / 100.0f);
    path.pathShift = AngleParamValue(params, kParamShift) / 360.0f;
    e.emissionRate = FixedParamValue(params, kParamIntensity) / 2.0f;
    if (path.completeness != 1) {
        const float f = path.completenessFraction;
        e.emissionRate *= path.completenessParity == 0 ? std::fabs(f) : std::fabs(1.0f - f);
    }
}

// The particles' look; sizes scaled by the frame width.
void ReadGlintParams(EmitterSettings& e, PF_ParamDef* params[], int32_t frameWidth) {
    CGlintParams& g = e.glint;
    // "Dots" is the first choice; the looks keep their numbers.
    g.type = static_cast<EGlintType>(PopupParamValue(params, kParamType) - 1);
    g.size = FixedParamValue(params, kParamSize) / 200.0f * static_cast<float>(frameWidth);
    g.width = FixedParamValue(params, kParamWidth) / 1000.0f * g.size;
    e.halfSize = g.size / 2.0f;
    g.value = FixedParamValue(params, kParamValue) / 100.0f;
    g.raysCount = SliderParamValue(params, kParamRaysCount);
    g.angle = AngleParamValue(params, kParamAngle);
    // Any value but 0 is on, not only those whose low byte is.
    g.sizeDependOnSource = params[kParamSizeDependOnSource]->u.bd.value != 0 ? 1.0f : 0.0f;
    const struct {
        float* field;
        int param;
    } percents[] = {
        {&g.sizeDispersion, kParamSizeDispersion},
        {&g.raysCountDispersion, kParamRaysCountDispersion},
        {&g.angleDispersion, kParamAngleDispersion},
        {&g.valueDispersion, kParamValueDispersion},
        {&g.colorDispersion, kParamColorDispersion},
        {&g.volumeOfHalo, kParamHaloVolume},
        {&g.sizeOfHalo, kParamHaloSize},
        {&g.volumeOfBlink, kParamBlinkVolume},
        {&g.sizeOfBlink, kParamBlinkSize},
        {&g.volumeDispersionOfElements, kParamElementVolumeDispersion},
        {&g.sizeDispersionOfElements, kParamElementSizeDispersion},
        {&g.colorDispersionOfElements, kParamElementColorDispersion},
    };
    for (const auto& p : percents) *p.field = FixedParamValue(params, p.param) / 100.0f;
    g.typeOfHalo = PopupParamChoice<EGlintHalo>(params, kParamHaloType);
    g.typeOfBlink = PopupParamChoice<EGlintBlink>(params, kParamBlinkType);
    g.colorSchema = PopupParamChoice<EColorSchema>(params, kParamColorSchema);
    g.addMode = PopupParamChoice<EAddMode>(params, kParamAddMode);
    g.colority = FixedParamValue(params, kParamColority) / 100.0f;
    g.colorityRest = 1.0f - g.colority;
    g.colorRainbow = FixedParamValue(params, kParamColorRainbow) * 5.0f;
    const PF_Pixel color = ColorParamValue(params, kParamParticleColor);
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
}

// Emission, life, motion and the variations of the drawing; speeds scaled by the resolution.
void ReadParticleSettings(EmitterSettings& e, PF_ParamDef* params[], float scale) {
    // A preset can write any count; the array is sized by it, so it stays in the declared range.
    e.maxStars = ClampToValidRange(kEmitterParams[kParamMaxStars], SliderParamValue(params, kParamMaxStars));
    e.initialSpeed = FixedParamValue(params, kParamInitialSpeed) * scale / 10.0f;
    e.speedDispersion = FixedParamValue(params, kParamSpeedDispersion) / 100.0f;
    e.directionDispersion = FixedParamValue(params, kParamDirectionDispersion) / 100.0f;
    e.growUp = FixedParamValue(params, kParamGrowUp) / 100.0f;
    e.terminateType = PopupParamChoice<ETerminateType>(params, kParamTerminateType);
    e.timeLife = FixedParamValue(params, kParamTimeLife);
    e.timeLifeDispersion = FixedParamValue(params, kParamTimeLifeDispersion) / 100.0f;
    e.timeFade = FixedParamValue(params, kParamTimeFade) / 100.0f;
    e.timeOfExplode = FixedParamValue(params, kParamTimeOfExplode) / 100.0f;
    e.terminateColorSchema = PopupParamChoice<ETerminateColorSchema>(params, kParamTerminateColorSchema);
    const PF_Pixel end = ColorParamValue(params, kParamTerminateColor);
    e.terminateRed = end.red;
    e.terminateGreen = end.green;
    e.terminateBlue = end.blue;
    e.gravity = FixedParamValue(params, kParamGravity) * scale / 100.0f;
    const float wind = FixedParamValue(params, kParamWind) * scale / 30.0f;
    const double windAngle = FromUpward(AngleParamValue(params, kParamWindDirection));
    e.windX = wind * static_cast<float>(std::cos(windAngle));
    e.windY = wind * static_cast<float>(std::sin(windAngle));
    e.oscillation = PopupParamChoice<EOscillation>(params, kParamOscillation);
    e.oscillationAmplitude = FixedParamValue(params, kParamOscillationAmplitude) / 10.0f;
    e.oscillationFrequency = FixedParamValue(params, kParamOscillationFrequency) / 100.0f;
    e.sizeOscillationAmplitude = FixedParamValue(params, kParamSizeOscillationAmplitude) / 100.0f;
    e.sizeOscillationFrequency = FixedParamValue(params, kParamSizeOscillationFrequency) / 60.0f;
    e.sizeJitter = FixedParamValue(params, kParamSizeJitter) / 30.0f;
    e.angleOscillation = PopupParamChoice<EOscillation>(params, kParamAngleOscillation);
    e.angleOscillationAmplitude = FixedParamValue(params, kParamAngleOscillationAmplitude);
    e.angleOscillationFrequency = FixedParamValue(params, kParamAngleOscillationFrequency) / 60.0f;
    e.angleJitter = FixedParamValue(params, kParamAngleJitter) * 36.0f / 100.0f;
    e.colorOscillationAmplitude = FixedParamValue(params, kParamColorOscillationAmplitude) * 255.0f / 100.0f;
    e.colorOscillationFrequency = FixedParamValue(params, kParamColorOscillationFrequency) / 60.0f;
    e.colorJitter = FixedParamValue(params, kParamColorJitter) * 255.0f / 100.0f;
}

// The record's particle array, which its node holds; null until the first render.
CStarParticle* Particles(const CSequenceData& record) { return static_cast<CStarParticle*>(record.blocks->pages); }

// Replaces the particle array when the maximum changed, keeping the oldest particles. A failed
// allocation (a maximum of 0 included) keeps the old array and its capacity.
void ResizeParticleArray(CSequenceData& record, int32_t maxStars) {
    if (record.capacity == maxStars || maxStars <= 0) return;
    auto* fresh = static_cast<CStarParticle*>(
        platform::PageAlloc(static_cast<size_t>(maxStars) * sizeof(CStarParticle)));
    if (fresh == nullptr) return;
    const int32_t kept = record.liveCount < maxStars ? record.liveCount : maxStars;
    CStarParticle* old = Particles(record);
    if (old != nullptr && kept > 0) std::memcpy(fresh, old, static_cast<size_t>(kept) * sizeof(CStarParticle));
    platform::PageFree(old);
    record.blocks->pages = fresh;
    record.capacity = maxStars;
    record.liveCount = kept;
}

bool FrameIsEmpty(const CGlintFrame& frame) { return frame.width <= 0 || frame.height <= 0; }

// Restart at a time before 1, step bookkeeping, the array sized to the maximum, and the
// working copies taken from it.
CParticleStep BeginParticleStep(CSequenceData& record, int32_t maxStars, A_long currentTime) {
    if (currentTime < 1) {
        record.liveCount = 0;
        record.stepCounter = 0;
        record.emissionAccumulator = 0;
        SeedRandom(0);
    }
    CParticleStep work;
    work.step = static_cast<float>(record.stepCounter);
    record.stepCounter += 1;
    // The array is replaced before the working copies are taken from it.
    ResizeParticleArray(record, maxStars);
    work.particles = Particles(record);
    work.liveCount = record.liveCount;
    work.emissionAccumulator = record.emissionAccumulator;
    work.capacity = work.particles != nullptr ? record.capacity : 0;
    return work;
}

void EndParticleStep(CSequenceData& record, const CParticleStep& work) {
    record.liveCount = work.liveCount;
    record.emissionAccumulator = work.emissionAccumulator;
}

// The particle record as it was before a render stepped it, put back when the host stops that
// render or memory runs out in it: the next render goes on from where the last finished one left
// off.
class CParticleRollback {
public:
    void Take(const CSequenceData& record) {
        capacity_ = record.capacity;
        stepCounter_ = record.stepCounter;
        accumulator_ = record.emissionAccumulator;
        const CStarParticle* particles = Particles(record);
        const int32_t live = particles != nullptr ? record.liveCount : 0;
        // Taken only once the copy is whole: a copy that cannot be had leaves nothing to put back
        // over a record not yet stepped.
        particles_.assign(particles, particles + live);
        taken_ = true;
    }
    bool Taken() const { return taken_; }
    void Restore(CSequenceData& record) const {
        // An array replaced for another maximum goes back to the old size (kept when it cannot).
        if (record.capacity != capacity_) ResizeParticleArray(record, capacity_);
        CStarParticle* particles = Particles(record);
        const size_t room = particles != nullptr ? static_cast<size_t>(record.capacity) : 0;
        const size_t kept = particles_.size() < room ? particles_.size() : room;
        if (kept > 0) std::memcpy(particles, particles_.data(), kept * sizeof(CStarParticle));
        record.liveCount = static_cast<int32_t>(kept);
        record.stepCounter = stepCounter_;
        record.emissionAccumulator = accumulator_;
    }

private:
    bool taken_ = false;
    int32_t capacity_ = 0;
    int32_t stepCounter_ = 0;
    float accumulator_ = 0;
    std::vector<CStarParticle> particles_;
};

// The particle record of one render: held locked from before the step to after the drawing, and
// as it was before the step, for a render the host stops.
struct CRenderRecord {
    CSequenceData* locked = nullptr;  // null while the render does not hold the record
    CParticleRollback before;
};

}  // namespace

EmitterSettings ReadEmitterSettings(PF_ParamDef* params[], const CGlintFrame& frame, CEmitterPath& path) {
    EmitterSettings settings;
    ReadEmitterPath(settings, path, params);
    ReadGlintParams(settings, params, frame.width);
    ReadParticleSettings(settings, params, frame.resolutionScale);
    settings.mix = PopupParamChoice<EMixMode>(params, kParamMix);
    return settings;
}

PF_Err EmitterSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetupModuleRecord<CSequenceData>(in_data, out_data);
}

namespace {

// The array itself is freed with the record's node.
void ClearParticles(void* locked) {
    auto* record = static_cast<CSequenceData*>(locked);
    record->liveCount = record->capacity = record->stepCounter = 0;
    record->emissionAccumulator = 0;
}

}  // namespace

PF_Err EmitterSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    return SetdownStripRecord(in_data, out_data, RecordBlocksOf<CSequenceData>, ClearParticles);
}

namespace {

// The frame's settings and the emitter path they describe.
struct CEmitterFrameSettings {
    EmitterSettings settings;
    CEmitterPath path;
    EMixMode mix{};
};

using FxPartDone = std::function<void(EEmitterRenderPart)>;

CEmitterFrameSettings ReadEmitterFrame(const CFrameInput& in, const FxPartDone& partDone) {
    partDone(EEmitterRenderPart::kClear);
    CEmitterFrameSettings frame;
    frame.settings = ReadEmitterSettings(in.params, in.frame, frame.path);
    frame.mix = frame.settings.mix;
    return frame;
}

// `record` holds the particle record while it is locked, and takes it as it was before the step.
void DrawEmitterFrame(CGlintRenderer& renderer, CRenderRecord& record, const CEmitterFrameSettings& frame,
                      const CFrameInput& in, const FxPartDone& partDone) {
    EmitterSettings settings = frame.settings;
    const CEmitterFrame emitter(frame.path, in.frame, in.in_data, &renderer.sourceMaps);
    if (!emitter.CanEmit()) settings.emissionRate = 0;
    partDone(EEmitterRenderPart::kSettings);

    // Without a record (after a flatten, before the next set-up), or with one the host cannot
    // lock, there is nothing to simulate.
    PF_InData* in_data = in.in_data;
    PF_Handle handle = in_data->sequence_data;
    if (handle != nullptr) record.locked = static_cast<CSequenceData*>(in_data->utils->host_lock_handle(handle));
    if (record.locked == nullptr) return;
    record.before.Take(*record.locked);
    CParticleStep work = BeginParticleStep(*record.locked, settings.maxStars, in_data->current_time);
    // A frame without pixels still counts its step (or restarts), but positions are fractions of
    // its size: nothing is emitted, moved or drawn in it.
    const bool drawable = !FrameIsEmpty(in.frame);
    if (drawable) StepStarParticles(in.frame, settings, work, emitter.Path(), emitter.BrightnessMap());
    partDone(EEmitterRenderPart::kSimulation);
    if (drawable) DrawStarParticles(renderer, settings, work.particles, work.liveCount);
    renderer.Flush();
    partDone(EEmitterRenderPart::kDrawing);
    EndParticleStep(*record.locked, work);
    in_data->utils->host_unlock_handle(handle);
    record.locked = nullptr;
}

}  // namespace

PF_Err RenderEmitterFrame(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output, FxRenderPartDone done,
                          void* context) {
    const FxPartDone partDone = [done, context](EEmitterRenderPart part) {
        if (done != nullptr) done(part, context);
    };
    CRenderRecord record;
    const PF_Err err = RenderEffectFrame(
        in_data, params, output, [&](const CFrameInput& in) { return ReadEmitterFrame(in, partDone); },
        [&](CGlintRenderer& renderer, const CEmitterFrameSettings& frame, const CFrameInput& in) {
            DrawEmitterFrame(renderer, record, frame, in, partDone);
        });
    // A stopped render, or one that ran out of memory, steps nothing: the record goes back to what
    // it was, locked as it still is, or locked again when the stop came after the step.
    if (err != PF_Err_NONE && record.before.Taken()) {
        if (record.locked == nullptr)
            record.locked = static_cast<CSequenceData*>(in_data->utils->host_lock_handle(in_data->sequence_data));
        if (record.locked != nullptr) record.before.Restore(*record.locked);
    }
    if (record.locked != nullptr) {
        in_data->utils->host_unlock_handle(in_data->sequence_data);
        record.locked = nullptr;
    }
    if (err == PF_Err_NONE) partDone(EEmitterRenderPart::kMix);
    return err;
}

PF_Err EmitterRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    return RenderEmitterFrame(in_data, params, output, nullptr, nullptr);
}

CPresetStrip* EmitterRecordStrips(void* record, int* count) { return RecordStripsOf<CSequenceData>(record, count); }
