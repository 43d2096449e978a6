// The About dialog's skinned push button, as a model without windows: its states and the skin
// bitmaps each state shows. The Windows dialog draws from it; the tests check it anywhere.
#pragma once

#include <cstdint>

// The maker's web host name, shown as the dialog's link; a setting of the build.
#ifndef FX_MAKER_WEB_HOST
#define FX_MAKER_WEB_HOST "www.vantorel.com"
#endif
constexpr const char* kMakerWebHost = FX_MAKER_WEB_HOST;

constexpr int kAboutDialogId = 7771;
constexpr int kAboutVersionControl = 1033;
constexpr int kAboutLinkControl = 1004;
constexpr int kAboutCloseControl = 2;

constexpr uint8_t kButtonNormal = 0;
constexpr uint8_t kButtonHover = 1;
constexpr uint8_t kButtonPressed = 2;
constexpr uint8_t kButtonDefault = 3;

struct CButtonSkins {
    int leftCap, rightCap, middle;
};
// The skins of a state; a disabled button always shows the normal ones.
CButtonSkins MacStyleBtnSkins(uint8_t state, bool enabled);

struct CMacButtonModel {
    uint8_t state = kButtonNormal;
    bool isDefault = false;
    bool enabled = false;
    bool captured = false;

    uint8_t Resting() const { return isDefault ? kButtonDefault : kButtonNormal; }
    // Each returns true when the button must be redrawn.
    bool MouseMove(bool inside);
    bool ButtonDown();
    // The release always rests the button and sends its command.
    void ButtonUp() { state = Resting(); }
};
