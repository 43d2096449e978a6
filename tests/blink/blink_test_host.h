// The blink handlers driven in this process through the reference host's records.
#pragma once

#include "framework/module.h"
#include "tests/support/effect_test_host.h"

// The blink handlers in the test row while a host lives; the framework's refresh runs the rule
// for the test row's indices, and the rule acts on "Type of blink" alone.
class CBlinkHost : public CEffectTestHost {
public:
    // Parameter set-up and defaults for a layer of this size; the layer starts transparent.
    CBlinkHost(int width = 48, int height = 32, bool deep = false);
    ~CBlinkHost();

    void SetPopup(int k, A_long value) { Param(k).u.pd.value = value; }
    void SetCheckbox(int k, bool on) { Param(k).u.bd.value = on ? 1 : 0; }
    void SetSlider(int k, A_long value) { Param(k).u.sd.value = value; }
    void SetPosition(float x, float y);

    // A render at the host's current time.
    PF_Err Render() { return RenderFrame(); }
};
