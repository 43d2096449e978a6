// A stand-in for the host: the records, callbacks, handles, parameter list and suites a module
// sees, driven one command at a time, laid out and filled as the host does. Used by the reference
// host and by end-to-end tests.
//
// Every record handed to a module (the input and output records, each parameter definition, the
// layers, the extra record of a command, the callback tables, the event window) lies in its own
// block followed by guard bytes; they are checked after every command, and a module that wrote
// past the end of a record stops the host with a message that names it. So does a module that
// changed a field of the input record or of a definition as handed over, naming the field: a
// module writes its output record and the output layer, and of a definition only its value and
// change flags, at an event or a changed parameter.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/pf_api.h"
#include "tools/fxhost/guarded_record.h"

// The interface version the reference host reports: that of host SDK release 17.1.2.
constexpr PF_SpecVersion kHostSpecVersion = {13, 20};

class CHostSim {
    // First, so that the public references below are bound to constructed records.
    TCGuardedRecord<PF_InData> inRecord_;
    TCGuardedRecord<PF_OutData> outRecord_;

public:
    CHostSim();
    ~CHostSim();
    CHostSim(const CHostSim&) = delete;
    CHostSim& operator=(const CHostSim&) = delete;

    // Sends one command to the module's entry point with this host's records. The extra record
    // of an event or a changed parameter is handed over in a guarded copy and copied back.
    PF_Err Call(PF_EntryPointFunc entry, PF_Cmd cmd, void* extra = nullptr);
    PF_Err Render(PF_EntryPointFunc entry, PF_LayerDef* input, PF_LayerDef* output);
    // Renders from now on as the host renders a preview at 1/factor resolution (1 to 8): the
    // layers handed over are that much smaller, the input record keeps the layer's full size and
    // says 1/factor in its downsample factors, and point values arrive in pixels of the smaller
    // layer. The stored values stay in pixels of the full layer.
    void SetDownsample(int factor, int layerWidth, int layerHeight);

    // The effect panel's window, as the handle an event record carries.
    PF_ContextH EffectWindow() { return windowHandle_.Get(); }

    // Suites, looked up by name and version; a withheld suite is refused. A suite added as null
    // is answered with success and a null table, as a broken host might.
    void AddSuite(const std::string& name, int32_t version, const void* suite);
    void Withhold(const std::string& name) { withheld_.insert(name); }
    long SuitesHeld() const { return suitesHeld_; }

    // Handles: every lock moves the block, so a pointer kept across commands shows.
    long HandlesOutstanding() const { return static_cast<long>(handles_.size()); }
    // Locks not yet matched by an unlock.
    long LocksHeld() const { return locksHeld_; }
    void FailNextHandle() { failNextHandle_ = true; }
    // The `n`-th lock from now on (counted from 1) answers null, as a host short of memory may;
    // 0 never.
    void FailLock(long n) { locksBeforeFailure_ = n; }

    // The user's cancel, as the abort and progress callbacks answer it (PF_Interrupt_CANCEL):
    // once `afterMs` milliseconds of the render command in progress have passed, or from the
    // `atAbortCall`-th call of abort in that command on (counted from 1); -1 never.
    struct CCancel {
        long afterMs = -1;
        long atAbortCall = -1;
    };
    CCancel cancel;
    // Shown for each progress call of a render (fxhost draws a bar); may be empty.
    std::function<void(A_long current, A_long total)> showProgress;
    // The last render command's calls of abort and progress, and the last progress it reported.
    long AbortCalls() const { return abortCalls_; }
    long ProgressCalls() const { return progressCalls_; }
    A_long LastProgress() const { return lastProgress_; }
    A_long LastProgressTotal() const { return lastProgressTotal_; }
    // Calls of abort and progress that came on another thread than the one that sent the render.
    long CallbacksOffThread() const { return offThread_; }

    // Parameters as the module declared them, with their current values and interface state.
    std::vector<PF_ParamDef>& Params() { return params_; }
    int FindParam(const std::string& name) const;
    // Fail the add_param call with this index (counted from 1 for the first parameter after the layer).
    void FailAddParamAt(int index, PF_Err error) { failAddParamAt_ = index, failAddParamError_ = error; }

