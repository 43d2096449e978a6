// Our declarations of the host's effect interface: records, callbacks and suites.
// Layouts are this project's own; the identifier values live in pf_ids.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/pf_ids.h"

typedef int32_t PF_Fixed;  // 16.16 fixed point
typedef uint8_t PF_Boolean;
typedef struct _PF_ProgPtr* PF_ProgPtr;        // the host's reference of one effect instance
typedef struct _PF_Handle* PF_Handle;          // movable host memory
typedef struct _PF_ContextH* PF_ContextH;      // the window an event came from
typedef struct _PF_PathOutline* PF_PathOutlinePtr;
typedef A_long PF_PathID;
typedef void* HWND_t;

struct PF_Pixel {
    uint8_t alpha, red, green, blue;
};
struct PF_Pixel16 {
    uint16_t alpha, red, green, blue;
};

struct PF_Point {
    A_long h, v;
};
struct PF_Rect {
    A_long left, top, right, bottom;
};

struct PF_LayerDef {
    void* data;
    A_long rowbytes;
    A_long width;
    A_long height;
    A_long world_flags;
};
typedef PF_LayerDef PF_EffectWorld;

// Parameter payloads.
struct PF_SliderDef {
    A_long value;
    A_long valid_min, valid_max;
    A_long slider_min, slider_max;
    A_long dephault;
};
struct PF_FixedSliderDef {
    PF_Fixed value;
    PF_Fixed valid_min, valid_max;
    PF_Fixed slider_min, slider_max;
    PF_Fixed dephault;
    int16_t precision;
    int16_t display_flags;
};
struct PF_FloatSliderDef {
    double value;
    double valid_min, valid_max;
    double slider_min, slider_max;
    double dephault;
    int16_t precision;
    int16_t display_flags;
};
struct PF_AngleDef {
    PF_Fixed value;
    PF_Fixed dephault;
    PF_Fixed valid_min, valid_max;
};
struct PF_CheckBoxDef {
    A_long value;
    A_long dephault;
    char label[32];
};
struct PF_ColorDef {
    PF_Pixel value;
    PF_Pixel dephault;
};
struct PF_PointDef {
    PF_Fixed x_value, y_value;
    PF_Fixed x_dephault, y_dephault;  // 16.16 percent of the layer at set-up
    PF_Boolean restrict_bounds;
};
struct PF_PopupDef {
    A_long value;
    int16_t num_choices;
    int16_t dephault;
    const char* namesptr;  // choice names separated by '|'
};
struct PF_PathDef {
    PF_PathID path_id;
    A_long dephault;
};

union PF_ParamDefUnion {
    PF_LayerDef ld;
    PF_SliderDef sd;
    PF_FixedSliderDef fd;
    PF_FloatSliderDef fs_d;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_ColorDef cd;
    PF_PointDef td;
    PF_PopupDef pd;
    PF_PathDef path_d;
};

struct PF_ParamDef {
    union {
        A_long id;
        A_long change_flags;
    } uu;
    A_long ui_flags;
    int16_t ui_width;
    int16_t ui_height;
    A_long param_type;
    char name[32];
    A_long flags;
    A_long unused;
    PF_ParamDefUnion u;
};
typedef PF_ParamDef** PF_ParamList;

struct PF_CustomUIInfo {
    A_long events;
    A_long comp_ui_width, comp_ui_height, comp_ui_alignment;
    A_long layer_ui_width, layer_ui_height, layer_ui_alignment;
    A_long preview_ui_width, preview_ui_height, preview_ui_alignment;
};

struct PF_UtilCallbacks {
    PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, A_long which, void* data);
    PF_Handle (*host_new_handle)(uint64_t size);
    void* (*host_lock_handle)(PF_Handle h);
    void (*host_unlock_handle)(PF_Handle h);
    void (*host_dispose_handle)(PF_Handle h);
};

struct PF_InteractCallbacks {
    PF_Err (*add_param)(PF_ProgPtr effect_ref, A_long index, PF_ParamDef* def);
    PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* info);
};

// The basic suite: every other suite is acquired by name and version through it.
struct SPBasicSuite {
    int32_t (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    int32_t (*ReleaseSuite)(const char* name, int32_t version);
};

struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    A_long quality;
    A_u_long version;
    A_long serial_num;
    A_long appl_id;
    A_long num_params;
    A_long reserved;
    A_long what_cpu;
    A_long what_fpu;
    A_long current_time;
    A_long time_step;
    A_long total_time;
    A_long local_time_step;
    A_u_long time_scale;
    A_long field;
    PF_Fixed shutter_angle;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    A_long output_origin_x;
    A_long output_origin_y;
    PF_Handle sequence_data;
    A_long frame_data;
    SPBasicSuite* pica_basicP;
};

