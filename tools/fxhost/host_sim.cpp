/*
 * Simulates the host side of the effect calling convention. CHostSim owns, in guarded blocks, each
 * record it hands a module, fills the input record and callback tables once in its constructor,
 * and routes every command through Send. Send copies the host's parameter list into guarded slots
 * and calls the entry point. It then aborts the process if a guard was overwritten or a host-only
 * field changed, copies the slots back, reads the output record and carries the sequence data on.
 * The static callbacks reach the host through s_current, which the constructor and Send set, so
 * they serve one host at a time. The functions below convert parameter values to and from
 * command-line text.
 */
#include "tools/fxhost/host_sim.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tools/fxhost/record_fields.h"

// The callbacks use it without a check, so they may only arrive while a CHostSim exists.
CHostSim* CHostSim::s_current = nullptr;

namespace {
// The main window the host reports: on Windows no window (dialogs then have no owner), elsewhere
// any recognisable value.
#if defined(_WIN32)
void* const kMainWindow = nullptr;
#else
void* const kMainWindow = reinterpret_cast<void*>(0x6D61696E);
#endif
// The callbacks ignore the PF_ProgPtr they are given, so this value only has to be recognisable.
PF_ProgPtr const kEffectRef = reinterpret_cast<PF_ProgPtr>(0xEFFEC7);
}  // namespace

namespace {

// The layer fields the host fills beside the pixels: the whole frame as extent, square pixels,
// no origin offset.
void CompleteWorld(PF_LayerDef& world) {
    // Fills the geometry fields the host adds beside the pixels, for the input layer and for the
    // output layer before each render.
    world.extent_hint = PF_Rect{0, 0, world.width, world.height};
    world.pix_aspect_ratio = PF_RationalScale{1, 1};
    world.origin_x = 0;
    world.origin_y = 0;
}

// The order must match the intact array in CheckGuards, since both are indexed alike; any index
// past the table is named "record".
const char* RecordName(size_t index) {
    static const char* const kNames[] = {"input record", "output record", "utility callbacks", "basic suite",
                                         "parameter utilities suite", "event window", "event window handle",
                                         "output layer", "event record", "changed-parameter record"};
    return index < sizeof kNames / sizeof kNames[0] ? kNames[index] : "record";
}

}  // namespace

// Binding in and out to the guarded records relies on inRecord_ and outRecord_ being declared
// before in and out.
CHostSim::CHostSim() : in(*inRecord_), out(*outRecord_) {
    // Callbacks reach the host that was made or called last.
    s_current = this;
    utils_->get_platform_data = GetPlatformData;
    utils_->host_new_handle = NewHandle;
    utils_->host_lock_handle = LockHandle;
    utils_->host_unlock_handle = UnlockHandle;
    utils_->host_dispose_handle = DisposeHandle;
    basic_->AcquireSuite = AcquireSuite;
    basic_->ReleaseSuite = ReleaseSuite;
    paramUtils_->PF_UpdateParamUI = UpdateParamUI;
    // Registered as a suite, so that AcquireSuite can hand out the parameter utilities.
    AddSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2, paramUtils_.Get());
    window_->w_type = PF_Window_EFFECT;
    *windowHandle_ = window_.Get();

    in.inter.add_param = AddParam;
    in.inter.abort = Abort;
    in.inter.progress = Progress;
    in.inter.register_ui = RegisterUI;
    in.utils = utils_.Get();
    in.effect_ref = kEffectRef;
    in.quality = PF_Quality_HI;
    in.version = kHostSpecVersion;
    // A time step, total time and scale of 1 stand for a single frame; Render widens total_time
    // when current_time moves past it.
    in.time_step = 1;
    in.total_time = 1;
    in.local_time_step = 1;
    in.time_scale = 1;
    in.field = 0;  // whole frames, no fields
    in.downsample_x = PF_RationalScale{1, 1};
    in.downsample_y = PF_RationalScale{1, 1};
    in.pixel_aspect_ratio = PF_RationalScale{1, 1};
    in.pica_basicP = basic_.Get();

    // Slot 0 is always the input layer; Render fills it, and FindParam starts after it.
    PF_ParamDef layer{};
    layer.param_type = PF_Param_LAYER;
    params_.push_back(layer);
}

