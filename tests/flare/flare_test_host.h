// The lens-flare handlers driven in this process through the reference host's records.
#pragma once

#include "tests/support/effect_test_host.h"

#include "effects/flare/lens_flare_render.h"
#include "framework/module.h"

// The test program carries the module's own row, so its entry point dispatches as the module does.
constexpr PF_EntryPointFunc FlareTestEntry = EntryPointFunc;

class CFlareHost : public CEffectTestHost {
public:
    // Parameter set-up and defaults for a layer of this size; the layer starts transparent.
    CFlareHost(int width = 16, int height = 12, bool deep = false);
    ~CFlareHost();

    // Every element switched off.
    void AllElementsOff();
    // The settings the render reads from the current values, for an output `width` pixels wide.
    CLensFlareSettings FillSettings(int width, A_long time = 0);
};
