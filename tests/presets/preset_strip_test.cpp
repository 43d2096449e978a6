// The preset strip: layout and scrolling, hover and clicks, the thumbnails buffer, and one
// strip drawn through the soft drawing suites.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/preset_strip.h"
#include "platform/platform.h"
#include "tests/presets/preset_test_host.h"
#include "tools/fxhost/drawbot_soft.h"

namespace {

// A 1025 x 75 strip at the panel's origin: W = 977, thumbnails from x 24, arrows at 2..22 and
// 1003..1023.
void MakeStrip(CPresetStrip& strip, int count) {
    // The rectangle sets the strip's size: 1025 wide minus 24 on each side for the arrows leaves
    // the 977-pixel thumbnail width W.
    strip.left = 0;
    strip.top = 0;
    strip.right = 1025;
    strip.bottom = 75;
    // Entries carry only their index; LayoutPresetStrip then computes the scroll fields from the
    // count and width.
    strip.entries = count > 0 ? new CPresetEntry[count] : nullptr;
    strip.entryCount = count;
    for (int i = 0; i < count; ++i) strip.entries[i].index = i;
    LayoutPresetStrip(strip);
}

// Points in the middle of each arrow and a row inside the strip's height.
constexpr int kLeftArrowX = 12, kRightArrowX = 1013, kMidY = 30;

// Clicks the arrow at x `times` times, with a draw's layout after each click.
void ClickAndDraw(CPresetStrip& strip, int x, int times) {
    // Each click is followed by a layout, as a draw would do, because a click alone can leave the
    // scroll fields unsettled: the undrawn case in HitTestsClicks ends with first at -1.
    for (int i = 0; i < times; ++i) {
        PresetStripClick(strip, x, kMidY);
        LayoutPresetStrip(strip);
    }
}

// first, offset, after and end are the strip's own scroll fields after all clicks.
struct CScrollCase {
    const char* what;
    int count;
    int rightClicks;
    int leftClicks;  // after the right clicks; every click is followed by a draw
    int first, offset, after, end;
};

// With a 94-pixel slot pitch, right clicks move first up by one until first plus the visible count
// reaches the count; the click after that keeps first and aligns the end with offset -57. A left
// click from there only returns offset to 0, and the next one moves first back. after holds the
// entries beyond end, 20 - 11 = 9, or -1 when all fit.
TEST(PresetStrip, ScrollsAsTheLayoutRulesSay) {
    // visible = 977 / 94 + 1 = 11; aligned to the end, offset = 977 % 94 - 94 = -57.
    const CScrollCase cases[] = {
        {"empty", 0, 0, 0, 0, 0, -1, 0},
        {"fewer than visible", 5, 0, 0, 0, 0, -1, 5},
        {"fewer than visible, right click", 5, 1, 0, 0, 0, -1, 5},
        {"exactly visible", 11, 0, 0, 0, 0, 0, 11},
        {"exactly visible, right", 11, 1, 0, 0, -57, 0, 11},
        {"exactly visible, right, left", 11, 1, 1, 0, 0, 0, 11},
        {"twenty", 20, 0, 0, 0, 0, 9, 11},
        {"twenty, nine right", 20, 9, 0, 9, 0, 0, 20},
        {"twenty, ten right", 20, 10, 0, 9, -57, 0, 20},
        {"twenty, ten right, one left", 20, 10, 1, 9, 0, 0, 20},
        {"twenty, ten right, two left", 20, 10, 2, 8, 0, 1, 19},
        {"twenty, left at the start", 20, 0, 1, 0, 0, 9, 11},
    };
    for (const CScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetStrip strip;
        MakeStrip(strip, c.count);
        ClickAndDraw(strip, kRightArrowX, c.rightClicks);
        ClickAndDraw(strip, kLeftArrowX, c.leftClicks);
        // W stays 977 whatever the count or scroll.
        EXPECT_EQ(strip.thumbsWidth, 977);
        EXPECT_EQ(strip.first, c.first);
        EXPECT_EQ(strip.offset, c.offset);
        EXPECT_EQ(strip.after, c.after);
        EXPECT_EQ(strip.end, c.end);
    }
}

struct CArrowCase {
    const char* what;
    int count;
    int rightClicks;
    bool hoverAfter;
    EArrowState left, right;
};

// The left arrow cannot act at the start, the right one cannot when the end is aligned, and a
// clicked arrow shows pressed until the mouse moves.
TEST(PresetStrip, ShowsTheArrowStates) {
    using E = EArrowState;
    const CArrowCase cases[] = {
        {"fewer than visible", 5, 0, false, E::kCannot, E::kCannot},
        {"at the start", 20, 0, false, E::kCannot, E::kNormal},
        {"right arrow just clicked", 20, 1, false, E::kNormal, E::kPressed},
        {"after a hover", 20, 1, true, E::kNormal, E::kNormal},
        {"aligned to the end", 11, 1, false, E::kNormal, E::kCannot},
    };
    for (const CArrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetStrip strip;
        MakeStrip(strip, c.count);
        ClickAndDraw(strip, kRightArrowX, c.rightClicks);
        if (c.hoverAfter) PresetStripMouseMove(strip, 500, kMidY, 0, 0);
        EXPECT_EQ(LeftArrowState(strip), c.left);
        EXPECT_EQ(RightArrowState(strip), c.right);
    }
}

// firstAfter and offsetAfter show whether the click under test also scrolled.
struct CClickCase {
    const char* what;
    int count;
    int rightClicks;  // each followed by a draw, before the click under test
    int leftClicksUndrawn;
    int x, y;
    int entry;  // -1: none
    int firstAfter;
    int offsetAfter;
};

// Slot 0 covers x 24..117 and slot 1 starts at 118; rows 0..75 hit, 76 does not. x 1001 falls in
// slot 10 at 964..1057, cut by W, so clicking it returns entry 10 and scrolls first to 1; the
// half-hidden slot 9 at offset -57 scrolls back to offset 0 the same way.
TEST(PresetStrip, HitTestsClicks) {
    const CClickCase cases[] = {
        {"first slot at the top edge", 20, 0, 0, 24, 0, 0, 0, 0},
        {"first slot at the bottom edge", 20, 0, 0, 24, 75, 0, 0, 0},
        {"below the strip", 20, 0, 0, 24, 76, -1, 0, 0},
        {"last pixel of slot 0", 20, 0, 0, 117, kMidY, 0, 0, 0},
        {"first pixel of slot 1", 20, 0, 0, 118, kMidY, 1, 0, 0},
        {"right end of the thumbnails: partly shown slot scrolls", 20, 0, 0, 1001, kMidY, 10, 1, 0},
        {"between thumbnails and right arrow", 20, 0, 0, 1002, kMidY, -1, 0, 0},
        {"slot without entry", 5, 0, 0, 24 + 5 * 94, kMidY, -1, 0, 0},
        {"fourth visible slot at first 9", 20, 9, 0, 24 + 3 * 94 + 10, kMidY, 12, 9, 0},
        {"partly hidden first slot", 20, 10, 0, 24, kMidY, 9, 9, 0},
        {"left arrow then a thumbnail before any draw", 11, 0, 1, 24, kMidY, -1, -1, 0},
    };
    for (const CClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresetStrip strip;
        MakeStrip(strip, c.count);
        ClickAndDraw(strip, kRightArrowX, c.rightClicks);
        for (int i = 0; i < c.leftClicksUndrawn; ++i) PresetStripClick(strip, kLeftArrowX, kMidY);
        const CPresetEntry* entry = PresetStripClick(strip, c.x, c.y);
        EXPECT_EQ(entry != nullptr ? entry->index : -1, c.entry);
        EXPECT_EQ(strip.first, c.firstAfter);
        EXPECT_EQ(strip.offset, c.offsetAfter);
    }
}

struct CHoverCase {
    int x, y;
    uint8_t inside;
    uint8_t slot;
};

// Rows 0 and 1 are outside for hover though a click there hits, and x 23 is inside the strip but
// in no slot; the move also clears the right arrow's pressed state left by the click.
TEST(PresetStrip, HoverStartsTwoRowsBelowTheTop) {
    const CHoverCase cases[] = {
        {24, 0, 0, kNoSlot}, {24, 1, 0, kNoSlot}, {24, 2, 1, 0},   {24, 75, 1, 0},
        {24, 76, 0, kNoSlot}, {23, 30, 1, kNoSlot}, {118, 30, 1, 1}, {1001, 30, 1, 10},
        {1002, 30, 1, kNoSlot}, {-1, 30, 0, kNoSlot},
    };
    for (const CHoverCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CPresetStrip strip;
        MakeStrip(strip, 20);
        PresetStripClick(strip, kRightArrowX, kMidY);
        PresetStripMouseMove(strip, c.x, c.y, 0, 0);
        EXPECT_EQ(strip.inside, c.inside);
        EXPECT_EQ(strip.hoveredSlot, c.slot);
        EXPECT_EQ(strip.rightPressed, 0);
    }
}

// A mouse move carrying a frame origin moves the rectangle there and keeps its 1025 x 75 size.
TEST(PresetStrip, HoverMovesTheRectangleToTheFrame) {
    CPresetStrip strip;
    MakeStrip(strip, 3);
    PresetStripMouseMove(strip, 0, 0, 100, 200);
    EXPECT_EQ(strip.left, 100);
    EXPECT_EQ(strip.top, 200);
    EXPECT_EQ(strip.right, 1125);
    EXPECT_EQ(strip.bottom, 275);
}

TEST(PresetStrip, BlitsThumbnailsClippedAndInPlace) {
    // W = 10, rows of ((10 x 24 + 31) >> 5) x 4 = 32 bytes. A 5 x 3 thumbnail at (-2, -1):
    // its pixel (2, 1) lands on the buffer's (0, 0).
    const int w = 10, h = 4, rowBytes = 32;
    std::vector<uint8_t> buffer(h * rowBytes, 0);
    std::vector<uint8_t> thumb(5 * 3 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // The red channel encodes the source position as 10x + y, so each buffer value names
            // the pixel it came from.
            thumb[(y * 5 + x) * 3 + 0] = static_cast<uint8_t>(10 * x + y);  // red
            thumb[(y * 5 + x) * 3 + 1] = 100;
            thumb[(y * 5 + x) * 3 + 2] = 200;
        }
    // The last arguments are the thumbnail's stride, 15 bytes, and its place in the buffer.
    BlitThumbnail(buffer.data(), w, h, rowBytes, thumb.data(), 5, 3, 15, -2, -1);
    EXPECT_EQ(buffer[0], 200);  // blue first
    EXPECT_EQ(buffer[1], 100);
    EXPECT_EQ(buffer[2], 21);   // thumbnail (2, 1)
    EXPECT_EQ(buffer[2 * 3 + 2], 41);               // (2, 0) <- (4, 1)
    EXPECT_EQ(buffer[3 * 3 + 2], 0);                // right of the thumbnail
    EXPECT_EQ(buffer[rowBytes + 2], 22);            // (0, 1) <- (2, 2)
    EXPECT_EQ(buffer[2 * rowBytes + 2], 0);         // below it
    std::vector<uint8_t> before = buffer;
    // Placed wholly right of, below, or left of the buffer, a thumbnail writes nothing.
    BlitThumbnail(buffer.data(), w, h, rowBytes, thumb.data(), 5, 3, 15, 10, 0);
    BlitThumbnail(buffer.data(), w, h, rowBytes, thumb.data(), 5, 3, 15, 0, 4);
    BlitThumbnail(buffer.data(), w, h, rowBytes, thumb.data(), 5, 3, 15, -5, 0);
    EXPECT_EQ(buffer, before);
}

// Slot at -57, not hovered: its last column 36 (-57 + 94 - 1) holds the frame (100, 200, 255)
// stored blue first; the hovered slot at 37 starts with a red frame and ends at column 130, so 131
// stays black.
TEST(PresetStrip, PaintsSlotsInTheirColours) {
    const int w = 200, h = kStripImageHeight, rowBytes = 600;
    std::vector<uint8_t> buffer(h * rowBytes, 0);
    CPresetEntry entry;
    DrawPresetSlot(entry, buffer.data(), w, h, rowBytes, -57, false);
    DrawPresetSlot(entry, buffer.data(), w, h, rowBytes, 37, true);
    const uint8_t* p = buffer.data();
    EXPECT_EQ(std::vector<uint8_t>(p + 36 * 3, p + 37 * 3), (std::vector<uint8_t>{255, 200, 100}));
    EXPECT_EQ(std::vector<uint8_t>(p + 37 * 3, p + 38 * 3), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(p + 131 * 3, p + 132 * 3), (std::vector<uint8_t>{0, 0, 0}));
    const uint8_t* last = p + 70 * rowBytes;
    EXPECT_EQ(last[130 * 3 + 2], 255);
}

// ---- one strip drawn into a picture ----

struct CDrawFixture : testing::Test {
    // The soft drawing target: SetUp directs drawing into image, whose pixels At reads back.
    CPresetTestHost host;
    CSoftImage image{1025, 75};
    PF_EventExtra event{};
    CPresetStrip strip;