// Frees the handles the module never disposed. s_current is cleared only if it is this host, so
// destroying an older host leaves a newer one current.
CHostSim::~CHostSim() {
    for (std::vector<uint8_t>* block : handles_) delete block;
    if (s_current == this) s_current = nullptr;
}

// Event and changed-parameter extras are copied into guarded records, so writes past their end hit
// the guards. The event extra is copied back, which lets the caller see what the module wrote; the
// changed-parameter extra is not.
PF_Err CHostSim::Call(PF_EntryPointFunc entry, PF_Cmd cmd, void* extra) {
    if (cmd == PF_Cmd_EVENT && extra != nullptr) {
        *eventExtra_ = *static_cast<PF_EventExtra*>(extra);
        const PF_Err err = Send(entry, cmd, eventExtra_.Get(), nullptr);
        *static_cast<PF_EventExtra*>(extra) = *eventExtra_;
        return err;
    }
    if (cmd == PF_Cmd_USER_CHANGED_PARAM && extra != nullptr) {
        *changedExtra_ = *static_cast<PF_UserChangedParamExtra*>(extra);
        return Send(entry, cmd, changedExtra_.Get(), nullptr);
    }
    return Send(entry, cmd, extra, nullptr);
}

// The factor is clamped to 1..8, and the scale is 1/factor on both axes. The layer size given here
// is the full-resolution size that Render reports.
void CHostSim::SetDownsample(int factor, int layerWidth, int layerHeight) {
    downsample_ = std::clamp(factor, 1, 8);
    layerWidth_ = layerWidth;
    layerHeight_ = layerHeight;
    const PF_RationalScale scale{1, static_cast<A_u_long>(downsample_)};
    in.downsample_x = scale;
    in.downsample_y = scale;
}

PF_Err CHostSim::Render(PF_EntryPointFunc entry, PF_LayerDef* input, PF_LayerDef* output) {
    params_[0].u.ld = *input;
    CompleteWorld(params_[0].u.ld);
    const bool reduced = downsample_ > 1;
    // At reduced resolution the input record keeps the full layer size while the pixels are
    // smaller. A 1920-wide layer at factor 2 has a 960-wide input but in.width 1920.
    in.width = reduced ? layerWidth_ : input->width;
    in.height = reduced ? layerHeight_ : input->height;
    in.extent_hint = PF_Rect{0, 0, input->width, input->height};
    // In 64 bits: a time at the end of the range plus a step leaves 32 bits; the total stays in them.
    const int64_t end = int64_t{in.current_time} + in.time_step;
    // total_time only grows. With current_time 5 and step 1, a smaller total becomes 6.
    if (in.total_time < end) in.total_time = static_cast<A_long>(std::min<int64_t>(end, INT32_MAX));
    // Point values in pixels of the reduced layer for this command only.
    std::vector<std::pair<size_t, PF_PointDef>> held;
    // Integer division of the 16.16 values: a point at 100.0 becomes 50.0 at factor 2, truncated
    // toward zero.
    for (size_t i = 0; reduced && i < params_.size(); ++i) {
        PF_PointDef& point = params_[i].u.td;
        if (params_[i].param_type != PF_Param_POINT) continue;
        held.emplace_back(i, point);
        point.x_value /= downsample_;
        point.y_value /= downsample_;
    }
    // The counters describe this render only; Cancelled measures its timeout from renderStart_.
    abortCalls_ = progressCalls_ = 0;
    lastProgress_ = lastProgressTotal_ = 0;
    renderStart_ = std::chrono::steady_clock::now();
    // Abort and Progress calls from any other thread are counted in offThread_.
    renderThread_ = std::this_thread::get_id();
    PF_Err err = PF_Err_NONE;
    if (output == nullptr) {
        err = Send(entry, PF_Cmd_RENDER, nullptr, nullptr);
    } else {
        *outputLayer_ = *output;
        CompleteWorld(*outputLayer_);
        // The caller's layer goes into the guarded output layer and is copied back after the
        // command, so the module's writes reach the caller.
        err = Send(entry, PF_Cmd_RENDER, nullptr, outputLayer_.Get());
        *output = *outputLayer_;
    }
    // The saved full-resolution values overwrite the points, so any point value the module wrote
    // during the render is dropped.
    for (const auto& [i, point] : held) params_[i].u.td = point;
    return err;
}

