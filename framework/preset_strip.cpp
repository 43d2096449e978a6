/*
 * Draws and drives a preset strip in an effect's custom UI: a background, two arrow panels and a
 * row of thumbnail slots, all rendered through the host's Drawbot suites. Mouse moves and clicks
 * change the CPresetStrip's hover, pressed and scroll fields (first, offset) without bounding
 * them. LayoutPresetStrip, run by each draw after the background is painted, brings those fields
 * back into range and derives the arrow and thumbnail geometry that later hit tests use. The
 * thumbnails are composed into one page-allocated 24-bit blue-green-red buffer and handed to the
 * host as a single image. A draw needs BeginDrawbotDrawing to succeed, and it releases the suites
 * before it returns.
 */
#include "framework/preset_strip.h"

#include <algorithm>
#include <cstring>

#include "framework/module.h"
#include "platform/platform.h"

namespace {

// Rectangles come from the host; keeping coordinates in this range keeps every sum below in
// int32 and every coordinate exact as a float.
constexpr int32_t kMaxCoordinate = 1 << 24;
// Wider thumbnail areas than this are not a strip; nothing is drawn in them.
constexpr int32_t kMaxThumbsWidth = 32767;

// Painted before layout, so a strip whose layout fails still shows this background.
constexpr DRAWBOT_ColorRGBA kBackgroundFill = {1.0f, 0.5f, 0.0f, 1.0f};
constexpr DRAWBOT_ColorRGBA kBackgroundOutline = {1.0f, 0.0f, 0.0f, 1.0f};

// Fill, outline and image opacity of one arrow panel; the kCannot entry draws its arrow at half
// opacity.
struct CArrowLook {
    DRAWBOT_ColorRGBA fill;
    DRAWBOT_ColorRGBA outline;
    float opacity;
};
// Indexed by EArrowState.
constexpr CArrowLook kArrowLooks[3] = {
    {{1.0f, 1.0f, 0.25f, 1.0f}, {1.0f, 1.0f, 0.5f, 1.0f}, 1.0f},
    {{0.0f, 210.0f / 255.0f, 1.0f, 1.0f}, {0.25f, 0.1f, 0.5f, 1.0f}, 1.0f},
    {{1.0f, 192.0f / 255.0f, 32.0f / 255.0f, 1.0f}, {1.0f, 1.0f, 0.5f, 0.5f}, 0.5f},
};

// Copied into the host's return message when a suite cannot be acquired.
constexpr const char* kSuiteErrorMessage = "Not able to acquire AEFX Suite.";

// Takes a 64-bit value so callers can add a width to a clamped coordinate first, as
// PresetStripMouseMove does; a sum of 2 << 24 comes back as 1 << 24.
int32_t ClampCoordinate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate)); }

// Slot numbers outside 0 to kNoSlot - 1 become kNoSlot, so the value always fits the byte field.
uint8_t SlotByte(int32_t slot) { return slot >= 0 && slot < kNoSlot ? static_cast<uint8_t>(slot) : kNoSlot; }

// The slot under x, counted from the first shown entry; a negative offset is added back. With
// thumbsX 24 and offset -24, x 30 gives (30 - 24 + 24) / 94 = 0 and x 100 gives 100 / 94 = 1.
int32_t SlotAt(const CPresetStrip& strip, int32_t x) { return (x - strip.thumbsX - strip.offset) / kStripSlotPitch; }

// A strip too narrow for thumbnails has no thumbnail to hit.
bool InThumbs(const CPresetStrip& strip, int32_t x) {
    return strip.thumbsWidth > 0 && strip.thumbsX <= x && x <= strip.thumbsX + strip.thumbsWidth;
}

// Holds a reference to borrowed suites, so it must not outlive the CDrawbotTarget they belong to.
struct CDrawContext {
    const CDrawbotSuites& suites;
    DRAWBOT_SupplierRef supplier;
    DRAWBOT_SurfaceRef surface;
};

