#include "tests/presets/preset_test_host.h"

#include <cstdlib>
#include <cstring>

#include "tools/fxhost/drawbot_soft.h"

namespace {

// The free suite callbacks reach the host only through this pointer, so only the last constructed
// host is consulted; any destructor clears it.
CPresetTestHost* g_host = nullptr;
int g_acquired = 0;

PF_Err UpdateParamUI(PF_ProgPtr, A_long, const PF_ParamDef*) { return PF_Err_NONE; }
const PF_ParamUtilsSuite2 kParamUtils = [] {
    PF_ParamUtilsSuite2 suite{};
    suite.PF_UpdateParamUI = UpdateParamUI;
    return suite;
}();

int32_t AcquireSuite(const char* name, int32_t version, const void** suite) {
    *suite = nullptr;
    // A withheld suite is refused before any lookup, so it never reaches the counter.
    if (g_host != nullptr && g_host->withheld == name) return 1;
    if (std::strcmp(name, kPFParamUtilsSuite) == 0 && version == kPFParamUtilsSuiteVersion2)
        *suite = &kParamUtils;
    else
        *suite = SoftDrawbotSuite(name, version);
    // A name or version that neither branch knows returns 1 and is not counted.
    if (*suite == nullptr) return 1;
    ++g_acquired;
    return 0;
}

int32_t ReleaseSuite(const char*, int32_t) {
    --g_acquired;
    return 0;
}

}  // namespace

CPresetTestHost::CPresetTestHost() {
    basic.AcquireSuite = AcquireSuite;
    basic.ReleaseSuite = ReleaseSuite;
    in.pica_basicP = &basic;
    g_host = this;
    g_acquired = 0;
}

CPresetTestHost::~CPresetTestHost() { g_host = nullptr; }

int CPresetTestHost::Acquired() const { return g_acquired; }

std::string FixtureFolder() {
    const char* root = std::getenv("FX_SOURCE_DIR");
    // The environment variable wins over the compiled-in root; the trailing backslash lets callers
    // append names in Windows index form.
    return std::string(root != nullptr ? root : FX_SOURCE_DIR) + "/tests/presets/fixtures\\";
}

std::string FixturePath(const std::string& name) { return FixtureFolder() + name; }

PF_ParamDef MakeParam(const char* name, A_long type) {
    PF_ParamDef param{};
    std::strncpy(param.name, name, sizeof param.name - 1);
    param.param_type = type;
    return param;
}