// The order matters. Guards are checked before any value is taken back, and host-only fields are
// checked before TakeParamsBack overwrites the host's copy with the module's.
PF_Err CHostSim::Send(PF_EntryPointFunc entry, PF_Cmd cmd, void* extra, PF_LayerDef* output) {
    s_current = this;
    HandParams();
    // The count includes the layer in slot 0.
    in.num_params = static_cast<A_long>(params_.size());
    PF_InData handedIn;
    // A byte copy from before the call, so that CheckHostFields can compare field by field.
    std::memcpy(&handedIn, &in, sizeof in);
    const PF_Err err = entry(cmd, &in, &out, paramPointers_.data(), output, extra);
    CheckGuards(cmd);
    CheckHostFields(cmd, handedIn);
    TakeParamsBack();
    ReadOutData(cmd);
    // What the module hands back as its record is what the host passes from now on.
    if (cmd == PF_Cmd_SEQUENCE_SETUP || cmd == PF_Cmd_SEQUENCE_RESETUP || cmd == PF_Cmd_SEQUENCE_SETDOWN ||
        cmd == PF_Cmd_SEQUENCE_FLATTEN)
        in.sequence_data = out.sequence_data;
    return err;
}

// Each definition goes over in a guarded copy of the host's record size; what the module writes
// into it (values of an applied preset, change flags) comes back after the command.
void CHostSim::HandParams() {
    while (paramSlots_.size() < params_.size()) paramSlots_.push_back(std::make_unique<TCGuardedRecord<PF_ParamDef>>());
    // Slots only grow and stay allocated across commands. The pointer array is rebuilt each time,
    // since a reallocated params_ moves nothing in the slots.
    paramPointers_.clear();
    for (size_t i = 0; i < params_.size(); ++i) {
        // Byte for byte, so that the copy compares equal to the host's own after the command.
        std::memcpy(paramSlots_[i]->Get(), &params_[i], sizeof(PF_ParamDef));
        paramPointers_.push_back(paramSlots_[i]->Get());
    }
}

void CHostSim::TakeParamsBack() {
    // Parameters added during the command are already the host's own.
    const size_t handed = std::min(paramPointers_.size(), params_.size());
    // Whole definitions are copied back; CheckHostFields has already checked that only the allowed
    // fields differ.
    for (size_t i = 0; i < handed; ++i) params_[i] = *paramPointers_[i];
}

// Version and flags are taken only at global setup. strnlen keeps a return_msg with no terminator
// within the array.
void CHostSim::ReadOutData(PF_Cmd cmd) {
    if (cmd == PF_Cmd_GLOBAL_SETUP) {
        moduleVersion = out.my_version;
        moduleFlags = out.out_flags;
        moduleFlags2 = out.out_flags2;
    }
    if (out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE)
        message.assign(out.return_msg, strnlen(out.return_msg, sizeof out.return_msg));
}

// Checks every guarded record at every command, but only the parameter slots handed over this
// time.
void CHostSim::CheckGuards(PF_Cmd cmd) const {
    const bool intact[] = {inRecord_.GuardIntact(), outRecord_.GuardIntact(), utils_.GuardIntact(),
                           basic_.GuardIntact(), paramUtils_.GuardIntact(), window_.GuardIntact(),
                           windowHandle_.GuardIntact(), outputLayer_.GuardIntact(), eventExtra_.GuardIntact(),
                           changedExtra_.GuardIntact()};
    std::string damaged;
    for (size_t i = 0; i < sizeof intact / sizeof intact[0]; ++i)
        if (!intact[i]) damaged += std::string(" the ") + RecordName(i);
    for (size_t i = 0; i < paramPointers_.size(); ++i)
        if (!paramSlots_[i]->GuardIntact()) damaged += " parameter " + std::to_string(i);
    if (damaged.empty()) return;
    // The process stops at the first command that damaged a guard, before anything the module
    // wrote is used.
    std::fprintf(stderr, "fxhost: command %d wrote past the end of:%s\n", cmd, damaged.c_str());
    std::abort();
}

