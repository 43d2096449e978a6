// What names the module to the host and finds its presets.
#pragma once

#include "framework/module.h"

constexpr CModuleIdentity kEmitterIdentity = {
    "TervoWaterFall64.AEX",
    "Kelvane - Cindrel",
    "Ruvudi (Waterfall)",
    "\\Waterfall\\",
    "Waterfall.prs",
    82,
};
