// A preset strip of the effect panel: thumbnails of one preset set side by side between two
// scroll arrows, drawn through the host's Drawbot suites.
#pragma once

#include <cstdint>

#include "framework/preset_library.h"
#include "host/pf_api.h"

constexpr int32_t kStripSlotPitch = 94;
constexpr int32_t kStripImageHeight = 71;
constexpr int32_t kStripArrowWidth = 16;
constexpr int32_t kStripArrowHeight = 50;
constexpr uint8_t kNoSlot = 255;

// Arrow bitmaps (normal, pressed, cannot scroll).
constexpr int kLeftArrowBitmaps[3] = {550, 551, 563};
constexpr int kRightArrowBitmaps[3] = {561, 560, 553};

struct CPresetStrip {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t inside = 0;
    uint8_t rightPressed = 0;
    uint8_t leftPressed = 0;
    uint8_t hoveredSlot = kNoSlot;
    int32_t leftArrowX0 = 0, leftArrowX1 = 0;
    int32_t rightArrowX0 = 0, rightArrowX1 = 0;
    int32_t thumbsWidth = 0;  // W
    int32_t thumbsX = 0;
    int32_t thumbsY = 0;
    int32_t entryCount = 0;
    CPresetEntry* entries = nullptr;
    int32_t first = 0;
    int32_t after = 0;
    int32_t end = 0;
    int32_t offset = 0;  // 0, or the end-aligned negative offset of the first slot

    CPresetStrip() = default;
    CPresetStrip(const CPresetStrip&) = delete;
    CPresetStrip& operator=(const CPresetStrip&) = delete;
    ~CPresetStrip() { delete[] entries; }
};

enum class EArrowState { kNormal = 0, kPressed = 1, kCannot = 2 };

// Layout fields from the rectangle, then the scroll state (what a draw does before painting).
// False when the strip is too narrow for any thumbnail, or absurdly wide; the scroll state is
// then left as it was.
bool LayoutPresetStrip(CPresetStrip& strip);
EArrowState LeftArrowState(const CPresetStrip& strip);
EArrowState RightArrowState(const CPresetStrip& strip);

void SetPresetStripRect(CPresetStrip& strip, PF_InData* in_data, PF_OutData* out_data, PF_EventExtra* event,
                        int32_t left, int32_t top, int32_t right, int32_t bottom);
void DrawPresetStrip(CPresetStrip& strip, PF_InData* in_data, PF_OutData* out_data, PF_EventExtra* event);
void PresetStripMouseMove(CPresetStrip& strip, int32_t x, int32_t y, int32_t frameLeft, int32_t frameTop);
// The clicked entry, or null; an arrow click scrolls by one entry.
const CPresetEntry* PresetStripClick(CPresetStrip& strip, int32_t x, int32_t y);

// The four Drawbot suites, acquired together.
struct CDrawbotSuites {
    const DRAWBOT_DrawbotSuite1* draw = nullptr;
    const DRAWBOT_SupplierSuite1* supplier = nullptr;
    const DRAWBOT_SurfaceSuite1* surface = nullptr;
    const DRAWBOT_PathSuite1* path = nullptr;
};
// True when all four came; otherwise the ones that came are released again.
bool AcquireDrawbotSuites(PF_InData* in_data, CDrawbotSuites* suites);
void ReleaseDrawbotSuites(PF_InData* in_data, CDrawbotSuites* suites);

// The suites and the surface of one event's drawing.
struct CDrawbotTarget {
    CDrawbotSuites suites;
    DRAWBOT_SupplierRef supplier = nullptr;
    DRAWBOT_SurfaceRef surface = nullptr;
};
// Acquires the Drawbot suites and the event's drawing reference. False when nothing can be drawn:
// every suite is released again, and a missing suite is reported to the host.
bool BeginDrawbotDrawing(PF_InData* in_data, PF_OutData* out_data, PF_EventExtra* event, CDrawbotTarget* target);

// Fills and outlines a rectangle; a positive pen width first shrinks the caller's rectangle.
void DrawbotFillRect(DRAWBOT_SupplierRef supplier, const CDrawbotSuites& suites, DRAWBOT_SurfaceRef surface,
                     DRAWBOT_RectF32* rect, const DRAWBOT_ColorRGBA& fill, const DRAWBOT_ColorRGBA& outline,
                     float penWidth);
// Draws a bitmap resource of the module; nothing when it does not load.
void DrawbotDrawDib(DRAWBOT_SupplierRef supplier, const CDrawbotSuites& suites, DRAWBOT_SurfaceRef surface,
                    int bitmapId, int width, int height, int x, int y, float opacity);

// Work on the 24-bit blue-green-red thumbnails buffer of W x H pixels.
void FillBufferRect(uint8_t* buffer, int32_t w, int32_t h, int32_t rowBytes, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, uint8_t red, uint8_t green, uint8_t blue);
void BlitThumbnail(uint8_t* buffer, int32_t w, int32_t h, int32_t rowBytes, const uint8_t* pixels,
                   int32_t thumbWidth, int32_t thumbHeight, int32_t thumbStride, int32_t x, int32_t y);
void DrawPresetSlot(const CPresetEntry& entry, uint8_t* buffer, int32_t w, int32_t h, int32_t rowBytes,
                    int32_t slotX, bool hovered);
