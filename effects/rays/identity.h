// What names the module to the host and finds its presets.
#pragma once

#include "framework/module.h"

constexpr CModuleIdentity kRaysIdentity = {
    "TervoRays64.AEX",
    "Kelvane - Rays",
    "Ruvudi (Rays)",
    "\\Rays\\",
    "Rays.prs",
    59,
};
