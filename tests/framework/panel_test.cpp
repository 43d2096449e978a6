// The effect panel's events: which count, what the Information panel's buttons do, hover and
// redraw requests, and a click on a strip thumbnail applying its preset.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "framework/module.h"
#include "framework/openers.h"
#include "framework/panel.h"
#include "framework/preset_strip.h"
#include "tests/support/test_module.h"
#include "tools/fxhost/drawbot_soft.h"
#include "tools/fxhost/host_sim.h"

namespace {

// The test row is the rays module's: Information panel 1, strips at parameters 3 and 31.
CPresetStrip g_strips[2];

// Each test starts from a simulated host that serves software drawing suites, 58 parameters and an
// 8-byte record. The module's click, draw and cursor events are routed to the panel handlers. The
// tests read the drawings, invalidated rectangles and shell targets back from the software drawbot
// and platform records.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handlers are reset before being set, so nothing left by an earlier test stays installed.
        ResetTestHandlers();
        g_testHandlers.clickEvent = ClickEvent;
        g_testHandlers.drawEvent = DrawEvent;
        g_testHandlers.adjustCursorEvent = AdjustCursorEvent;
        // Both strips are returned whatever the record is. A test that gives a strip entries
        // allocates them with new[], and TearDown frees them.
        g_testHandlers.recordStrips = [](void*, int* count) {
            *count = 2;
            return g_strips;
        };
        // The hover state is global and outlives a test, and the hover test reads it after each
        // event, so it starts cleared.
        g_infoPanelState = CInfoPanelState{};
        // Every suite is backed by the software drawbot, so the panel's drawing lands in image
        // rather than on a screen.
        for (const char* name : {kDRAWBOT_DrawSuite, kDRAWBOT_SupplierSuite, kDRAWBOT_SurfaceSuite, kDRAWBOT_PathSuite})
            host.AddSuite(name, 1, SoftDrawbotSuite(name, 1));
        host.AddSuite(kPFEffectCustomUISuite, 1, SoftDrawbotSuite(kPFEffectCustomUISuite, 1));
        host.AddSuite(kPFAppSuite, 6, SoftDrawbotSuite(kPFAppSuite, 6));
        // Parameters 1 to 58 as the panel sees them; 3 and 31 are the strips, 5 a slider "Speed".
        for (int i = 1; i < 59; ++i) {
            PF_ParamDef def{};
            def.param_type = i == 5 ? PF_Param_SLIDER : PF_Param_NO_DATA;
            std::snprintf(def.name, sizeof def.name, i == 5 ? "Speed" : "p%d", i);
            // Set on every parameter but needed only by the slider, so a preset value such as 42
            // lies inside its range.
            def.u.sd.valid_max = 100;
            def.u.sd.slider_max = 100;
            host.Params().push_back(def);
        }
        // A record to lock: its contents do not matter here.
        host.in.sequence_data = host.in.utils->host_new_handle(8);
        // Drawings go to the 800 x 400 image, and the records start empty so each count in a test
        // is its own.
        SetSoftDrawbotTarget(&image);
        ResetSoftDrawbotRecords();
    }
    void TearDown() override {
        // The target is cleared before image is destroyed with the fixture, so a late draw cannot
        // write into it.
        SetSoftDrawbotTarget(nullptr);
        host.in.utils->host_dispose_handle(host.in.sequence_data);
        ResetTestHandlers();
        // Entries are freed and zeroed, so the next test sees empty strips; delete[] on a null
        // pointer does nothing.
        for (CPresetStrip& strip : g_strips) {
            delete[] strip.entries;
            strip.entries = nullptr;
            strip.entryCount = 0;
        }
    }

    // x and y are relative to the control's frame, whose top-left is (100, 200); for example (48,
    // 61) becomes the screen point (148, 261).
    PF_EventExtra Event(A_long type, A_long index, int x, int y) {
        PF_EventExtra event{};
        event.contextH = host.EffectWindow();
        event.e_type = type;
        event.effect_win.index = index;
        event.effect_win.area = PF_EA_CONTROL;
        event.effect_win.current_frame = PF_Rect{100, 200, 100 + 470, 200 + 125};
        event.effect_win.param_title_frame = PF_Rect{0, 180, 100, 200};
        // One member of the event union, the one of the event's type.
        if (type == PF_Event_DO_CLICK) event.u.do_click.screen_point = PF_Point{100 + x, 200 + y};
        if (type == PF_Event_ADJUST_CURSOR) event.u.adjust_cursor.screen_point = PF_Point{100 + x, 200 + y};
        // A draw event asks for the whole 470 x 125 frame by default.
        if (type == PF_Event_DRAW) event.u.draw.update_rect = event.effect_win.current_frame;
        return event;
    }
    // The event goes through the module's entry point as the host would send it; the result is the
    // module's error code.
    PF_Err Send(PF_EventExtra& event) { return host.Call(EntryPointFunc, PF_Cmd_EVENT, &event); }

    CHostSim host;
    // This is bound to the host's effect window, so a test can change its window type directly. It
    // relies on host being declared first.
    PF_Context& window = **host.EffectWindow();
    CSoftImage image{800, 400};
};

