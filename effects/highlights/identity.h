// What names the module to the host and finds its presets.
#pragma once

#include "framework/module.h"

constexpr CModuleIdentity kHighlightsIdentity = {
    "TervoHiLight64.AEX",
    "Kelvane - HighLight",
    "Ruvudi (HighLight)",
    "\\HighLight\\",
    "highlight.prs",
    68,
};