// The input record and the definitions as handed over are the host's: only values and change
// flags come back, at the commands where the host takes them (the host's own interface updates
// are in its copy already).
void CHostSim::CheckHostFields(PF_Cmd cmd, const PF_InData& handedIn) const {
    // ChangedInputFields gives the names of the input-record fields that differ from the copy made
    // before the call.
    std::string changed;
    for (const std::string& field : ChangedInputFields(handedIn, in)) changed += " the input record's " + field + ",";
    // Values and change flags may come back only at these two commands; at any other command,
    // changing them aborts.
    const bool valuesWritable = cmd == PF_Cmd_EVENT || cmd == PF_Cmd_USER_CHANGED_PARAM;
    const size_t handed = std::min(paramPointers_.size(), params_.size());
    for (size_t i = 0; i < handed; ++i)
        for (const std::string& field : ChangedParamFields(params_[i], *paramPointers_[i], valuesWritable))
            changed += " parameter " + std::to_string(i) + "'s " + field + ",";
    if (changed.empty()) return;
    // Drops the comma after the last field.
    changed.pop_back();
    std::fprintf(stderr, "fxhost: command %d wrote what only the host writes:%s\n", cmd, changed.c_str());
    std::abort();
}

// Registering the same name and version again replaces the earlier table.
void CHostSim::AddSuite(const std::string& name, int32_t version, const void* suite) {
    suites_[{name, version}] = suite;
}

// Skips slot 0, and the first match wins; -1 when no parameter has that name.
int CHostSim::FindParam(const std::string& name) const {
    for (size_t i = 1; i < params_.size(); ++i)
        if (name == params_[i].name) return static_cast<int>(i);
    return -1;
}

