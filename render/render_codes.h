// Which blend code each "Add mode" value selects where an element is drawn: the one table the
// drawing sites read. What each code does is the kernels' table, kBlendCodes.
#pragma once

#include "render/glint_params.h"
#include "render/kernels/kernel_codes.h"

// Where an element is drawn decides which blend code each "Add mode" value selects.
enum class EDrawingSite : uint8_t {
    kParticle,         // every particle type but the two glows
    kParticleGlow,     // "Type glow1" and "Type glow2"
    kRay,              // rays effect
    kHaloSimple,
    kHaloNormalOrStar,
    kBlinkRingOrRainbow,
    kBlinkBlink,
    kHighlightLow,     // highlight types 1 to 5
    kHighlightHigh,    // highlight types 6 to 10
    kBlinkEffect,
    kSunshade,         // the lens flare's sunshade, its "Shunshade add mode" switch read as the value
};

// The codes "Add mode" 1, 2 and 3 select at a site. Any other value takes the code of 3, or, at a
// site that keeps it, leaves the code the last drawing set.
struct CAddModeRow {
    EDrawingSite site;
    EBlend codes[3];
    bool otherKeeps;
};

inline constexpr CAddModeRow kAddModeTable[] = {
    {EDrawingSite::kParticle, {EBlend::kCover, EBlend::kAdd, EBlend::kLightenRaise}, false},
    {EDrawingSite::kParticleGlow, {EBlend::kAddFullGlow, EBlend::kAddFull, EBlend::kLightenRaise}, false},
    {EDrawingSite::kRay, {EBlend::kCover, EBlend::kAdd, EBlend::kLightenRaise}, true},
    {EDrawingSite::kHaloSimple, {EBlend::kCover, EBlend::kAdd, EBlend::kLightenRaise}, false},
    {EDrawingSite::kHaloNormalOrStar, {EBlend::kAddFull, EBlend::kAddFullClamped, EBlend::kLightenRaise}, false},
    {EDrawingSite::kBlinkRingOrRainbow, {EBlend::kCover, EBlend::kAddFullClamped, EBlend::kLightenRaise}, false},
    {EDrawingSite::kBlinkBlink, {EBlend::kAddFull, EBlend::kAddFullClamped, EBlend::kLightenRaise}, false},
    {EDrawingSite::kHighlightLow, {EBlend::kCover, EBlend::kAddFullClamped, EBlend::kLightenRaise}, false},
    {EDrawingSite::kHighlightHigh, {EBlend::kAdd, EBlend::kAddFullClamped, EBlend::kLightenRaise}, false},
    {EDrawingSite::kBlinkEffect, {EBlend::kCoverMasked, EBlend::kLightenMasked, EBlend::kLightenRaiseMasked}, true},
    {EDrawingSite::kSunshade, {EBlend::kAdd, EBlend::kLighten, EBlend::kLighten}, false},
};

// The code `addMode` selects at `site`; `current` is the code the last drawing set.
constexpr EBlend BlendForAddMode(EDrawingSite site, EAddMode addMode, EBlend current) {
    for (const CAddModeRow& row : kAddModeTable) {
        if (row.site != site) continue;
        switch (addMode) {
            case EAddMode::kMode1: return row.codes[0];
            case EAddMode::kMode2: return row.codes[1];
            case EAddMode::kMode3: return row.codes[2];
            default: return row.otherKeeps ? current : row.codes[2];
        }
    }
    return current;
}
