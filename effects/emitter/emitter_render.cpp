#include "effects/emitter/emitter_render.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/star_drawing.h"
#include "effects/emitter/star_simulation.h"
#include "framework/preset_library.h"
#include "framework/preset_strip.h"
#include "framework/random.h"
#include "geometry/emitter_frame.h"
#include "platform/platform.h"
#include "render/pixel_writer.h"
#include "render/renderer.h"

namespace {

// The record locked by the render in progress; null outside it, since the handle may move.
CSequenceData* g_currentRecord = nullptr;

// Radians of an angle measured from straight up, clockwise in the frame.
double FromUpward(float degrees) { return (static_cast<double>(degrees) - 90.0) * std::numbers::pi / 180.0; }

void FillEmitterPath(CEmitterPath& path, PF_ParamDef* params[]) {
    EmitterSettings& e = g_particleSettings;
    ReadEmitterShape(path, params,
                     {kParamPath, kParamStandardPath, kParamStart, kParamControlStart, kParamEnd, kParamControlEnd});
    const double direction = FromUpward(AngleParamValue(params, kParamDirection));
    path.emitterDirection = static_cast<float>(direction);
    e.directionCos = static_cast<float>(std::cos(direction));
    e.directionSin = static_cast<float>(std::sin(direction));
    e.orientation = PopupParamValue(params, kParamOrientation);
    SetPathCompleteness(path, FixedParamValue(params, kParamCompleteness) / 100.0f);
    path.pathShift = AngleParamValue(params, kParamShift) / 360.0f;
    e.emissionRate = FixedParamValue(params, kParamIntensity) / 2.0f;
    if (path.completeness != 1) {
        const float f = path.completenessFraction;
        e.emissionRate *= path.completenessParity == 0 ? std::fabs(f) : std::fabs(1.0f - f);
    }
}

void FillGlintParams(CGlintRenderState& s, PF_ParamDef* params[]) {
    CGlintParams& g = s.glint;
    g.type = static_cast<uint8_t>(PopupParamValue(params, kParamType) - 1);
    g.size = FixedParamValue(params, kParamSize) / 200.0f * static_cast<float>(s.width);
    g.width = FixedParamValue(params, kParamWidth) / 1000.0f * g.size;
    g_particleSettings.halfSize = g.size / 2.0f;
    g.value = FixedParamValue(params, kParamValue) / 100.0f;
    g.raysCount = params[kParamRaysCount]->u.sd.value;
    g.angle = AngleParamValue(params, kParamAngle);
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
    g.typeOfHalo = PopupParamValue(params, kParamHaloType);
    g.typeOfBlink = PopupParamValue(params, kParamBlinkType);
    g.colorSchema = PopupParamValue(params, kParamColorSchema);
    g.addMode = PopupParamValue(params, kParamAddMode);
    g.colority = FixedParamValue(params, kParamColority) / 100.0f;
    g.colorityRest = 1.0f - g.colority;
    g.colorRainbow = FixedParamValue(params, kParamColorRainbow) * 5.0f;
    s.hueShift = g.colorRainbow;
    const PF_Pixel color = params[kParamParticleColor]->u.cd.value;
    g.colorR = color.red;
    g.colorG = color.green;
    g.colorB = color.blue;
}

void FillParticleSettings(const CGlintRenderState& s, PF_ParamDef* params[]) {
    EmitterSettings& e = g_particleSettings;
    const float scale = s.resolutionScale;
    // A preset can write any count; the array is sized by it, so it stays in the declared range.
    e.maxStars = ClampToValidRange(kEmitterParams[kParamMaxStars], params[kParamMaxStars]->u.sd.value);
    e.initialSpeed = FixedParamValue(params, kParamInitialSpeed) * scale / 10.0f;
    e.speedDispersion = FixedParamValue(params, kParamSpeedDispersion) / 100.0f;
    e.directionDispersion = FixedParamValue(params, kParamDirectionDispersion) / 100.0f;
    e.growUp = FixedParamValue(params, kParamGrowUp) / 100.0f;
    e.terminateType = PopupParamValue(params, kParamTerminateType);
    e.timeLife = FixedParamValue(params, kParamTimeLife);
    e.timeLifeDispersion = FixedParamValue(params, kParamTimeLifeDispersion) / 100.0f;
    e.timeFade = FixedParamValue(params, kParamTimeFade) / 100.0f;
    e.timeOfExplode = FixedParamValue(params, kParamTimeOfExplode) / 100.0f;
    e.terminateColorSchema = PopupParamValue(params, kParamTerminateColorSchema);
    const PF_Pixel end = params[kParamTerminateColor]->u.cd.value;
    e.terminateRed = end.red;
    e.terminateGreen = end.green;
    e.terminateBlue = end.blue;
    e.gravity = FixedParamValue(params, kParamGravity) * scale / 100.0f;
    const float wind = FixedParamValue(params, kParamWind) * scale / 30.0f;
    const double windAngle = FromUpward(AngleParamValue(params, kParamWindDirection));
    e.windX = wind * static_cast<float>(std::cos(windAngle));
    e.windY = wind * static_cast<float>(std::sin(windAngle));
    e.oscillation = PopupParamValue(params, kParamOscillation);
    e.oscillationAmplitude = FixedParamValue(params, kParamOscillationAmplitude) / 10.0f;
    e.oscillationFrequency = FixedParamValue(params, kParamOscillationFrequency) / 100.0f;
    e.sizeOscillationAmplitude = FixedParamValue(params, kParamSizeOscillationAmplitude) / 100.0f;
    e.sizeOscillationFrequency = FixedParamValue(params, kParamSizeOscillationFrequency) / 60.0f;
    e.sizeJitter = FixedParamValue(params, kParamSizeJitter) / 30.0f;
    e.angleOscillation = PopupParamValue(params, kParamAngleOscillation);
    e.angleOscillationAmplitude = FixedParamValue(params, kParamAngleOscillationAmplitude);
    e.angleOscillationFrequency = FixedParamValue(params, kParamAngleOscillationFrequency) / 60.0f;
    e.angleJitter = FixedParamValue(params, kParamAngleJitter) * 36.0f / 100.0f;
    e.colorOscillationAmplitude = FixedParamValue(params, kParamColorOscillationAmplitude) * 255.0f / 100.0f;
    e.colorOscillationFrequency = FixedParamValue(params, kParamColorOscillationFrequency) / 60.0f;
    e.colorJitter = FixedParamValue(params, kParamColorJitter) * 255.0f / 100.0f;
}

// Replaces the particle array when the maximum changed, keeping the oldest particles. A failed
// allocation (a maximum of 0 included) keeps the old array and its capacity.
void ResizeParticleArray(CSequenceData& record, int32_t maxStars) {
    if (record.capacity == maxStars || maxStars <= 0) return;
    auto* fresh = static_cast<CStarParticle*>(
        platform::PageAlloc(static_cast<size_t>(maxStars) * sizeof(CStarParticle)));
    if (fresh == nullptr) return;
    const int32_t kept = record.liveCount < maxStars ? record.liveCount : maxStars;
    if (record.particles != nullptr && kept > 0)
        std::memcpy(fresh, record.particles, static_cast<size_t>(kept) * sizeof(CStarParticle));
    platform::PageFree(record.particles);
    record.particles = fresh;
    record.capacity = maxStars;
    record.liveCount = kept;
}

bool FrameIsEmpty(const CGlintRenderState& s) { return s.width <= 0 || s.height <= 0; }

// Emitter, glint and particle settings from the parameters (the frame set up already).
void FillEmitterSettings(CEmitterPath& path, CGlintRenderState& s, PF_ParamDef* params[]) {
    FillEmitterPath(path, params);
    FillGlintParams(s, params);
    FillParticleSettings(s, params);
}

// Restart at a time before 1, step bookkeeping, the array sized to the maximum, and the
// working copies taken from it.
void BeginParticleStep(CSequenceData& record, A_long currentTime) {
    EmitterSettings& e = g_particleSettings;
    if (currentTime < 1) {
        record.liveCount = 0;
        record.stepCounter = 0;
        record.emissionAccumulator = 0;
        SeedRandom(0);
    }
    e.step = static_cast<float>(record.stepCounter);
    record.stepCounter += 1;
    // The array is replaced before the working copies are taken from it.
    ResizeParticleArray(record, e.maxStars);
    e.particles = record.particles;
    e.liveCount = record.liveCount;
    e.emissionAccumulator = record.emissionAccumulator;
    e.capacity = record.particles != nullptr ? record.capacity : 0;
}

void EndParticleStep(CSequenceData& record) {
    const EmitterSettings& e = g_particleSettings;
    record.liveCount = e.liveCount;
    record.emissionAccumulator = e.emissionAccumulator;
}

// The particle record as it was before a render stepped it, put back when the host stops that
// render: the next render goes on from where the last finished one left off.
class CParticleRollback {
public:
    void Take(const CSequenceData& record) {
        taken_ = true;
        capacity_ = record.capacity;
        stepCounter_ = record.stepCounter;
        accumulator_ = record.emissionAccumulator;
        const int32_t live = record.particles != nullptr ? record.liveCount : 0;
        particles_.assign(record.particles, record.particles + live);
    }
    bool Taken() const { return taken_; }
    void Restore(CSequenceData& record) const {
        // An array replaced for another maximum goes back to the old size (kept when it cannot).
        if (record.capacity != capacity_) ResizeParticleArray(record, capacity_);
        const size_t room = record.particles != nullptr ? static_cast<size_t>(record.capacity) : 0;
        const size_t kept = particles_.size() < room ? particles_.size() : room;
        if (kept > 0) std::memcpy(record.particles, particles_.data(), kept * sizeof(CStarParticle));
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


}  // namespace

PF_Err EmitterSequenceSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    PF_Handle handle = in_data->utils->host_new_handle(sizeof(CSequenceData));
    out_data->sequence_data = handle;
    if (handle == nullptr) return kSequenceHandleFailure;
    auto* record = static_cast<CSequenceData*>(in_data->utils->host_lock_handle(handle));
    std::memset(record, 0, sizeof *record);
    record->strips = new (std::nothrow) CPresetStrip[2];
    if (record->strips != nullptr) {
        record->stripCount = 2;
        for (int i = 0; i < 2; ++i) LoadPresetSection(record->strips[i], kEmitterStripSets[i]);
    }
    in_data->utils->host_unlock_handle(handle);
    out_data->flat_sdata_size = sizeof(CSequenceData);
    return PF_Err_NONE;
}

PF_Err EmitterSequenceSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    PF_Handle handle = in_data->sequence_data;
    if (handle == nullptr) return PF_Err_NONE;
    auto* record = static_cast<CSequenceData*>(in_data->utils->host_lock_handle(handle));
    platform::PageFree(record->particles);
    record->particles = nullptr;
    record->liveCount = record->capacity = record->stepCounter = 0;
    record->emissionAccumulator = 0;
    delete[] record->strips;
    record->strips = nullptr;
    record->stripCount = 0;
    in_data->utils->host_unlock_handle(handle);
    in_data->utils->host_dispose_handle(handle);
    in_data->sequence_data = nullptr;
    out_data->sequence_data = nullptr;
    return PF_Err_NONE;
}