    PF_InData& in;
    PF_OutData& out;
    PF_CustomUIInfo registeredUI{};
    bool uiRegistered = false;
    std::vector<std::string> log;  // interface updates and redraw requests, for tests
    // What the host reads of the output record: the module's answers to global set-up, and the
    // last message the module asked to show.
    A_u_long moduleVersion = 0;
    PF_OutFlags moduleFlags = 0;
    PF_OutFlags2 moduleFlags2 = 0;
    std::string message;

private:
    static CHostSim* s_current;

    static PF_Err GetPlatformData(PF_ProgPtr, A_long which, void* data);
    static PF_Handle NewHandle(uint64_t size);
    static void* LockHandle(PF_Handle h);
    static void UnlockHandle(PF_Handle h);
    static void DisposeHandle(PF_Handle h);
    static PF_Err AddParam(PF_ProgPtr, A_long index, PF_ParamDef* def);
    static PF_Err Abort(PF_ProgPtr);
    static PF_Err Progress(PF_ProgPtr, A_long current, A_long total);
    static PF_Err RegisterUI(PF_ProgPtr, PF_CustomUIInfo* info);
    static int32_t AcquireSuite(const char* name, int32_t version, const void** suite);
    static int32_t ReleaseSuite(const char* name, int32_t version);
    static PF_Err UpdateParamUI(PF_ProgPtr, A_long index, const PF_ParamDef* def);

    PF_Err Send(PF_EntryPointFunc entry, PF_Cmd cmd, void* extra, PF_LayerDef* output);
    bool Cancelled() const;
    void HandParams();
    void TakeParamsBack();
    void ReadOutData(PF_Cmd cmd);
    void CheckGuards(PF_Cmd cmd) const;
    void CheckHostFields(PF_Cmd cmd, const PF_InData& handedIn) const;

    TCGuardedRecord<PF_UtilCallbacks> utils_;
    TCGuardedRecord<SPBasicSuite> basic_;
    TCGuardedRecord<PF_ParamUtilsSuite2> paramUtils_;
    TCGuardedRecord<PF_Context> window_;
    TCGuardedRecord<PF_Context*> windowHandle_;
    TCGuardedRecord<PF_LayerDef> outputLayer_;
    TCGuardedRecord<PF_EventExtra> eventExtra_;
    TCGuardedRecord<PF_UserChangedParamExtra> changedExtra_;
    std::vector<std::unique_ptr<TCGuardedRecord<PF_ParamDef>>> paramSlots_;
    std::map<std::pair<std::string, int32_t>, const void*> suites_;
    std::set<std::string> withheld_;
    long suitesHeld_ = 0;
    std::set<std::vector<uint8_t>*> handles_;
    bool failNextHandle_ = false;
    long locksBeforeFailure_ = 0;
    long locksHeld_ = 0;
    std::vector<PF_ParamDef> params_;
    std::vector<PF_ParamDef*> paramPointers_;  // the guarded copies handed to the module
    int failAddParamAt_ = -1;
    int downsample_ = 1;
    int layerWidth_ = 0, layerHeight_ = 0;
    PF_Err failAddParamError_ = 0;
    std::chrono::steady_clock::time_point renderStart_{};
    std::thread::id renderThread_{};
    std::atomic<long> offThread_{0};
    long abortCalls_ = 0;
    long progressCalls_ = 0;
    A_long lastProgress_ = 0;
    A_long lastProgressTotal_ = 0;
};

// Default value of a declared parameter as the host sets it before the first render. Point
// defaults are declared in percent of the layer; they become pixels of a layer of this size.
void SetDefaultValue(PF_ParamDef& def, int layerWidth, int layerHeight);

// Parses a value in the units of the effect panel into the parameter ("12.5", "x,y", "r,g,b",
// popup number or name). Returns an empty string, or what was expected.
std::string SetParamFromText(PF_ParamDef& def, const std::string& text);

// The value as the effect panel shows it.
std::string ParamValueText(const PF_ParamDef& def);
const char* ParamTypeName(A_long type);