// The panel is 20 pixels wide from x0, matching the arrow span from layout, and inset 2 from top
// and bottom; the state picks both the look and which of the three bitmap ids is drawn.
void DrawArrowPanel(const CDrawContext& context, const CPresetStrip& strip, int32_t x0, EArrowState state,
                    const int (&bitmaps)[3]) {
    const CArrowLook& look = kArrowLooks[static_cast<int>(state)];
    DRAWBOT_RectF32 panel = {static_cast<float>(x0), static_cast<float>(strip.top + 2), 20.0f,
                             static_cast<float>(strip.bottom - strip.top - 4)};
    DrawbotFillRect(context.supplier, context.suites, context.surface, &panel, look.fill, look.outline, 1.0f);
    // Centred in the panel as the fill left it, one pixel narrower and lower.
    const int x = static_cast<int>(panel.left + (panel.width - kStripArrowWidth) / 2);
    const int y = static_cast<int>(panel.top + (panel.height - kStripArrowHeight) / 2);
    DrawbotDrawDib(context.supplier, context.suites, context.surface, bitmaps[static_cast<int>(state)],
                   kStripArrowWidth, kStripArrowHeight, x, y, look.opacity);
}

// False when the buffer cannot be had: the event then stays unhandled.
bool DrawThumbnails(const CDrawContext& context, const CPresetStrip& strip) {
    // Layout succeeded, so w lies in 1 to kMaxThumbsWidth and w * 24 stays in int32.
    const int32_t w = strip.thumbsWidth;
    // Rows are padded to a multiple of 4 bytes: w 10 gives (240 + 31) >> 5 = 8 words, 32 bytes
    // rather than 30.
    const int32_t rowBytes = ((w * 24 + 31) >> 5) * 4;
    auto* buffer = static_cast<uint8_t*>(platform::PageAlloc(static_cast<size_t>(rowBytes) * kStripImageHeight));
    if (buffer == nullptr) return false;
    // Each slot's x starts at offset, which is negative when end-aligned, so the first slot may
    // begin left of the buffer and is clipped by the fill and the blit.
    const int32_t limit = std::min(strip.end, strip.entryCount);
    for (int32_t i = std::max(strip.first, 0); i < limit; ++i)
        DrawPresetSlot(strip.entries[i], buffer, w, kStripImageHeight, rowBytes,
                       strip.offset + (i - strip.first) * kStripSlotPitch, i - strip.first == strip.hoveredSlot);
    DRAWBOT_ImageRef image = nullptr;
    if (context.suites.supplier->NewImageFromBuffer(context.supplier, w, kStripImageHeight, rowBytes,
                                                    kDRAWBOT_PixelLayout_24BGR, buffer, &image) == PF_Err_NONE) {
        const DRAWBOT_PointF32 origin = {static_cast<float>(strip.thumbsX), static_cast<float>(strip.thumbsY)};
        context.suites.surface->DrawImage(context.surface, image, &origin, 1.0f);
    }
    // image stays null when creation fails, so only a created image is released; the buffer is
    // freed either way.
    if (image != nullptr) context.suites.supplier->ReleaseObject(image);
    platform::PageFree(buffer);
    return true;
}

}  // namespace