namespace {

// `before` takes the particle record as it was before the step, for a render the host stops.
void DrawEmitterFrame(CGlintRenderer& renderer, CParticleRollback& before, PF_InData* in_data, PF_ParamDef* params[],
                      PF_LayerDef* output, FxRenderPartDone done, void* context) {
    auto partDone = [done, context](EEmitterRenderPart part) {
        if (done != nullptr) done(part, context);
    };
    CGlintRenderState& s = renderer.state;
    renderer.SetupFrame(in_data, &params[kParamInput]->u.ld, output);
    partDone(EEmitterRenderPart::kClear);
    CEmitterPath path;
    FillEmitterSettings(path, s, params);
    const CEmitterFrame emitter(path, s, in_data);
    if (!emitter.CanEmit()) g_particleSettings.emissionRate = 0;
    partDone(EEmitterRenderPart::kSettings);

    // Without a record (after a flatten, before the next set-up) there is nothing to simulate.
    PF_Handle handle = in_data->sequence_data;
    if (handle != nullptr && !FrameIsEmpty(s)) {
        g_currentRecord = static_cast<CSequenceData*>(in_data->utils->host_lock_handle(handle));
        before.Take(*g_currentRecord);
        BeginParticleStep(*g_currentRecord, in_data->current_time);
        StepStarParticles(s, emitter.Path(), emitter.BrightnessMap());
        partDone(EEmitterRenderPart::kSimulation);
        DrawStarParticles(renderer);
        renderer.Flush();
        partDone(EEmitterRenderPart::kDrawing);
        EndParticleStep(*g_currentRecord);
        in_data->utils->host_unlock_handle(handle);
        g_currentRecord = nullptr;
    }

    const uint8_t mix = PopupParamValue(params, kParamMix);
    if (mix == 2 || mix == 3) MixWithOriginal(FrameTarget(s), mix);
    partDone(EEmitterRenderPart::kMix);
}

}  // namespace

PF_Err RenderEmitterFrame(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output, FxRenderPartDone done,
                          void* context) {
    CGlintRenderer& renderer = ModuleRenderer();
    CParticleRollback before;
    const PF_Err err = renderer.RunInterruptible(
        in_data, [&] { DrawEmitterFrame(renderer, before, in_data, params, output, done, context); });
    // A stopped render steps nothing: the record goes back to what it was, locked as it still is,
    // or locked again when the stop came after the step.
    if (err != PF_Err_NONE && before.Taken()) {
        if (g_currentRecord == nullptr)
            g_currentRecord = static_cast<CSequenceData*>(in_data->utils->host_lock_handle(in_data->sequence_data));
        before.Restore(*g_currentRecord);
    }
    if (g_currentRecord != nullptr) {
        in_data->utils->host_unlock_handle(in_data->sequence_data);
        g_currentRecord = nullptr;
    }
    return err;
}

PF_Err EmitterRender(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
    return RenderEmitterFrame(in_data, params, output, nullptr, nullptr);
}

CPresetStrip* EmitterRecordStrips(void* record, int* count) {
    auto* data = static_cast<CSequenceData*>(record);
    *count = data != nullptr ? data->stripCount : 0;
    return data != nullptr ? data->strips : nullptr;
}
