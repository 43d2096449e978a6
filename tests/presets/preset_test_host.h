// A small host for the preset tests: a basic suite that hands out the soft drawing suites and a
// parameter utilities suite, and can be told to withhold one by name.
#pragma once

#include <string>
#include <vector>

#include "host/pf_api.h"

struct CPresetTestHost {
    PF_InData in{};
    PF_OutData out{};
    SPBasicSuite basic{};
    std::string withheld;  // a suite name the host refuses; empty: none

    CPresetTestHost();
    ~CPresetTestHost();
    int Acquired() const;  // suites acquired and not yet released
};

// A fixture file's path in the source tree, with backslashes as a Windows index would write it.
std::string FixturePath(const std::string& name);
std::string FixtureFolder();  // ends with a backslash

PF_ParamDef MakeParam(const char* name, A_long type);
