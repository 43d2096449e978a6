/*
 * Implements in software the drawing suites a module uses for custom interface drawing. Pens,
 * brushes, paths (lists of rectangles) and copied BGR images are heap CSoftObjects, handed out as
 * opaque references. The surface calls rasterise them into the picture given to
 * SetSoftDrawbotTarget. The drawing reference, supplier and surface are only addresses of static
 * tokens. All state lives in file-scope globals, so one target, one set of records and one
 * live-object count are shared by every caller. SoftDrawbotSuite finds the function tables by
 * exact name and version.
 */
#include "tools/fxhost/drawbot_soft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// IsKind checks this tag before a reference is used as a pen, brush, path or image. A reference of
// the wrong kind therefore gets PF_Err_BAD_CALLBACK_PARAM instead of being read as another kind.
enum class EObjectKind { kPen, kBrush, kPath, kImage };

// One layout serves every kind; each kind fills and reads only its own fields.
struct CSoftObject {
    explicit CSoftObject(EObjectKind k) : kind(k) {}
    EObjectKind kind;
    // Pen and brush colour with channels from 0 to 1; BlendColour scales them by 255.
    DRAWBOT_ColorRGBA colour{};
    float penWidth = 0.0f;
    std::vector<DRAWBOT_RectF32> rects;  // a path is a list of rectangles
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;  // an image's rows, top row first, unpadded
};

// Only the pointer is held. While it is null, BlendPixel and ClippedRow draw nothing and
// GetDrawingReference hands out a null reference.
CSoftImage* g_target = nullptr;
std::vector<PF_Rect> g_invalidated;
std::vector<CSoftImageDraw> g_imageDraws;
// Raised only when NewObject hands an object out, lowered only by ReleaseObject.
long g_liveObjects = 0;

// Tokens that stand for the drawing reference, the supplier and the surface.
char g_drawToken, g_supplierToken, g_surfaceToken;

// A reference is the CSoftObject address itself; apart from IsKind reading the tag, nothing checks
// it.
CSoftObject* AsObject(DRAWBOT_ObjectRef ref) { return reinterpret_cast<CSoftObject*>(ref); }

// Takes ownership of object. With a null out it deletes the object at once and leaves the live
// count unchanged, so a failed call leaves nothing behind.
template <typename Ref>
PF_Err NewObject(CSoftObject* object, Ref* out) {
    if (out == nullptr) {
        delete object;
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    ++g_liveObjects;
    *out = reinterpret_cast<Ref>(object);
    return PF_Err_NONE;
}

// Rounds half up, then clamps. For example, 127.5 gives 128 and 300 gives 255.
uint8_t Round255(double value) { return static_cast<uint8_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0)); }

// Pixels outside the target are skipped one by one, which clips shapes and images that lie partly
// off the picture. Red 255 at alpha 0.5 over a red of 0 gives round(127.5) = 128.
void BlendPixel(long x, long y, double red, double green, double blue, double alpha) {
    if (g_target == nullptr || x < 0 || y < 0 || x >= g_target->width || y >= g_target->height) return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    uint8_t* p = g_target->rgba.data() + (static_cast<size_t>(y) * g_target->width + x) * 4;
    p[0] = Round255(red * alpha + p[0] * (1.0 - alpha));
    p[1] = Round255(green * alpha + p[1] * (1.0 - alpha));
    p[2] = Round255(blue * alpha + p[2] * (1.0 - alpha));
    // Source-over for alpha: a = 0.5 over a transparent pixel gives 128, and over an opaque pixel
    // gives 255.
    p[3] = Round255(255.0 * (alpha + p[3] / 255.0 * (1.0 - alpha)));
}

void BlendColour(long x, long y, const DRAWBOT_ColorRGBA& c) {
    BlendPixel(x, y, c.red * 255.0, c.green * 255.0, c.blue * 255.0, c.alpha);
}

// Swaps the edges of a rectangle with negative width or height. Left 5 with width -3 spans 2 to 5.
void Normalise(const DRAWBOT_RectF32& r, double* left, double* top, double* right, double* bottom) {
    *left = std::min<double>(r.left, r.left + r.width);
    *right = std::max<double>(r.left, r.left + r.width);
    *top = std::min<double>(r.top, r.top + r.height);
    *bottom = std::max<double>(r.top, r.top + r.height);
}

