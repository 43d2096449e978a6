/*
 * Handles the host's draw, cursor and click events for the module's custom panels.
 * PanelEventCounts first filters each event: it must be for the effect window and a panel
 * parameter whose row is unfolded, and it names the target as -1 for the Information panel or a
 * strip number. Each handler then locks the instance record through CLockedRecord for the length
 * of the event, and does nothing when there is no record. The Information panel's hover state
 * lives in the process-wide g_infoPanelState: AdjustCursorEvent updates it and
 * DrawInformationPanel reads it. Strips are reached through the module's recordStrips callback,
 * and hover changes and clicks end in RequestPanelRedraw.
 */
#include "framework/panel.h"

#include "framework/entry.h"
#include "framework/module.h"
#include "framework/openers.h"
#include "framework/preset_library.h"
#include "framework/preset_strip.h"

CInfoPanelState g_infoPanelState;

namespace {

// A panel button holds the bitmap resource ids for its normal and hovered looks, the bitmap's
// size, its draw offset inside the frame, and its hot spot.
struct CButton {
    int normal, hovered, width, height, x, y;
    // Hot spot, inclusive, relative to the panel's top-left corner.
    int x0, y0, x1, y1;
    bool Contains(int dx, int dy) const { return dx >= x0 && dx <= x1 && dy >= y0 && dy <= y1; }
};
// Each hot spot starts at the draw offset and ends at offset plus size. The documentation button
// is drawn 41x36 at (48, 61) and answers for dx 48..89 and dy 61..97. The About spot ends at dx
// 47, so the two meet without overlap.
constexpr CButton kDocumentationButton = {992, 993, 41, 36, 48, 61, 48, 61, 89, 97};
constexpr CButton kAboutButton = {996, 997, 45, 39, 2, 58, 2, 58, 47, 97};
constexpr CButton kWebButton = {994, 995, 52, 55, 2, 2, 2, 2, 54, 57};
constexpr int kBackdrop = 998;
constexpr int kBackdropWidth = 445;
constexpr int kBackdropHeight = 100;

// The locked record of the instance for the length of one event; null after a flatten.
class CLockedRecord {
public:
    // Locks only when the instance has a record and the host passed its utility table; otherwise
    // Get returns null.
    explicit CLockedRecord(PF_InData* in_data) : in_(in_data) {
        if (in_data->sequence_data != nullptr && in_data->utils != nullptr)
            record_ = in_data->utils->host_lock_handle(in_data->sequence_data);
    }
    // Unlocks only a handle that was locked; copying is deleted so that each lock is matched by
    // exactly one unlock.
    ~CLockedRecord() {
        if (record_ != nullptr) in_->utils->host_unlock_handle(in_->sequence_data);
    }
    CLockedRecord(const CLockedRecord&) = delete;
    CLockedRecord& operator=(const CLockedRecord&) = delete;
    void* Get() const { return record_; }

private:
    PF_InData* in_;
    void* record_ = nullptr;
};

// Any nonzero hover flag picks the hovered bitmap.
void DrawButton(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                PF_EventExtra* event, const CButton& button, uint8_t hovered) {
    DrawResourceBitmap(in_data, out_data, params, output, event, hovered ? button.hovered : button.normal,
                       button.width, button.height, button.x, button.y);
}

}  // namespace

bool PanelEventCounts(PF_ParamDef* params[], const PF_EventExtra* event, int* strip) {
    const CEffectModuleConfig& config = g_moduleConfig;
    // The window comes as a handle; a host that sends none, or an empty one, names no window.
    if (event->contextH == nullptr || *event->contextH == nullptr || (*event->contextH)->w_type != PF_Window_EFFECT)
        return false;
    const A_long index = event->effect_win.index;
    *strip = -2;
    // A strip of -2 marks the event as not for a panel. The strip loop runs after the info check,
    // so a strip sharing the info index wins. Example: with infoParam 1, strips[0].paramIndex 5
    // and index 5, the result is strip 0.
    if (index == config.infoParam) *strip = -1;
    for (int i = 0; i < config.stripCount && i < kMaxStripPanels; ++i)
        if (index == config.strips[i].paramIndex) *strip = i;
    // The index is range-checked before params[index] is read. A folded row, with the collapse
    // flag set, is neither drawn nor handled.
    if (*strip == -2 || index < 0 || index >= config.identity.paramCount || params == nullptr ||
        params[index] == nullptr)
        return false;
    return (params[index]->flags & PF_ParamFlag_COLLAPSE_TWIRLY) == 0;
}

