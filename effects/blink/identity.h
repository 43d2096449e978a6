// What names the module to the host and finds its presets.
#pragma once

#include "framework/module.h"

constexpr CModuleIdentity kBlinkIdentity = {
    "TervoVirur64.AEX",
    "Kelvane - Blink",
    "Ruvudi (Twinkor)",
    "\\Virur\\",
    "Virur.prs",
    17,
};
