// The preset file reader and applier on arbitrary bytes, over one parameter of every type.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/preset_library.h"

namespace {

// Every suite request gets the same zero-filled param-utils suite and a success code, so the
// applier can run without a host.
int32_t AcquireSuite(const char*, int32_t, const void** suite) {
    static const PF_ParamUtilsSuite2 kParamUtils = {};
    *suite = &kParamUtils;
    return 0;
}
int32_t ReleaseSuite(const char*, int32_t) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const struct {
        const char* name;
        A_long type;
    } kParams[] = {{"Layer", PF_Param_LAYER},       {"Count", PF_Param_SLIDER},   {"Size", PF_Param_FIX_SLIDER},
                   {"Angle", PF_Param_ANGLE},       {"On", PF_Param_CHECKBOX},    {"Color", PF_Param_COLOR},
                   {"Start", PF_Param_POINT},       {"Mode", PF_Param_POPUP},     {"Fade", PF_Param_FLOAT_SLIDER},
                   {"", PF_Param_GROUP_END},        {"Group", PF_Param_GROUP_START}};
    constexpr int kN = sizeof kParams / sizeof kParams[0];
    PF_ParamDef defs[kN] = {};
    PF_ParamDef* list[kN];
    // Each name copy stops one byte short of the buffer, and defs was zero-filled, so every name
    // stays terminated.
    for (int i = 0; i < kN; ++i) {
        std::strncpy(defs[i].name, kParams[i].name, sizeof defs[i].name - 1);
        defs[i].param_type = kParams[i].type;
        list[i] = &defs[i];
    }
    // Only the integer slider and the float slider get nonzero upper bounds; every other range
    // stays zeroed.
    defs[1].u.sd.valid_max = 100;
    defs[8].u.fs_d.valid_max = 1.0f;
    SPBasicSuite basic{};
    basic.AcquireSuite = AcquireSuite;
    basic.ReleaseSuite = ReleaseSuite;
    PF_InData in{};
    PF_OutData out{};
    in.pica_basicP = &basic;
    in.width = 1920;
    in.height = 1080;
    // The reader runs over the raw fuzz bytes, and the applier's result is ignored: only a crash
    // or a sanitizer report counts.
    CPresetReader reader(data, size);
    ApplyPresetValues(reader, kN, &in, &out, list);
    return 0;
}