    void SetUp() override {
        SetSoftDrawbotTarget(&image);
        // Clears the image draws recorded by earlier tests so SoftImageDraws() lists only this
        // test's.
        ResetSoftDrawbotRecords();
        // Two entries: entry 0 with an 88 x 65 thumbnail of (x, y, 7), entry 1 with (200, x, y).
        strip.entries = new CPresetEntry[2];
        strip.entryCount = 2;
        for (int e = 0; e < 2; ++e) {
            CPresetEntry& entry = strip.entries[e];
            entry.index = e;
            entry.width = 88;
            entry.height = 65;
            entry.stride = 88 * 3;
            entry.pixels = static_cast<uint8_t*>(platform::PageAlloc(88 * 65 * 3));
            for (int y = 0; y < 65; ++y)
                for (int x = 0; x < 88; ++x) {
                    uint8_t* p = entry.pixels + y * entry.stride + x * 3;
                    p[0] = static_cast<uint8_t>(e == 0 ? x : 200);
                    p[1] = static_cast<uint8_t>(e == 0 ? y : x);
                    p[2] = static_cast<uint8_t>(e == 0 ? 7 : y);
                }
        }
    }
    // Clears the target so no later drawing reaches this fixture's image after the fixture is
    // gone.
    void TearDown() override { SetSoftDrawbotTarget(nullptr); }