CPresetStrip* RecordStrip(void* record, int strip) {
    // Negative strips (the Information panel) and modules without a record callback give null;
    // strip must also be below the count the callback reports.
    if (record == nullptr || g_moduleConfig.recordStrips == nullptr || strip < 0) return nullptr;
    int count = 0;
    CPresetStrip* strips = g_moduleConfig.recordStrips(record, &count);
    return strips != nullptr && strip < count ? &strips[strip] : nullptr;
}

PF_Err DrawResourceBitmap(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*,
                          PF_EventExtra* event, int bitmapId, int width, int height, int x, int y) {
    CDrawbotTarget target;
    // When drawing cannot begin, nothing is drawn and the event is left unmarked.
    if (!BeginDrawbotDrawing(in_data, out_data, event, &target)) return PF_Err_NONE;
    // Offsets are relative to the frame's top-left corner and the bitmap is drawn at full opacity.
    // The event is marked handled even when the area is not the control.
    if (event->effect_win.area == PF_EA_CONTROL)
        DrawbotDrawDib(target.supplier, target.suites, target.surface, bitmapId, width, height,
                       event->effect_win.current_frame.left + x, event->effect_win.current_frame.top + y, 1.0f);
    ReleaseDrawbotSuites(in_data, &target.suites);
    event->evt_out_flags = PF_EO_HANDLED_EVENT;
    return PF_Err_NONE;
}

void DrawInformationPanel(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                          PF_EventExtra* event) {
    // The backdrop is drawn first at (0, 0), so the buttons land on top. Each call opens and
    // releases its own drawing session.
    DrawResourceBitmap(in_data, out_data, params, output, event, kBackdrop, kBackdropWidth, kBackdropHeight, 0, 0);
    DrawButton(in_data, out_data, params, output, event, kDocumentationButton, g_infoPanelState.documentation);
    DrawButton(in_data, out_data, params, output, event, kAboutButton, g_infoPanelState.about);
    DrawButton(in_data, out_data, params, output, event, kWebButton, g_infoPanelState.web);
}

PF_Err DrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                 PF_EventExtra* event) {
    int strip = 0;
    if (!PanelEventCounts(params, event, &strip)) return PF_Err_NONE;
    // The host's don't-draw flag, or any area other than the control, skips drawing.
    if ((event->evt_in_flags & PF_EI_DONT_DRAW) != 0 || event->effect_win.area != PF_EA_CONTROL) return PF_Err_NONE;
    // An instance without a record (after a flatten) shows nothing until it has one again.
    CLockedRecord record(in_data);
    if (record.Get() == nullptr) return PF_Err_NONE;
    if (strip < 0) {
        DrawInformationPanel(in_data, out_data, params, output, event);
    } else if (CPresetStrip* presetStrip = RecordStrip(record.Get(), strip)) {
        // The strip is handed the host's update rectangle while the record stays locked.
        const PF_Rect& r = event->u.draw.update_rect;
        SetPresetStripRect(*presetStrip, in_data, out_data, event, r.left, r.top, r.right, r.bottom);
    }
    return PF_Err_NONE;
}

