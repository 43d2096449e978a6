// A stand-in for the host: the records, callbacks, handles, parameter list and suites a module
// sees, driven one command at a time. Used by the reference host and by end-to-end tests.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/pf_api.h"

class CHostSim {
public:
    CHostSim();
    ~CHostSim();
    CHostSim(const CHostSim&) = delete;
    CHostSim& operator=(const CHostSim&) = delete;

    // Sends one command to the module's entry point with this host's records.
    PF_Err Call(PF_EntryPointFunc entry, PF_Cmd cmd, void* extra = nullptr);
    PF_Err Render(PF_EntryPointFunc entry, PF_LayerDef* input, PF_LayerDef* output);

    // Suites, looked up by name and version; a withheld suite is refused.
    void AddSuite(const std::string& name, int32_t version, const void* suite);
    void Withhold(const std::string& name) { withheld_.insert(name); }
    long SuitesHeld() const { return suitesHeld_; }

    // Handles: every lock moves the block, so a pointer kept across commands shows.
    long HandlesOutstanding() const { return static_cast<long>(handles_.size()); }
    void FailNextHandle() { failNextHandle_ = true; }

    // Parameters as the module declared them, with their current values and interface state.
    std::vector<PF_ParamDef>& Params() { return params_; }
    int FindParam(const std::string& name) const;
    // Fail the add_param call with this index (counted from 1 for the first parameter after the layer).
    void FailAddParamAt(int index, PF_Err error) { failAddParamAt_ = index, failAddParamError_ = error; }

    PF_InData in{};
    PF_OutData out{};
    PF_CustomUIInfo registeredUI{};
    bool uiRegistered = false;
    std::vector<std::string> log;  // interface updates and redraw requests, for tests

private:
    struct CHandle {
        std::vector<uint8_t>* block;
    };
    static CHostSim* s_current;

    static PF_Err GetPlatformData(PF_ProgPtr, A_long which, void* data);
    static PF_Handle NewHandle(uint64_t size);
    static void* LockHandle(PF_Handle h);
    static void UnlockHandle(PF_Handle h);
    static void DisposeHandle(PF_Handle h);
    static PF_Err AddParam(PF_ProgPtr, A_long index, PF_ParamDef* def);
    static PF_Err RegisterUI(PF_ProgPtr, PF_CustomUIInfo* info);
    static int32_t AcquireSuite(const char* name, int32_t version, const void** suite);
    static int32_t ReleaseSuite(const char* name, int32_t version);
    static PF_Err UpdateParamUI(PF_ProgPtr, A_long index, const PF_ParamDef* def);

    PF_UtilCallbacks utils_{};
    SPBasicSuite basic_{};
    PF_ParamUtilsSuite2 paramUtils_{};
    std::map<std::pair<std::string, int32_t>, const void*> suites_;
    std::set<std::string> withheld_;
    long suitesHeld_ = 0;
    std::set<std::vector<uint8_t>*> handles_;
    bool failNextHandle_ = false;
    std::vector<PF_ParamDef> params_;
    std::vector<PF_ParamDef*> paramPointers_;
    int failAddParamAt_ = -1;
    PF_Err failAddParamError_ = 0;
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
