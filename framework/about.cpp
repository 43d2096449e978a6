#include "framework/about.h"

#include "framework/entry.h"
#include "framework/module.h"

CButtonSkins MacStyleBtnSkins(uint8_t state, bool enabled) {
    static const CButtonSkins kSkins[4] = {
        {124, 123, 125},  // normal
        {130, 129, 131},  // hover
        {133, 132, 134},  // pressed
        {127, 126, 128},  // default
    };
    const uint8_t shown = enabled && state < 4 ? state : kButtonNormal;
    return kSkins[shown];
}

bool CMacButtonModel::MouseMove(bool inside) {
    if (!enabled) return false;
    if (inside) {
        if (state == kButtonHover) return false;
        captured = true;
        state = kButtonHover;
        return true;
    }
    captured = false;
    state = Resting();
    return true;
}

bool CMacButtonModel::ButtonDown() {
    if (!enabled) return false;
    state = kButtonPressed;
    return true;
}

#if !defined(_WIN32)
// No dialog is shown here: the command asks for the host's window as on Windows and answers.
PF_Err About(PF_InData* in_data, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
    FetchHostMainWindow(in_data);
    return PF_Err_NONE;
}
#endif