// Integer range of pixels whose centre c satisfies lo < c <= hi.
void OpenClosed(double lo, double hi, long* first, long* last) {
    *first = static_cast<long>(std::floor(lo - 0.5)) + 1;
    *last = static_cast<long>(std::floor(hi - 0.5));
}

// Rows are visited in rising order from a start clamped at 0, so the first clipped row ends the
// loop with break.
bool ClippedRow(long y) { return g_target == nullptr || y < 0 || y >= g_target->height; }

// Left 0.6 and width 2 gives x0 = ceil(0.1) = 1 and x1 = ceil(2.1) = 3. That is columns 1 and 2,
// whose centres 1.5 and 2.5 lie in [0.6, 2.6).
void FillRect(const DRAWBOT_RectF32& rect, const DRAWBOT_ColorRGBA& colour) {
    double left, top, right, bottom;
    Normalise(rect, &left, &top, &right, &bottom);
    // Centres in [lo, hi).
    const long x0 = std::max(0L, static_cast<long>(std::ceil(left - 0.5)));
    // Exclusive end; the right edge of the picture is applied in the inner loop.
    const long x1 = static_cast<long>(std::ceil(right - 0.5));
    const long y0 = std::max(0L, static_cast<long>(std::ceil(top - 0.5)));
    const long y1 = static_cast<long>(std::ceil(bottom - 0.5));
    for (long y = y0; y < y1; ++y) {
        if (ClippedRow(y)) break;
        for (long x = x0; x < x1 && x < g_target->width; ++x) BlendColour(x, y, colour);
    }
}

// Paints what lies in the outer band and not in the inner hole. Left 2, width 4, pen 1 gives outer
// columns 2..6 and inner columns 3..5, so only 2 and 6 are painted. A pen wider than the rectangle
// gives an empty hole and a filled block.
void StrokeRect(const DRAWBOT_RectF32& rect, const DRAWBOT_ColorRGBA& colour, double pen) {
    double left, top, right, bottom;
    Normalise(rect, &left, &top, &right, &bottom);
    const double half = pen / 2.0;
    long ox0, ox1, oy0, oy1, ix0, ix1, iy0, iy1;
    OpenClosed(left - half, right + half, &ox0, &ox1);
    OpenClosed(top - half, bottom + half, &oy0, &oy1);
    OpenClosed(left + half, right - half, &ix0, &ix1);
    OpenClosed(top + half, bottom - half, &iy0, &iy1);
    for (long y = std::max(0L, oy0); y <= oy1; ++y) {
        if (ClippedRow(y)) break;
        // Outside the inner rows, every column of the outer range is painted.
        const bool innerRow = y >= iy0 && y <= iy1;
        for (long x = std::max(0L, ox0); x <= ox1 && x < g_target->width; ++x)
            if (!(innerRow && x >= ix0 && x <= ix1)) BlendColour(x, y, colour);
    }
}

