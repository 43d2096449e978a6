// What names the module to the host and finds its presets.
#pragma once

#include "framework/module.h"

constexpr CModuleIdentity kFlareIdentity = {
    "TervoLensFlare64.AEX",
    "Kelvane - Flare",
    "Ruvudi (Lens Flare)",
    "\\LensFlare\\",
    "lensflare.prs",
    127,
};