    // Red, green, blue and alpha of one pixel.
    std::vector<int> At(int x, int y) const {
        const uint8_t* p = image.Pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(CDrawFixture, DrawsTheStripPixelByPixel) {
    strip.left = strip.top = 0;
    strip.right = 1025;
    strip.bottom = 75;
    LayoutPresetStrip(strip);
    // x 123 lies in slot 1, columns 118..211.
    PresetStripMouseMove(strip, 24 + 94 + 5, 30, 0, 0);  // hover on slot 1
    // One call lays out, draws and marks the event handled; no suite may stay acquired and no
    // drawing object stay alive.
    SetPresetStripRect(strip, &host.in, &host.out, &event, 0, 0, 1025, 75);

    EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT);
    EXPECT_EQ(host.Acquired(), 0);
    EXPECT_EQ(SoftDrawbotLiveObjects(), 0);

    // Background: rectangle 1024 x 74 after the pen's shrink, its outline on columns 0 and 1024
    // and rows 0 and 74; fill (1, 0.5, 0) is (255, 128, 0).
    const std::vector<int> red = {255, 0, 0, 255}, orange = {255, 128, 0, 255};
    EXPECT_EQ(At(0, 0), red);
    EXPECT_EQ(At(1024, 74), red);
    EXPECT_EQ(At(1024, 30), red);
    EXPECT_EQ(At(1, 1), orange);
    EXPECT_EQ(At(22, 40), orange);
    EXPECT_EQ(At(1001, 40), orange);
    EXPECT_EQ(At(500, 73), orange);

    // Both arrows cannot scroll (2 entries): fill (255, 192, 32), outline (255, 255, 127.5) at
    // half opacity. The panel (2, 2, 19, 70) after the shrink: its fill covers columns 2..20;
    // the outline on column 2 lies over the fill, on column 21 over the background.
    EXPECT_EQ(At(10, 40 - 30), (std::vector<int>{255, 192, 32, 255}));
    // Half-opacity outline over fill: green 0.5 x 255 + 0.5 x 192 = 223.5 rounds to 224, blue 0.5
    // x 127.5 + 0.5 x 32 = 79.75 rounds to 80; over the orange background on column 21 the same
    // sums give 192 and 64.
    EXPECT_EQ(At(2, 40), (std::vector<int>{255, 224, 80, 255}));
    EXPECT_EQ(At(21, 40), (std::vector<int>{255, 192, 64, 255}));
    EXPECT_EQ(At(10, 72), (std::vector<int>{255, 192, 64, 255}));

    // Thumbnails image at (24, 2): slot 0 framed (100, 200, 255) with its thumbnail at (27, 5);
    // slot 1 hovered, framed red with its thumbnail one row higher at (121, 4); black beyond.
    EXPECT_EQ(At(24, 2), (std::vector<int>{100, 200, 255, 255}));
    EXPECT_EQ(At(26, 5), (std::vector<int>{100, 200, 255, 255}));
    EXPECT_EQ(At(27, 5), (std::vector<int>{0, 0, 7, 255}));
    EXPECT_EQ(At(27 + 87, 5 + 64), (std::vector<int>{87, 64, 7, 255}));
    EXPECT_EQ(At(118, 3), red);
    EXPECT_EQ(At(121, 4), (std::vector<int>{200, 0, 0, 255}));
    EXPECT_EQ(At(121 + 10, 4 + 20), (std::vector<int>{200, 10, 20, 255}));
    // x 212 starts slot 2, which has no entry, so the black image background shows.
    EXPECT_EQ(At(212, 40), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(At(1000, 72), (std::vector<int>{0, 0, 0, 255}));

    // The arrow bitmaps (cannot-scroll 563 and 553, 16 x 50, half opacity) at (3, 12) and
    // (1004, 12); their rows reach the host bottom row first, so the resource shows flipped.
    const std::vector<CSoftImageDraw>& draws = SoftImageDraws();
    // Three image draws: both arrow bitmaps, then the 977-wide thumbnails image at (24, 2).
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].x, 3.0f);
    EXPECT_EQ(draws[0].y, 12.0f);
    EXPECT_EQ(draws[0].opacity, 0.5f);
    EXPECT_EQ(draws[1].x, 1004.0f);
    EXPECT_EQ(draws[2].width, 977);
    EXPECT_EQ(draws[2].x, 24.0f);
    EXPECT_EQ(draws[2].y, 2.0f);
    // Each arrow pixel (i, j) must equal resource row 49 - j blended half and half with the arrow
    // fill, red 255 and green 192, rounded as floor(x + 0.5).
    platform::CResourceBitmap* arrow = platform::OpenBitmapResource(platform::ThisModule(), 563);
    ASSERT_NE(arrow, nullptr);
    for (const auto& [i, j] : {std::pair{0, 0}, std::pair{7, 20}, std::pair{15, 49}}) {
        const uint32_t stored = platform::BitmapPixel(arrow, i, 49 - j);
        const int r = std::lround(std::floor((stored & 0xFF) * 0.5 + 255 * 0.5 + 0.5));
        const int g = std::lround(std::floor(((stored >> 8) & 0xFF) * 0.5 + 192 * 0.5 + 0.5));
        EXPECT_EQ(At(3 + i, 12 + j)[0], r) << i << "," << j;
        EXPECT_EQ(At(3 + i, 12 + j)[1], g) << i << "," << j;
    }
    platform::CloseBitmapResource(arrow);
}

// Widths of 48 and below, down to zero and negative, leave no room for thumbnails beside the two
// 24-pixel arrow margins; no image is drawn, the event stays unhandled and a click where a
// thumbnail would be finds nothing.
TEST_F(CDrawFixture, ANarrowStripDrawsItsBackgroundOnly) {
    for (int width : {40, 48, 1, 0, -30}) {
        SCOPED_TRACE(width);
        ResetSoftDrawbotRecords();
        event.evt_out_flags = 0;
        SetPresetStripRect(strip, &host.in, &host.out, &event, 0, 0, width, 75);
        EXPECT_TRUE(SoftImageDraws().empty());
        EXPECT_EQ(event.evt_out_flags, 0);
        EXPECT_EQ(host.Acquired(), 0);
        EXPECT_EQ(SoftDrawbotLiveObjects(), 0);
        EXPECT_EQ(PresetStripClick(strip, 24, 30), nullptr);
    }
}

// out is reset per suite so the error flag of the previous round cannot pass on; a withheld suite
// sets the error message, leaves the image untouched with alpha 0 and keeps no suite acquired.
TEST_F(CDrawFixture, AMissingSuiteReportsAnErrorAndDrawsNothing) {
    for (const char* suite : {kDRAWBOT_PathSuite, kPFEffectCustomUISuite}) {
        SCOPED_TRACE(suite);
        host.withheld = suite;
        host.out = PF_OutData{};
        SetPresetStripRect(strip, &host.in, &host.out, &event, 0, 0, 1025, 75);
        EXPECT_TRUE(host.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE);
        EXPECT_STREQ(host.out.return_msg, "Not able to acquire AEFX Suite.");
        EXPECT_EQ(host.Acquired(), 0);
        EXPECT_EQ(At(500, 40), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(event.evt_out_flags, 0);
    }
}

// Without a drawing target nothing is drawn and, unlike a missing suite, no error is shown.
TEST_F(CDrawFixture, NoDrawingReferenceDrawsNothing) {
    SetSoftDrawbotTarget(nullptr);
    SetPresetStripRect(strip, &host.in, &host.out, &event, 0, 0, 1025, 75);
    EXPECT_EQ(event.evt_out_flags, 0);
    EXPECT_EQ(host.out.out_flags, 0);
    EXPECT_EQ(host.Acquired(), 0);
    EXPECT_EQ(At(500, 40), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(CDrawFixture, AFailedBufferAllocationLeavesTheEventUnhandled) {
    // The failure setting is put back right after the call; the background is already drawn by
    // then, yet the event stays unhandled and no drawing object is left alive.
    platform::SetPageAllocFailure(0);
    SetPresetStripRect(strip, &host.in, &host.out, &event, 0, 0, 1025, 75);
    platform::SetPageAllocFailure(-1);
    EXPECT_EQ(event.evt_out_flags, 0);
    EXPECT_EQ(SoftDrawbotLiveObjects(), 0);
    EXPECT_EQ(At(1, 1), (std::vector<int>{255, 128, 0, 255}));  // the background is there
}

}  // namespace