// ---- DRAWBOT Draw Suite ----
PF_Err GetSupplier(DRAWBOT_DrawRef ref, DRAWBOT_SupplierRef* supplier) {
    // Any non-null drawing reference is accepted; the supplier calls ignore the token they get
    // back.
    if (ref == nullptr || supplier == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *supplier = reinterpret_cast<DRAWBOT_SupplierRef>(&g_supplierToken);
    return PF_Err_NONE;
}
PF_Err GetSurface(DRAWBOT_DrawRef ref, DRAWBOT_SurfaceRef* surface) {
    if (ref == nullptr || surface == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *surface = reinterpret_cast<DRAWBOT_SurfaceRef>(&g_surfaceToken);
    return PF_Err_NONE;
}

// ---- DRAWBOT Supplier Suite ----
PF_Err NewPen(DRAWBOT_SupplierRef, const DRAWBOT_ColorRGBA* colour, float size, DRAWBOT_PenRef* pen) {
    // The width is kept as given; StrokeRect lays half of it on each side of the outline.
    if (colour == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    auto* object = new CSoftObject(EObjectKind::kPen);
    object->colour = *colour;
    object->penWidth = size;
    return NewObject(object, pen);
}
PF_Err NewBrush(DRAWBOT_SupplierRef, const DRAWBOT_ColorRGBA* colour, DRAWBOT_BrushRef* brush) {
    if (colour == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    auto* object = new CSoftObject(EObjectKind::kBrush);
    object->colour = *colour;
    return NewObject(object, brush);
}
// Only 24-bit BGR is taken. Rows may be padded: with width 3 and rowBytes 12, each row copies 9
// bytes and skips 3.
PF_Err NewImageFromBuffer(DRAWBOT_SupplierRef, int width, int height, int rowBytes, DRAWBOT_PixelLayout layout,
                          const void* data, DRAWBOT_ImageRef* image) {
    if (data == nullptr || width <= 0 || height <= 0 || layout != kDRAWBOT_PixelLayout_24BGR ||
        rowBytes < width * 3)
        return PF_Err_BAD_CALLBACK_PARAM;
    // The host copies the pixels: the caller may free its buffer right after.
    auto* object = new CSoftObject(EObjectKind::kImage);
    object->width = width;
    object->height = height;
    object->bgr.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(object->bgr.data() + static_cast<size_t>(y) * width * 3,
                    static_cast<const uint8_t*>(data) + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(width) * 3);
    return NewObject(object, image);
}
// A path starts with no rectangles; filling or stroking it draws nothing.
PF_Err NewPath(DRAWBOT_SupplierRef, DRAWBOT_PathRef* path) { return NewObject(new CSoftObject(EObjectKind::kPath), path); }
// Deletes an object of any kind without checking its tag, and lowers the live count.
PF_Err ReleaseObject(DRAWBOT_ObjectRef object) {
    if (object == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    delete AsObject(object);
    --g_liveObjects;
    return PF_Err_NONE;
}

// ---- DRAWBOT Surface Suite ----
bool IsKind(DRAWBOT_ObjectRef ref, EObjectKind kind) { return ref != nullptr && AsObject(ref)->kind == kind; }

// The fill-rule argument is ignored. Each rectangle is filled on its own, so where two overlap the
// colour is blended twice.
PF_Err FillPath(DRAWBOT_SurfaceRef, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path, A_long) {
    if (!IsKind(brush, EObjectKind::kBrush) || !IsKind(path, EObjectKind::kPath)) return PF_Err_BAD_CALLBACK_PARAM;
    for (const DRAWBOT_RectF32& rect : AsObject(path)->rects) FillRect(rect, AsObject(brush)->colour);
    return PF_Err_NONE;
}
// Each rectangle gets its own outline; the pen colour and width are shared.
PF_Err StrokePath(DRAWBOT_SurfaceRef, DRAWBOT_PenRef pen, DRAWBOT_PathRef path) {
    if (!IsKind(pen, EObjectKind::kPen) || !IsKind(path, EObjectKind::kPath)) return PF_Err_BAD_CALLBACK_PARAM;
    for (const DRAWBOT_RectF32& rect : AsObject(path)->rects)
        StrokeRect(rect, AsObject(pen)->colour, AsObject(pen)->penWidth);
    return PF_Err_NONE;
}
// The call is recorded before any drawing, so it is listed even with no target. Pixels go through
// BlendPixel as red p[2], green p[1], blue p[0], each at the one draw opacity.
PF_Err DrawImage(DRAWBOT_SurfaceRef, DRAWBOT_ImageRef ref, const DRAWBOT_PointF32* origin, float alpha) {
    if (!IsKind(ref, EObjectKind::kImage) || origin == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    const CSoftObject& image = *AsObject(ref);
    g_imageDraws.push_back({image.width, image.height, origin->x, origin->y, alpha});
    // Rounded down, so an origin of -0.5 places the first column at -1.
    const long x0 = static_cast<long>(std::floor(origin->x));
    const long y0 = static_cast<long>(std::floor(origin->y));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.bgr.data() + (static_cast<size_t>(y) * image.width + x) * 3;
            BlendPixel(x0 + x, y0 + y, p[2], p[1], p[0], alpha);
        }
    return PF_Err_NONE;
}

// ---- DRAWBOT Path Suite ----
PF_Err AddRect(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect) {
    // The rectangle is stored as given; negative sizes are normalised only when it is drawn.
    if (!IsKind(path, EObjectKind::kPath) || rect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    AsObject(path)->rects.push_back(*rect);
    return PF_Err_NONE;
}

// ---- PF Effect Custom UI Suite 1 and PF AE App Suite 6 ----
PF_Err GetDrawingReference(PF_ContextH, DRAWBOT_DrawRef* ref) {
    // Without a target, the call still succeeds but hands out a null reference.
    if (ref == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    *ref = g_target != nullptr ? reinterpret_cast<DRAWBOT_DrawRef>(&g_drawToken) : nullptr;
    return PF_Err_NONE;
}
// Only records the rectangle; nothing is redrawn.
PF_Err InvalidateRect(PF_ContextH, const PF_Rect* rect) {
    if (rect == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    g_invalidated.push_back(*rect);
    return PF_Err_NONE;
}

// The tables as the host lays them out; members the modules never call stay null, so a call
// through a wrong slot fails at once.
const DRAWBOT_DrawbotSuite1 kDrawSuite = [] {
    DRAWBOT_DrawbotSuite1 suite{};
    suite.GetSupplier = GetSupplier;
    suite.GetSurface = GetSurface;
    return suite;
}();
const DRAWBOT_SupplierSuite1 kSupplierSuite = [] {
    DRAWBOT_SupplierSuite1 suite{};
    suite.NewPen = NewPen;
    suite.NewBrush = NewBrush;
    suite.NewImageFromBuffer = NewImageFromBuffer;
    suite.NewPath = NewPath;
    suite.ReleaseObject = ReleaseObject;
    return suite;
}();
const DRAWBOT_SurfaceSuite1 kSurfaceSuite = [] {
    DRAWBOT_SurfaceSuite1 suite{};
    suite.FillPath = FillPath;
    suite.StrokePath = StrokePath;
    suite.DrawImage = DrawImage;
    return suite;
}();
const DRAWBOT_PathSuite1 kPathSuite = [] {
    DRAWBOT_PathSuite1 suite{};
    suite.AddRect = AddRect;
    return suite;
}();
// Aggregate initialisation sets the first member; any further members are zero.
const PF_EffectCustomUISuite1 kCustomUISuite = {GetDrawingReference};
const PF_AppSuite6 kAppSuite = [] {
    PF_AppSuite6 suite{};
    suite.PF_InvalidateRect = InvalidateRect;
    return suite;
}();

// One suite the soft host answers for: its name, its version and its function table.
struct CSuiteRow {
    const char* name;
    int version;
    const void* suite;
};
const CSuiteRow kSuites[] = {
    {kDRAWBOT_DrawSuite, kDRAWBOT_SuiteVersion1, &kDrawSuite},
    {kDRAWBOT_SupplierSuite, kDRAWBOT_SuiteVersion1, &kSupplierSuite},
    {kDRAWBOT_SurfaceSuite, kDRAWBOT_SuiteVersion1, &kSurfaceSuite},
    {kDRAWBOT_PathSuite, kDRAWBOT_SuiteVersion1, &kPathSuite},
    {kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, &kCustomUISuite},
    {kPFAppSuite, kPFAppSuiteVersion6, &kAppSuite},
};

}  // namespace

// Linear search with an exact version match, so a known name asked for at another version gives
// null.
const void* SoftDrawbotSuite(const char* name, int version) {
    if (name == nullptr) return nullptr;
    for (const CSuiteRow& row : kSuites)
        if (row.version == version && std::strcmp(row.name, name) == 0) return row.suite;
    return nullptr;
}

void SetSoftDrawbotTarget(CSoftImage* image) { g_target = image; }

const std::vector<PF_Rect>& SoftInvalidatedRects() { return g_invalidated; }
const std::vector<CSoftImageDraw>& SoftImageDraws() { return g_imageDraws; }

// Clears only the records; the target and the live-object count stay as they are.
void ResetSoftDrawbotRecords() {
    g_invalidated.clear();
    g_imageDraws.clear();
}

// Objects made and not yet released; above 0 after the module is done means some were not
// released.
long SoftDrawbotLiveObjects() { return g_liveObjects; }