// Polls for at most about one second (500 x 2 ms) while the opener is busy, so the last shell
// target is read only after the open has finished.
void WaitForOpener() {
    for (int i = 0; i < 500 && OpenerBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(PanelTest, InformationButtonsActOnTheirHotSpotsAndEveryClickRedraws) {
    const struct {
        int x, y;
        const char* opened;  // what the shell was asked to open, "" for nothing
    } cases[] = {
        {48, 61, "\\Documentation\\kelvanedoc.html"},
        {89, 97, "\\Documentation\\kelvanedoc.html"},
        {54, 57, kMakerWebPage},
        {2, 2, kMakerWebPage},
        {47, 58, ""},  // the About button
        {55, 57, ""},
        {48, 60, ""},
    };
    for (const auto& c : cases) {
        WaitForOpener();
        // Leaves the last shell target empty, so a click that opens nothing reads "".
        platform::ShellOpen(nullptr, "");
        ResetSoftDrawbotRecords();
        // Cleared so that the check at the end of the loop sees the flag set by this click.
        host.Params()[1].uu.change_flags = 0;
        PF_EventExtra event = Event(PF_Event_DO_CLICK, 1, c.x, c.y);
        EXPECT_EQ(Send(event), 0);
        WaitForOpener();
        const std::string opened = platform::LastShellOpenTarget();
        // find with an empty target always succeeds, so the cases that open nothing are checked
        // for equality below.
        EXPECT_NE(opened.find(c.opened), std::string::npos) << c.x << "," << c.y << " opened " << opened;
        if (*c.opened == '\0') {
            EXPECT_EQ(opened, "") << c.x << "," << c.y;
        }
        // Hot spot or not, every click is handled with an immediate update, invalidates exactly
        // one rectangle and marks the row changed.
        EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT | PF_EO_UPDATE_NOW);
        EXPECT_EQ(SoftInvalidatedRects().size(), 1u);
        EXPECT_EQ(host.Params()[1].uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
    }
}

TEST_F(PanelTest, HoverChangesAskForOneRedraw) {
    PF_EventExtra inside = Event(PF_Event_ADJUST_CURSOR, 1, 10, 70);  // About hot spot
    Send(inside);
    EXPECT_EQ(g_infoPanelState.about, 1);
    EXPECT_EQ(g_infoPanelState.documentation, 0);
    EXPECT_EQ(SoftInvalidatedRects().size(), 1u);
    // (20, 80) is still on the About hot spot, so the state does not change, nothing new is
    // invalidated and no flags are set.
    PF_EventExtra again = Event(PF_Event_ADJUST_CURSOR, 1, 20, 80);
    Send(again);
    EXPECT_EQ(SoftInvalidatedRects().size(), 1u);
    EXPECT_EQ(again.evt_out_flags, 0);
    // Leaving the hot spot clears the About state and asks for a second redraw.
    PF_EventExtra away = Event(PF_Event_ADJUST_CURSOR, 1, 300, 10);
    Send(away);
    EXPECT_EQ(g_infoPanelState.about, 0);
    EXPECT_EQ(SoftInvalidatedRects().size(), 2u);
}

// Each change is tried with clicks, draws and cursor moves; none of them may set flags, invalidate
// or draw.
TEST_F(PanelTest, EventsThatDoNotCountChangeNothing) {
    struct CCase {
        const char* what;
        void (*change)(PF_EventExtra&, CHostSim&, PF_Context&);
    } cases[] = {
        {"another window", [](PF_EventExtra&, CHostSim&, PF_Context& w) { w.w_type = PF_Window_LAYER; }},
        {"no window handle", [](PF_EventExtra& e, CHostSim&, PF_Context&) { e.contextH = nullptr; }},
        {"an empty window handle", [](PF_EventExtra& e, CHostSim&, PF_Context&) {
             // Static, so the handle still points at a null context after the lambda returns.
             static PF_Context* s_empty = nullptr;
             e.contextH = &s_empty;
         }},
        {"a slider's row", [](PF_EventExtra& e, CHostSim&, PF_Context&) { e.effect_win.index = 5; }},
        {"a folded row", [](PF_EventExtra&, CHostSim& h, PF_Context&) { h.Params()[1].flags = PF_ParamFlag_COLLAPSE_TWIRLY; }},
        {"no record", [](PF_EventExtra&, CHostSim& h, PF_Context&) {
             // The record is disposed and replaced, then swapped into out, so in no longer holds
             // it. The swap after the event puts it back for TearDown to dispose.
             h.in.utils->host_dispose_handle(h.in.sequence_data);
             h.in.sequence_data = h.in.utils->host_new_handle(8);
             std::swap(h.in.sequence_data, h.out.sequence_data);  // keep one to dispose at the end
         }},
    };
    for (const CCase& c : cases) {
        for (A_long type : {PF_Event_DO_CLICK, PF_Event_DRAW, PF_Event_ADJUST_CURSOR}) {
            // Restores what the previous case changed.
            window.w_type = PF_Window_EFFECT;
            host.Params()[1].flags = 0;
            ResetSoftDrawbotRecords();
            PF_EventExtra event = Event(type, 1, 10, 70);
            c.change(event, host, window);
            EXPECT_EQ(Send(event), 0);
            EXPECT_EQ(event.evt_out_flags, 0) << c.what;
            EXPECT_TRUE(SoftInvalidatedRects().empty()) << c.what;
            EXPECT_TRUE(SoftImageDraws().empty()) << c.what;
            if (std::string(c.what) == "no record") std::swap(host.in.sequence_data, host.out.sequence_data);
        }
    }
    // A draw event with the don't-draw flag must leave the image untouched.
    PF_EventExtra dontDraw = Event(PF_Event_DRAW, 1, 0, 0);
    dontDraw.evt_in_flags = PF_EI_DONT_DRAW;
    Send(dontDraw);
    EXPECT_TRUE(SoftImageDraws().empty());
}

TEST_F(PanelTest, DrawingTheInformationPanelShowsEachButtonAsItsHoverSays) {
    g_infoPanelState.web = 1;
    PF_EventExtra event = Event(PF_Event_DRAW, 1, 0, 0);
    Send(event);
    // The size is asserted first, so indexing four draws cannot run past the records.
    ASSERT_EQ(SoftImageDraws().size(), 4u);
    const struct {
        int width, height;
        float x, y;
    } expected[] = {{445, 100, 100, 200}, {41, 36, 148, 261}, {45, 39, 102, 258}, {52, 55, 102, 202}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SoftImageDraws()[i].width, expected[i].width);
        EXPECT_EQ(SoftImageDraws()[i].x, expected[i].x);
        EXPECT_EQ(SoftImageDraws()[i].y, expected[i].y);
    }
    EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT);
    // The hovered web button (995) has the hot border colour (255, 170, 60) at its top-left corner.
    const uint8_t* corner = image.Pixel(102, 202);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 170);
    EXPECT_EQ(corner[2], 60);
}

