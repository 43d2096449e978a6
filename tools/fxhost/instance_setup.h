// What the reference host does around a module's renders: global, parameter and per-instance
// set-up with the defaults, a preset file and the user's values, and the set-downs after. Shared by
// fxhost and the benchmark that drives the built modules, so both set an instance up alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/pf_api.h"
#include "tools/fxhost/host_sim.h"

struct CInstanceSettings {
    std::string preset;  // a preset file applied over the defaults; empty for none
    std::string mask;    // a mask path file served by the path suites; empty for none
    std::vector<std::pair<std::string, std::string>> sets;  // (name, value) in the panel's units
    std::vector<std::string> withheld;                      // suites the host refuses
};

// Returns an empty string, or what failed (the instance is then not usable). What the module
// passed over in silence (a file that is no preset, lines of a preset that name no parameter)
// goes to *warnings, a line each, when it is given.
std::string SetUpInstance(CHostSim& host, PF_EntryPointFunc entry, const CInstanceSettings& settings, int width,
                          int height, std::vector<std::string>* warnings = nullptr);

// Sequence and global set-down; returns the leaks found after them, a line each, or nothing.
std::string TearDownInstance(CHostSim& host, PF_EntryPointFunc entry);
