// The About dialog's skinned button: the skins of each state and how the pointer moves it.
#include <gtest/gtest.h>

#include "framework/about.h"

namespace {

// MacStyleBtnSkins gives the left cap, right cap and middle skins for a state. A disabled button
// and an unknown state such as 9 both fall back to the normal state's skins.
TEST(AboutButtonTest, EachStateShowsItsSkinsAndADisabledButtonTheNormalOnes) {
    const struct {
        uint8_t state;
        bool enabled;
        int left, right, middle;
    } cases[] = {
        {kButtonNormal, true, 124, 123, 125},  {kButtonHover, true, 130, 129, 131},
        {kButtonPressed, true, 133, 132, 134}, {kButtonDefault, true, 127, 126, 128},
        {kButtonPressed, false, 124, 123, 125}, {kButtonDefault, false, 124, 123, 125},
        {9, true, 124, 123, 125},
    };
    for (const auto& c : cases) {
        const CButtonSkins skins = MacStyleBtnSkins(c.state, c.enabled);
        EXPECT_EQ(skins.leftCap, c.left) << int(c.state);
        EXPECT_EQ(skins.rightCap, c.right) << int(c.state);
        EXPECT_EQ(skins.middle, c.middle) << int(c.state);
    }
}

// MouseMove returns true only when the state changed and a redraw is due. Entering captures the
// pointer; leaving releases it and goes back to Resting(), which is the default state for a
// default button.
TEST(AboutButtonTest, TheDefaultButtonRestsInItsDefaultStateAfterHoverAndLeave) {
    CMacButtonModel button;
    button.isDefault = true;
    button.enabled = true;
    button.state = button.Resting();
    EXPECT_EQ(button.state, kButtonDefault);
    EXPECT_TRUE(button.MouseMove(true));
    EXPECT_EQ(button.state, kButtonHover);
    EXPECT_TRUE(button.captured);
    EXPECT_FALSE(button.MouseMove(true));  // already hovered: no redraw
    EXPECT_TRUE(button.MouseMove(false));
    EXPECT_EQ(button.state, kButtonDefault);
    EXPECT_FALSE(button.captured);
}

TEST(AboutButtonTest, APressLeftByTheMouseReleasesTheCaptureAndRests) {
    CMacButtonModel button;
    button.enabled = true;
    EXPECT_TRUE(button.ButtonDown());
    EXPECT_EQ(button.state, kButtonPressed);
    // The first move over the held button shows the hover look.
    EXPECT_TRUE(button.MouseMove(true));
    EXPECT_EQ(button.state, kButtonHover);
    EXPECT_TRUE(button.MouseMove(false));
    EXPECT_EQ(button.state, kButtonNormal);
    EXPECT_FALSE(button.captured);
}

// A button left with its initial fields neither hovers nor presses: both calls report no redraw
// and the state stays normal.
TEST(AboutButtonTest, ADisabledButtonIgnoresThePointer) {
    CMacButtonModel button;
    EXPECT_FALSE(button.MouseMove(true));
    EXPECT_FALSE(button.ButtonDown());
    EXPECT_EQ(button.state, kButtonNormal);
}

}  // namespace