// Answers only the main-window query, writing the window through data.
PF_Err CHostSim::GetPlatformData(PF_ProgPtr, A_long which, void* data) {
    if (which != PF_PlatData_MAIN_WND || data == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *static_cast<void**>(data) = kMainWindow;
    return PF_Err_NONE;
}

// Fails once when failNextHandle_ is set, which clears it, and fails for any size above 4 GiB;
// exactly 4 GiB is allowed. New blocks are zero-filled.
PF_Handle CHostSim::NewHandle(uint64_t size) {
    if (s_current->failNextHandle_ || size > (uint64_t{1} << 32)) {
        s_current->failNextHandle_ = false;
        return nullptr;
    }
    auto* block = new std::vector<uint8_t>(size);
    s_current->handles_.insert(block);
    return reinterpret_cast<PF_Handle>(block);
}

// A countdown of 3 makes the third lock return null. The countdown then stays at 0 and later locks
// succeed; a failed lock is not counted as held.
void* CHostSim::LockHandle(PF_Handle h) {
    auto* block = reinterpret_cast<std::vector<uint8_t>*>(h);
    if (h == nullptr || s_current->handles_.count(block) == 0) {
        std::fprintf(stderr, "fxhost: lock of an unknown handle\n");
        std::abort();
    }
    if (s_current->locksBeforeFailure_ > 0 && --s_current->locksBeforeFailure_ == 0) return nullptr;
    // Move the contents to a new block, as a host may between locks.
    std::vector<uint8_t> moved(block->begin(), block->end());
    // After the swap, the handle owns a new buffer and the old one is freed. A pointer kept from
    // an earlier lock no longer reaches the data.
    block->swap(moved);
    ++s_current->locksHeld_;
    return block->data();
}

// Checks neither the handle nor whether it is locked; unbalanced unlocks show as a negative
// locksHeld_.
void CHostSim::UnlockHandle(PF_Handle) { --s_current->locksHeld_; }

// Disposing of an unknown or already disposed handle aborts; a handle still locked may be
// disposed.
void CHostSim::DisposeHandle(PF_Handle h) {
    auto* block = reinterpret_cast<std::vector<uint8_t>*>(h);
    if (s_current->handles_.erase(block) == 0) {
        std::fprintf(stderr, "fxhost: dispose of an unknown handle\n");
        std::abort();
    }
    delete block;
}

// Only appending (index -1) is accepted. failAddParamAt_ is compared with the current count, layer
// included, so a value of 3 fails the parameter that would become index 3.
PF_Err CHostSim::AddParam(PF_ProgPtr, A_long index, PF_ParamDef* def) {
    CHostSim& host = *s_current;
    if (index != -1 || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    if (static_cast<int>(host.params_.size()) == host.failAddParamAt_) return host.failAddParamError_;
    host.params_.push_back(*def);
    return PF_Err_NONE;
}

// Two independent triggers: atAbortCall below 1 turns off the call-count one, and a negative
// afterMs turns off the timer. Once atAbortCall 2 is reached, every later Abort and Progress call
// also reports a cancel.
bool CHostSim::Cancelled() const {
    if (cancel.atAbortCall >= 1 && abortCalls_ >= cancel.atAbortCall) return true;
    if (cancel.afterMs < 0) return false;
    return std::chrono::steady_clock::now() - renderStart_ >= std::chrono::milliseconds(cancel.afterMs);
}

PF_Err CHostSim::Abort(PF_ProgPtr) {
    CHostSim& host = *s_current;
    if (std::this_thread::get_id() != host.renderThread_) ++host.offThread_;
    ++host.abortCalls_;
    return host.Cancelled() ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

// Keeps the last position and total, and shows them if a display callback is set.
PF_Err CHostSim::Progress(PF_ProgPtr, A_long current, A_long total) {
    CHostSim& host = *s_current;
    if (std::this_thread::get_id() != host.renderThread_) ++host.offThread_;
    ++host.progressCalls_;
    host.lastProgress_ = current;
    host.lastProgressTotal_ = total;
    if (host.showProgress) host.showProgress(current, total);
    return host.Cancelled() ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

// Copies the module's record; only the last registration is kept.
PF_Err CHostSim::RegisterUI(PF_ProgPtr, PF_CustomUIInfo* info) {
    s_current->registeredUI = *info;
    s_current->uiRegistered = true;
    return PF_Err_NONE;
}

// A withheld name fails at every version. A non-zero result is failure, with suite left null.
// suitesHeld_ counts acquisitions minus releases.
int32_t CHostSim::AcquireSuite(const char* name, int32_t version, const void** suite) {
    CHostSim& host = *s_current;
    *suite = nullptr;
    if (host.withheld_.count(name) != 0) return 1;
    auto found = host.suites_.find({name, version});
    if (found == host.suites_.end()) return 1;
    // A suite registered as null is answered as given but not held: nothing will release it.
    *suite = found->second;
    if (*suite != nullptr) ++host.suitesHeld_;
    return 0;
}

// Any release lowers the count, whatever name it gives.
int32_t CHostSim::ReleaseSuite(const char*, int32_t) {
    --s_current->suitesHeld_;
    return 0;
}

// The layer in slot 0 is refused. Writing the flags into the slot as well keeps the host's copy
// and the module's equal, so CheckHostFields finds no change.
PF_Err CHostSim::UpdateParamUI(PF_ProgPtr, A_long index, const PF_ParamDef* def) {
    CHostSim& host = *s_current;
    if (index <= 0 || index >= static_cast<A_long>(host.params_.size()) || def == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    // The host takes the interface state from the copy; the value stays the host's own. The
    // definition the module holds for this command shows the new state too.
    host.params_[index].ui_flags = def->ui_flags;
    host.params_[index].flags = def->flags;
    if (static_cast<size_t>(index) < host.paramPointers_.size()) {
        host.paramPointers_[index]->ui_flags = def->ui_flags;
        host.paramPointers_[index]->flags = def->flags;
    }
    host.log.push_back("update " + std::to_string(index));
    return PF_Err_NONE;
}

// ---------------------------------------------------------------- values

void SetDefaultValue(PF_ParamDef& def, int layerWidth, int layerHeight) {
    // Types with no default value here, such as layer, group, custom and path, are left unchanged.
    switch (def.param_type) {
    case PF_Param_SLIDER: def.u.sd.value = def.u.sd.dephault; break;
    case PF_Param_FIX_SLIDER: def.u.fd.value = def.u.fd.dephault; break;
    case PF_Param_FLOAT_SLIDER: def.u.fs_d.value = def.u.fs_d.dephault; break;
    case PF_Param_ANGLE: def.u.ad.value = def.u.ad.dephault; break;
    case PF_Param_CHECKBOX: def.u.bd.value = def.u.bd.dephault; break;
    case PF_Param_COLOR: def.u.cd.value = def.u.cd.dephault; break;
    case PF_Param_POPUP: def.u.pd.value = def.u.pd.dephault; break;
    // x_dephault 50.0 (3276800) on a 1920-wide layer gives 3276800 x 1920 / 100 = 62914560, which
    // is 960.0 pixels; the 64-bit product cannot overflow.
    case PF_Param_POINT:
        // Percent of the layer, 16.16, to pixels of the layer, 16.16.
        def.u.td.x_value = static_cast<PF_Fixed>(static_cast<int64_t>(def.u.td.x_dephault) * layerWidth / 100);
        def.u.td.y_value = static_cast<PF_Fixed>(static_cast<int64_t>(def.u.td.y_dephault) * layerHeight / 100);
        break;
    default: break;
    }
}

namespace {

// Comma-separated numbers in the classic locale, so the decimal point is always '.'. A part with
// anything but trailing spaces after its number, or one that is not finite, fails the whole text,
// as does empty text.
bool ParseNumbers(const std::string& text, std::vector<double>& numbers) {
    std::stringstream stream(text);
    stream.imbue(std::locale::classic());
    std::string part;
    while (std::getline(stream, part, ',')) {
        std::istringstream one(part);
        one.imbue(std::locale::classic());
        double v = 0;
        if (!(one >> v) || !std::isfinite(v)) return false;
        one >> std::ws;
        if (!one.eof()) return false;
        numbers.push_back(v);
    }
    return !numbers.empty();
}

// Rounds to 16.16 and saturates at the 32-bit limits; 1.5 gives 98304.
PF_Fixed ToFixed(double v) {
    const double scaled = std::round(v * 65536.0);
    if (scaled >= 2147483647.0) return 2147483647;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return static_cast<PF_Fixed>(scaled);
}

// Splits at '|' and keeps empty names: "A||B" gives "A", "", "B". A null list gives no names.
std::vector<std::string> PopupNames(const PF_ParamDef& def) {
    std::vector<std::string> names;
    if (def.u.pd.namesptr == nullptr) return names;
    std::string all = def.u.pd.namesptr;
    size_t start = 0;
    for (;;) {
        const size_t bar = all.find('|', start);
        names.push_back(all.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return names;
}

}  // namespace

// Returns empty on success. Otherwise it returns what was expected, and def is left unchanged.
std::string SetParamFromText(PF_ParamDef& def, const std::string& text) {
    std::vector<double> n;
    switch (def.param_type) {
    case PF_Param_SLIDER:
        if (!ParseNumbers(text, n) || n.size() != 1 || n[0] != std::floor(n[0])) return "a whole number";
        if (n[0] < def.u.sd.valid_min || n[0] > def.u.sd.valid_max)
            return "a number from " + std::to_string(def.u.sd.valid_min) + " to " + std::to_string(def.u.sd.valid_max);
        def.u.sd.value = static_cast<A_long>(n[0]);
        return "";
    case PF_Param_FIX_SLIDER: {
        if (!ParseNumbers(text, n) || n.size() != 1) return "a number";
        // The limits are compared in 16.16, after the text is rounded to it.
        const PF_Fixed v = ToFixed(n[0]);
        if (v < def.u.fd.valid_min || v > def.u.fd.valid_max)
            return "a number from " + std::to_string(def.u.fd.valid_min / 65536.0) + " to " +
                   std::to_string(def.u.fd.valid_max / 65536.0);
        def.u.fd.value = v;
        return "";
    }
    case PF_Param_FLOAT_SLIDER:
        if (!ParseNumbers(text, n) || n.size() != 1) return "a number";
        def.u.fs_d.value = n[0];
        return "";
    case PF_Param_ANGLE:
        // 32000 degrees is 2097152000 in 16.16, just within 32 bits.
        if (!ParseNumbers(text, n) || n.size() != 1 || std::fabs(n[0]) > 32000) return "an angle in degrees";
        def.u.ad.value = ToFixed(n[0]);
        return "";
    case PF_Param_CHECKBOX:
        // Only the exact texts "0" and "1" are taken.
        if (text != "0" && text != "1") return "0 or 1";
        def.u.bd.value = text == "1";
        return "";
    case PF_Param_COLOR:
        if (!ParseNumbers(text, n) || n.size() != 3) return "a colour r,g,b from 0 to 255";
        for (double c : n)
            if (c < 0 || c > 255 || c != std::floor(c)) return "a colour r,g,b from 0 to 255";
        // PF_Pixel holds alpha first, and the colour is given opaque.
        def.u.cd.value = PF_Pixel{255, static_cast<uint8_t>(n[0]), static_cast<uint8_t>(n[1]), static_cast<uint8_t>(n[2])};
        return "";
    case PF_Param_POINT:
        if (!ParseNumbers(text, n) || n.size() != 2 || std::fabs(n[0]) > 30000 || std::fabs(n[1]) > 30000)
            return "a point x,y in pixels of the layer";
        def.u.td.x_value = ToFixed(n[0]);
        def.u.td.y_value = ToFixed(n[1]);
        return "";
    // A name match wins over a number, and choices count from 1: with names "A|B", "B" sets 2.
    case PF_Param_POPUP: {
        const std::vector<std::string> names = PopupNames(def);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) {
                def.u.pd.value = static_cast<A_long>(i + 1);
                return "";
            }
        if (ParseNumbers(text, n) && n.size() == 1 && n[0] >= 1 && n[0] <= def.u.pd.num_choices && n[0] == std::floor(n[0])) {
            def.u.pd.value = static_cast<A_long>(n[0]);
            return "";
        }
        std::string expected = "a choice number from 1 to " + std::to_string(def.u.pd.num_choices) + " or one of:";
        for (const std::string& name : names) expected += " \"" + name + "\"";
        return expected;
    }
    case PF_Param_PATH: {
        // The ID of one of the layer's masks, as the mask file names it; 0 chooses none.
        char* end = nullptr;
        const unsigned long long id = std::strtoull(text.c_str(), &end, 10);
        // The leading-digit test rejects a sign or leading space, which strtoull would accept.
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || *end != '\0' || id > UINT32_MAX)
            return "a mask ID: 0 (no mask) or a whole number up to 4294967295";
        def.u.path_d.path_id = static_cast<PF_PathID>(id);
        return "";
    }
    default: return "nothing: this parameter has no value";
    }
}

// Empty for types with no value shown here; fixed and angle values are printed as decimals from
// 16.16.
std::string ParamValueText(const PF_ParamDef& def) {
    char text[128] = "";
    switch (def.param_type) {
    case PF_Param_SLIDER:
        std::snprintf(text, sizeof text, "%d [%d..%d]", def.u.sd.value, def.u.sd.valid_min, def.u.sd.valid_max);
        break;
    case PF_Param_FIX_SLIDER:
        std::snprintf(text, sizeof text, "%g [%g..%g]", def.u.fd.value / 65536.0, def.u.fd.valid_min / 65536.0,
                      def.u.fd.valid_max / 65536.0);
        break;
    case PF_Param_FLOAT_SLIDER: std::snprintf(text, sizeof text, "%g", def.u.fs_d.value); break;
    case PF_Param_ANGLE: std::snprintf(text, sizeof text, "%g deg", def.u.ad.value / 65536.0); break;
    case PF_Param_CHECKBOX: std::snprintf(text, sizeof text, "%d", def.u.bd.value); break;
    case PF_Param_COLOR:
        std::snprintf(text, sizeof text, "%d,%d,%d", def.u.cd.value.red, def.u.cd.value.green, def.u.cd.value.blue);
        break;
    case PF_Param_POINT:
        std::snprintf(text, sizeof text, "%g,%g", def.u.td.x_value / 65536.0, def.u.td.y_value / 65536.0);
        break;
    case PF_Param_POPUP: {
        const std::vector<std::string> names = PopupNames(def);
        const A_long v = def.u.pd.value;
        // A value outside the name list prints its name as "?".
        std::snprintf(text, sizeof text, "%d (%s) of %d", v,
                      v >= 1 && v <= static_cast<A_long>(names.size()) ? names[v - 1].c_str() : "?", def.u.pd.num_choices);
        break;
    }
    case PF_Param_NO_DATA: std::snprintf(text, sizeof text, "panel %d x %d", def.ui_width, def.ui_height); break;
    case PF_Param_PATH: std::snprintf(text, sizeof text, "path %u", def.u.path_d.path_id); break;
    default: break;
    }
    return text;
}

// Short type names for the printed listing; unknown types print "?".
const char* ParamTypeName(A_long type) {
    switch (type) {
    case PF_Param_LAYER: return "layer";
    case PF_Param_SLIDER: return "slider";
    case PF_Param_FIX_SLIDER: return "fixed";
    case PF_Param_ANGLE: return "angle";
    case PF_Param_CHECKBOX: return "checkbox";
    case PF_Param_COLOR: return "colour";
    case PF_Param_POINT: return "point";
    case PF_Param_POPUP: return "popup";
    case PF_Param_FLOAT_SLIDER: return "float";
    case PF_Param_NO_DATA: return "custom";
    case PF_Param_PATH: return "path";
    case PF_Param_GROUP_START: return "group";
    case PF_Param_GROUP_END: return "end";
    default: return "?";
    }
}