PF_Err AdjustCursorEvent(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                         PF_EventExtra* event) {
    int strip = 0;
    if (!PanelEventCounts(params, event, &strip)) return PF_Err_NONE;
    CLockedRecord record(in_data);
    if (record.Get() == nullptr) return PF_Err_NONE;
    const PF_Point point = event->u.adjust_cursor.screen_point;
    const PF_Rect& frame = event->effect_win.current_frame;
    bool changed = false;
    if (strip < 0) {
        // The pointer is turned into panel-relative coordinates. The global state changes, and a
        // redraw is asked for, only when some button's hover actually flips, so motion within one
        // button asks for nothing.
        const int dx = point.h - frame.left;
        const int dy = point.v - frame.top;
        const CInfoPanelState now{static_cast<uint8_t>(kDocumentationButton.Contains(dx, dy)),
                                  static_cast<uint8_t>(kAboutButton.Contains(dx, dy)),
                                  static_cast<uint8_t>(kWebButton.Contains(dx, dy))};
        if (now.documentation != g_infoPanelState.documentation || now.about != g_infoPanelState.about ||
            now.web != g_infoPanelState.web) {
            g_infoPanelState = now;
            changed = true;
        }
    } else if (frame.top != event->effect_win.param_title_frame.top) {
        // A strip gets the move only when the control frame's top differs from the parameter title
        // frame's top, and any move it gets asks for a redraw.
        if (CPresetStrip* presetStrip = RecordStrip(record.Get(), strip)) {
            PresetStripMouseMove(*presetStrip, point.h, point.v, frame.left, frame.top);
            changed = true;
        }
    }
    if (changed) RequestPanelRedraw(in_data, params, event);
    return PF_Err_NONE;
}

PF_Err ClickEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                  PF_EventExtra* event) {
    int strip = 0;
    if (!PanelEventCounts(params, event, &strip)) return PF_Err_NONE;
    // A click redraws by default, whether or not it hit anything; only an About that fails leaves
    // the redraw off.
    bool redraw = true;
    {
        // The lock is scoped to this block, so the record is unlocked before the redraw request
        // below.
        CLockedRecord record(in_data);
        if (record.Get() == nullptr) return PF_Err_NONE;
        const PF_Point point = event->u.do_click.screen_point;
        const PF_Rect& frame = event->effect_win.current_frame;
        if (strip < 0) {
            const int dx = point.h - frame.left;
            const int dy = point.v - frame.top;
            if (kAboutButton.Contains(dx, dy)) {
                redraw = About(in_data, out_data, params, output) == PF_Err_NONE;
            } else if (kDocumentationButton.Contains(dx, dy)) {
                // The host's main window is fetched before the opener starts its worker, which
                // opens the target against that window.
                FetchHostMainWindow(in_data);
                OpenDocumentation(0);
            } else if (kWebButton.Contains(dx, dy)) {
                FetchHostMainWindow(in_data);
                OpenUrl(kMakerWebPage);
            }
        } else if (CPresetStrip* presetStrip = RecordStrip(record.Get(), strip)) {
            if (const CPresetEntry* entry = PresetStripClick(*presetStrip, point.h, point.v)) {
                // A click on an entry passes its path and the module's parameter count to
                // ApplyPresetFile and marks the event handled; the redraw below then adds its own
                // flags.
                ApplyPresetFile(entry->path, g_moduleConfig.identity.paramCount, in_data, out_data, params);
                event->evt_out_flags = PF_EO_HANDLED_EVENT;
            }
        }
    }
    if (redraw) RequestPanelRedraw(in_data, params, event);
    return PF_Err_NONE;
}

void RequestPanelRedraw(PF_InData* in_data, PF_ParamDef* params[], PF_EventExtra* event) {
    const auto* app = AcquireSuite<PF_AppSuite6>(in_data, kPFAppSuite, kPFAppSuiteVersion6);
    // Without the app suite no rectangle is invalidated, but the flags below are still set.
    if (app != nullptr) app->PF_InvalidateRect(event->contextH, &event->effect_win.current_frame);
    // The OR keeps any flags set earlier for this event.
    event->evt_out_flags |= PF_EO_HANDLED_EVENT | PF_EO_UPDATE_NOW;
    const int info = g_moduleConfig.infoParam;
    // Flags the Information parameter's value as changed, whichever panel raised the event.
    if (params != nullptr && params[info] != nullptr) params[info]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    ReleaseHostSuite(in_data, kPFAppSuite, kPFAppSuiteVersion6, app);
}