TEST_F(PanelTest, AClickOnAThumbnailAppliesItsPresetAndRedraws) {
    // The preset file has a header line and a tab-separated "Speed 42" line with CRLF line ends.
    const std::string path = ::testing::TempDir() + "panel_speed.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("Vantorel parameters\r\nSpeed\t42\r\n", file);
    std::fclose(file);
    // Strip 1 is the one at parameter 31.
    CPresetStrip& strip = g_strips[1];
    strip.entries = new CPresetEntry[1];
    strip.entryCount = 1;
    std::snprintf(strip.entries[0].path, sizeof strip.entries[0].path, "%s", path.c_str());
    // Lay the strip out by drawing it once at the panel's place.
    PF_EventExtra draw = Event(PF_Event_DRAW, 31, 0, 0);
    draw.u.draw.update_rect = PF_Rect{0, 0, 1025, 75};
    Send(draw);
    PF_EventExtra click = Event(PF_Event_DO_CLICK, 31, 0, 0);
    // Overrides the point set by Event: 10 pixels inside the first thumbnail.
    click.u.do_click.screen_point = PF_Point{strip.thumbsX + 10, strip.thumbsY + 10};
    Send(click);
    // The preset's Speed value reached the slider at parameter 5.
    EXPECT_EQ(host.Params()[5].u.sd.value, 42);
    EXPECT_EQ(click.evt_out_flags, PF_EO_HANDLED_EVENT | PF_EO_UPDATE_NOW);
    EXPECT_EQ(SoftInvalidatedRects().size(), 1u);
}

}  // namespace