struct PF_OutData {
    A_u_long my_version;
    A_long name[8];
    PF_Handle global_data;
    A_long num_params;
    PF_Handle sequence_data;
    A_long flat_sdata_size;
    PF_Handle frame_data;
    A_long width;
    A_long height;
    PF_Point origin;
    A_long out_flags;
    char return_msg[256];
    A_long start_sampL;
    A_long dur_sampL;
    A_long dest_snd;
    A_long out_flags2;
};

// The extra record of PF_Cmd_USER_CHANGED_PARAM: its first field is the parameter index.
struct PF_UserChangedParamExtra {
    A_long param_index;
};

// The extra record of PF_Cmd_EVENT.
struct PF_WindowContext {
    A_long w_type;
};
struct PF_EffectWindowInfo {
    A_long index;
    A_long area;
    PF_Rect current_frame;
    PF_Rect param_title_frame;
    A_long horiz_offset;
};
struct PF_EventUnion {
    struct {
        PF_Point screen_point;
    } do_click;
    struct {
        PF_Rect update_rect;
    } draw;
    struct {
        PF_Point screen_point;
    } adjust_cursor;
};
struct PF_EventExtra {
    PF_WindowContext* contextH;
    A_long e_type;
    PF_EventUnion u;
    PF_EffectWindowInfo effect_win;
    A_long evt_in_flags;
    A_long evt_out_flags;
};

// "PF Param Utils Suite" version 2.
struct PF_ParamUtilsSuite2 {
    PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, A_long param_index, const PF_ParamDef* def);
};

// Mask paths: "PF Path Query Suite" version 1 and "PF Path Data Suite" version 1.
struct PF_PathVertex {
    double x, y;
    double tan_in_x, tan_in_y;
    double tan_out_x, tan_out_y;
};
struct PF_PathQuerySuite1 {
    PF_Err (*PF_CheckoutPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, A_long what_time,
                              A_long time_step, A_u_long time_scale, PF_PathOutlinePtr* path);
    PF_Err (*PF_CheckinPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, PF_Boolean changed,
                             PF_PathOutlinePtr path);
};
struct PF_PathDataSuite1 {
    PF_Err (*PF_PathIsOpen)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, PF_Boolean* open);
    PF_Err (*PF_PathNumSegments)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long* num_segments);
    PF_Err (*PF_PathVertexInfo)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long which,
                                PF_PathVertex* vertex);
    PF_Err (*PF_PathIsInverted)(PF_ProgPtr effect_ref, PF_PathID unique_id, PF_Boolean* inverted);
};

// "PF Effect Custom UI Suite" version 1 and "PF AE App Suite" version 6.
typedef struct _DRAWBOT_DrawRef* DRAWBOT_DrawRef;
struct PF_EffectCustomUISuite1 {
    PF_Err (*PF_GetDrawingReference)(PF_ContextH context, DRAWBOT_DrawRef* ref);
};
struct PF_AppSuite6 {
    PF_Err (*PF_InvalidateRect)(PF_ContextH context, const PF_Rect* rect);
};

// Drawbot suites version 1.
typedef struct _DRAWBOT_Supplier* DRAWBOT_SupplierRef;
typedef struct _DRAWBOT_Surface* DRAWBOT_SurfaceRef;
typedef struct _DRAWBOT_Object* DRAWBOT_ObjectRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PathRef;
typedef DRAWBOT_ObjectRef DRAWBOT_BrushRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PenRef;
typedef DRAWBOT_ObjectRef DRAWBOT_ImageRef;

struct DRAWBOT_ColorRGBA {
    float red, green, blue, alpha;
};
struct DRAWBOT_RectF32 {
    float left, top, width, height;
};
struct DRAWBOT_PointF32 {
    float x, y;
};

struct DRAWBOT_DrawbotSuite1 {
    PF_Err (*GetSupplier)(DRAWBOT_DrawRef ref, DRAWBOT_SupplierRef* supplier);
    PF_Err (*GetSurface)(DRAWBOT_DrawRef ref, DRAWBOT_SurfaceRef* surface);
};
struct DRAWBOT_SupplierSuite1 {
    PF_Err (*NewPen)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour, float size,
                     DRAWBOT_PenRef* pen);
    PF_Err (*NewBrush)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour,
                       DRAWBOT_BrushRef* brush);
    PF_Err (*NewImageFromBuffer)(DRAWBOT_SupplierRef supplier, int width, int height, int row_bytes,
                                 A_long pixel_layout, const void* data, DRAWBOT_ImageRef* image);
    PF_Err (*NewPath)(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path);
    PF_Err (*ReleaseObject)(DRAWBOT_ObjectRef object);
};
struct DRAWBOT_SurfaceSuite1 {
    PF_Err (*FillPath)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
                       A_long fill_type);
    PF_Err (*StrokePath)(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path);
    PF_Err (*DrawImage)(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef image,
                        const DRAWBOT_PointF32* origin, float alpha);
};
struct DRAWBOT_PathSuite1 {
    PF_Err (*AddRect)(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect);
};

extern "C" {
typedef PF_Err (*PF_EntryPointFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra);
}