// For left 0 and right 400: arrows span 2 to 22 and 378 to 398, thumbsX is 24 and thumbsWidth is
// 378 - 22 - 4 = 352.
bool LayoutPresetStrip(CPresetStrip& s) {
    s.leftArrowX0 = s.left + 2;
    s.leftArrowX1 = s.left + 22;
    s.rightArrowX0 = s.right - 22;
    s.rightArrowX1 = s.right - 2;
    s.thumbsWidth = s.rightArrowX0 - s.leftArrowX1 - 4;
    s.thumbsX = s.leftArrowX1 + 2;
    s.thumbsY = s.top + 2;
    if (s.thumbsWidth <= 0 || s.thumbsWidth > kMaxThumbsWidth) return false;

    // At width 352 this is 352 / 94 + 1 = 4 slots, the last one showing only 70 pixels.
    const int32_t visible = s.thumbsWidth / kStripSlotPitch + 1;  // slots at least partly shown
    if (s.first < 0) {
        s.first = 0;
        s.offset = 0;
    }
    s.end = s.first + visible;
    // Scrolled past the end, by a right click or by too few entries: end is pinned to entryCount,
    // and any nonzero offset marks the strip end-aligned.
    if (s.end > s.entryCount) {
        s.first = s.entryCount - visible;
        if (s.first < 0) {
            s.first = 0;
            s.offset = 0;
        }
        s.end = s.entryCount;
        if (s.offset == 0) s.offset = 1;
    } else if (s.end < s.entryCount && s.offset != 0) {
        s.offset = 0;
        ++s.first;
        ++s.end;
    }
    // Puts the last slot's right edge on the thumbs' right edge: 352 % 94 - 94 = -24, so slots
    // start at -24, 70, 164 and 258, and the last ends at 352.
    if (s.offset != 0) s.offset = s.thumbsWidth % kStripSlotPitch - kStripSlotPitch;
    // Fewer entries than slots means no scrolling either way, and after -1 makes the right arrow
    // kCannot; this step must follow the offset step, which would otherwise leave the offset
    // negative.
    if (s.entryCount < visible) {
        s.offset = 0;
        s.first = 0;
        s.after = -1;
    } else {
        s.after = s.entryCount - s.end;
    }
    // Pressed flags last only while the pointer is inside the strip.
    if (s.inside == 0) {
        s.leftPressed = 0;
        s.rightPressed = 0;
    }
    return true;
}

EArrowState LeftArrowState(const CPresetStrip& strip) {
    // An end-aligned strip at first 0 can still scroll left: the click sends first to -1, and the
    // next layout resets first and offset to 0.
    if (strip.first <= 0 && strip.offset == 0) return EArrowState::kCannot;
    return strip.leftPressed ? EArrowState::kPressed : EArrowState::kNormal;
}

EArrowState RightArrowState(const CPresetStrip& strip) {
    // An end-aligned strip already shows its last entry whole; with after 0 and offset 0 the last
    // slot is still cut, and one right click end-aligns it.
    if (strip.after < 0 || strip.offset != 0) return EArrowState::kCannot;
    return strip.rightPressed ? EArrowState::kPressed : EArrowState::kNormal;
}

void SetPresetStripRect(CPresetStrip& strip, PF_InData* in_data, PF_OutData* out_data, PF_EventExtra* event,
                        int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Clamped so the layout sums stay in int32.
    strip.left = ClampCoordinate(left);
    strip.top = ClampCoordinate(top);
    strip.right = ClampCoordinate(right);
    strip.bottom = ClampCoordinate(bottom);
    DrawPresetStrip(strip, in_data, out_data, event);
}

bool AcquireDrawbotSuites(PF_InData* in_data, CDrawbotSuites* suites) {
    suites->draw = AcquireSuite<DRAWBOT_DrawbotSuite1>(in_data, kDRAWBOT_DrawSuite, kDRAWBOT_SuiteVersion1);
    suites->supplier = AcquireSuite<DRAWBOT_SupplierSuite1>(in_data, kDRAWBOT_SupplierSuite, kDRAWBOT_SuiteVersion1);
    suites->surface = AcquireSuite<DRAWBOT_SurfaceSuite1>(in_data, kDRAWBOT_SurfaceSuite, kDRAWBOT_SuiteVersion1);
    suites->path = AcquireSuite<DRAWBOT_PathSuite1>(in_data, kDRAWBOT_PathSuite, kDRAWBOT_SuiteVersion1);
    if (suites->draw && suites->supplier && suites->surface && suites->path) return true;
    ReleaseDrawbotSuites(in_data, suites);
    return false;
}

void ReleaseDrawbotSuites(PF_InData* in_data, CDrawbotSuites* suites) {
    ReleaseHostSuite(in_data, kDRAWBOT_DrawSuite, kDRAWBOT_SuiteVersion1, suites->draw);
    ReleaseHostSuite(in_data, kDRAWBOT_SupplierSuite, kDRAWBOT_SuiteVersion1, suites->supplier);
    ReleaseHostSuite(in_data, kDRAWBOT_SurfaceSuite, kDRAWBOT_SuiteVersion1, suites->surface);
    ReleaseHostSuite(in_data, kDRAWBOT_PathSuite, kDRAWBOT_SuiteVersion1, suites->path);
    *suites = CDrawbotSuites{};
}

bool BeginDrawbotDrawing(PF_InData* in_data, PF_OutData* out_data, PF_EventExtra* event, CDrawbotTarget* target) {
    *target = CDrawbotTarget{};
    CDrawbotSuites& suites = target->suites;
    const bool haveDrawbot = AcquireDrawbotSuites(in_data, &suites);
    const auto* customUI =
        AcquireSuite<PF_EffectCustomUISuite1>(in_data, kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1);
    if (!haveDrawbot || customUI == nullptr) {
        ReleaseHostSuite(in_data, kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, customUI);
        ReleaseDrawbotSuites(in_data, &suites);
        out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
        // One byte is reserved and set to the terminator, because strncpy writes none when the
        // source reaches the limit.
        std::strncpy(out_data->return_msg, kSuiteErrorMessage, sizeof out_data->return_msg - 1);
        out_data->return_msg[sizeof out_data->return_msg - 1] = '\0';
        return false;
    }
    DRAWBOT_DrawRef ref = nullptr;
    // A failed call is treated like a missing reference.
    if (customUI->PF_GetDrawingReference(event->contextH, &ref) != PF_Err_NONE)
        ref = nullptr;
    // The custom UI suite is only needed to get the reference, so it is released before the
    // supplier and surface are taken from that reference.
    ReleaseHostSuite(in_data, kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, customUI);
    // No message on this path: only missing suites are reported to the host.
    if (ref == nullptr || suites.draw->GetSupplier(ref, &target->supplier) != PF_Err_NONE ||
        suites.draw->GetSurface(ref, &target->surface) != PF_Err_NONE) {
        ReleaseDrawbotSuites(in_data, &suites);
        return false;
    }
    return true;
}

void DrawPresetStrip(CPresetStrip& strip, PF_InData* in_data, PF_OutData* out_data, PF_EventExtra* event) {
    CDrawbotTarget target;
    if (!BeginDrawbotDrawing(in_data, out_data, event, &target)) return;
    CDrawbotSuites& suites = target.suites;
    DRAWBOT_SupplierRef supplier = target.supplier;
    DRAWBOT_SurfaceRef surface = target.surface;
    const CDrawContext context{suites, supplier, surface};

    DRAWBOT_RectF32 background = {static_cast<float>(strip.left), static_cast<float>(strip.top),
                                  static_cast<float>(strip.right - strip.left),
                                  static_cast<float>(strip.bottom - strip.top)};
    // DrawbotFillRect shrinks the background by its 1-pixel pen before filling.
    DrawbotFillRect(supplier, suites, surface, &background, kBackgroundFill, kBackgroundOutline, 1.0f);
    // A strip too narrow for its thumbnails shows its background only.
    bool drawn = false;
    if (LayoutPresetStrip(strip)) {
        DrawArrowPanel(context, strip, strip.leftArrowX0, LeftArrowState(strip), kLeftArrowBitmaps);
        DrawArrowPanel(context, strip, strip.rightArrowX0, RightArrowState(strip), kRightArrowBitmaps);
        drawn = DrawThumbnails(context, strip);
    }
    ReleaseDrawbotSuites(in_data, &suites);
    // The event is marked handled only when the thumbnails reached the surface; a strip too
    // narrow, or one without a buffer, leaves the event to the host.
    if (drawn) event->evt_out_flags = PF_EO_HANDLED_EVENT;
}

void PresetStripMouseMove(CPresetStrip& strip, int32_t x, int32_t y, int32_t frameLeft, int32_t frameTop) {
    // Size is taken before the rectangle moves, so the strip keeps its size at the new frame
    // origin; the 64-bit sums are then clamped.
    const int32_t width = strip.right - strip.left;
    const int32_t height = strip.bottom - strip.top;
    strip.left = ClampCoordinate(frameLeft);
    strip.top = ClampCoordinate(frameTop);
    strip.right = ClampCoordinate(int64_t{strip.left} + width);
    strip.bottom = ClampCoordinate(int64_t{strip.top} + height);
    // Cleared on every move, so an arrow shows as pressed only until the pointer moves.
    strip.leftPressed = 0;
    strip.rightPressed = 0;
    // The hover band starts two pixels below the top; the layout is the last draw's.
    if (strip.top + 2 <= y && y <= strip.bottom && strip.left <= x && x <= strip.right) {
        strip.inside = 1;
        strip.hoveredSlot = InThumbs(strip, x) ? SlotByte(SlotAt(strip, x)) : kNoSlot;
    } else {
        strip.inside = 0;
        strip.hoveredSlot = kNoSlot;
    }
}

const CPresetEntry* PresetStripClick(CPresetStrip& strip, int32_t x, int32_t y) {
    if (y < strip.top || y > strip.bottom || x < strip.left || x > strip.right) {
        strip.inside = 0;
        return nullptr;
    }
    strip.inside = 1;
    // No bound here: the next draw brings first back into range.
    strip.leftPressed = strip.leftArrowX0 <= x && x <= strip.leftArrowX1;
    // Arrow clicks scroll by moving first alone; the next layout bounds it.
    if (strip.leftPressed) --strip.first;
    strip.rightPressed = strip.rightArrowX0 <= x && x <= strip.rightArrowX1;
    if (strip.rightPressed) ++strip.first;
    // The arrow spans end 2 pixels before the thumbs area begins and begin 2 after it ends, so an
    // arrow click always returns null here.
    if (!InThumbs(strip, x)) return nullptr;
    const int32_t slot = SlotAt(strip, x);
    strip.hoveredSlot = SlotByte(slot);
    // Summed in 64 bits; first may stand at -1 after a left click.
    const int64_t index = int64_t{strip.first} + slot;
    // Before the next draw first may stand below 0 after a left-arrow click.
    if (index < 0 || index >= strip.entryCount) return nullptr;
    // Taken before first changes, so the caller gets the clicked entry even when the click also
    // scrolls.
    const CPresetEntry* entry = &strip.entries[index];
    // Clicking the cut first slot of an end-aligned strip clears the offset; the next layout keeps
    // first and shows that entry flush left.
    if (slot == 0 && strip.offset < 0 && strip.first > 0) strip.offset = 0;
    // Flush left, slot thumbsWidth / 94 is the cut last one (slot 3 at width 352, 70 pixels
    // shown); clicking it scrolls one entry so the next layout shows it whole.
    if (strip.offset == 0 && slot >= strip.thumbsWidth / kStripSlotPitch) ++strip.first;
    return entry;
}

void DrawbotFillRect(DRAWBOT_SupplierRef supplier, const CDrawbotSuites& suites, DRAWBOT_SurfaceRef surface,
                     DRAWBOT_RectF32* rect, const DRAWBOT_ColorRGBA& fill, const DRAWBOT_ColorRGBA& outline,
                     float penWidth) {
    // The caller's rectangle is changed in place: a 20-wide panel with a 1-pixel pen becomes 19
    // wide.
    if (penWidth > 0.0f) {
        rect->width -= penWidth;
        rect->height -= penWidth;
    }
    DRAWBOT_PathRef path = nullptr;
    DRAWBOT_BrushRef brush = nullptr;
    DRAWBOT_PenRef pen = nullptr;
    // Each object is made only if every earlier step succeeded, and whatever was made is released
    // below wherever the chain stopped.
    PF_Err err = suites.supplier->NewPath(supplier, &path);
    if (err == PF_Err_NONE) err = suites.supplier->NewBrush(supplier, &fill, &brush);
    if (err == PF_Err_NONE) err = suites.supplier->NewPen(supplier, &outline, penWidth, &pen);
    if (err == PF_Err_NONE) err = suites.path->AddRect(path, rect);
    if (err == PF_Err_NONE) err = suites.surface->FillPath(surface, brush, path, kDRAWBOT_FillType_Winding);
    if (err == PF_Err_NONE) suites.surface->StrokePath(surface, pen, path);
    if (path != nullptr) suites.supplier->ReleaseObject(path);
    if (brush != nullptr) suites.supplier->ReleaseObject(brush);
    if (pen != nullptr) suites.supplier->ReleaseObject(pen);
}

void DrawbotDrawDib(DRAWBOT_SupplierRef supplier, const CDrawbotSuites& suites, DRAWBOT_SurfaceRef surface,
                    int bitmapId, int width, int height, int x, int y, float opacity) {
    uint8_t* buffer = nullptr;
    int rowBytes = 0;
    // A resource that does not load draws nothing; the loaded buffer is freed with PageFree after
    // the image is released.
    if (!platform::LoadResourceDib24(platform::ThisModule(), bitmapId, width, height, &buffer, &rowBytes)) return;
    // The rows go over bottom row first; the resources are stored upside down for this.
    DRAWBOT_ImageRef image = nullptr;
    if (suites.supplier->NewImageFromBuffer(supplier, width, height, rowBytes, kDRAWBOT_PixelLayout_24BGR, buffer,
                                            &image) == PF_Err_NONE) {
        const DRAWBOT_PointF32 origin = {static_cast<float>(x), static_cast<float>(y)};
        suites.surface->DrawImage(surface, image, &origin, opacity);
    }
    if (image != nullptr) suites.supplier->ReleaseObject(image);
    platform::PageFree(buffer);
}

// Clipped to the buffer, with x1 and y1 exclusive: a slot at -24 fills columns 0 to 69. Pixels are
// written blue, green, red.
void FillBufferRect(uint8_t* buffer, int32_t w, int32_t h, int32_t rowBytes, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, uint8_t red, uint8_t green, uint8_t blue) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* p = buffer + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x0) * 3;
        for (int32_t x = x0; x < x1; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

void BlitThumbnail(uint8_t* buffer, int32_t w, int32_t h, int32_t rowBytes, const uint8_t* pixels,
                   int32_t thumbWidth, int32_t thumbHeight, int32_t thumbStride, int32_t x, int32_t y) {
    // x and y at or past the buffer's right or bottom edge draw nothing; a thumbnail entirely to
    // the left gives tx0 > tx1 and no loop runs.
    if (pixels == nullptr || x >= w || y >= h) return;
    // Rows and columns left of or above the buffer are skipped so the rest stays in place.
    const int32_t tx0 = std::max(0, -x), ty0 = std::max(0, -y);
    // With x -21, a 91-wide thumbnail skips its first 21 columns and writes buffer columns 0 to
    // 69.
    const int32_t tx1 = std::min(thumbWidth, w - x), ty1 = std::min(thumbHeight, h - y);
    for (int32_t ty = ty0; ty < ty1; ++ty) {
        const uint8_t* src = pixels + static_cast<size_t>(ty) * thumbStride;
        uint8_t* dst = buffer + static_cast<size_t>(y + ty) * rowBytes;
        for (int32_t tx = tx0; tx < tx1; ++tx) {
            uint8_t* p = dst + static_cast<size_t>(x + tx) * 3;
            const uint8_t* q = src + static_cast<size_t>(tx) * 3;
            // The source is red, green, blue, swapped here into the buffer's blue, green, red.
            p[0] = q[2];
            p[1] = q[1];
            p[2] = q[0];
        }
    }
}

void DrawPresetSlot(const CPresetEntry& entry, uint8_t* buffer, int32_t w, int32_t h, int32_t rowBytes,
                    int32_t slotX, bool hovered) {
    // The whole pitch of the slot at full image height is filled first, in one colour for the
    // hovered slot and another otherwise; the thumbnail then goes 3 pixels in from the slot's
    // left.
    if (hovered)
        FillBufferRect(buffer, w, h, rowBytes, slotX, 0, slotX + kStripSlotPitch, kStripImageHeight, 255, 0, 0);
    else
        FillBufferRect(buffer, w, h, rowBytes, slotX, 0, slotX + kStripSlotPitch, kStripImageHeight, 100, 200, 255);
    // A hovered thumbnail sits one pixel higher.
    BlitThumbnail(buffer, w, h, rowBytes, entry.pixels, entry.width, entry.height, entry.stride, slotX + 3,
                  hovered ? 2 : 3);
}
