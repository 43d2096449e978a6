// Our declarations of the host's effect interface: records, callback tables and suites, laid out
// field by field as the host lays them out on 64-bit Windows (interface version 13.20). The
// identifier values live in pf_ids.h. The host packs its records at most to 8 bytes; no member
// here needs more, so natural alignment gives the host's offsets. pf_layout.h pins them.
//
// A few nested records are given by the host only by their size (sound worlds, the event
// callbacks, the ANSI and colour callbacks) and the callback tables name no member after the
// last one the modules use: those are declared as opaque blocks of the right size, which
// nothing reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/pf_ids.h"

// 1.5 is stored as 1.5 * 65536 = 98304.
typedef A_long PF_Fixed;  // 16.16 fixed point
// One byte, unlike SPBoolean's int; copy between the two by value, never through a pointer of the
// other type.
typedef A_char PF_Boolean;
typedef A_long PF_ParamIndex;
typedef A_long PF_ParamValue;
typedef A_long PF_ParamType;
typedef A_long PF_ParamFlags;
typedef A_long PF_ParamUIFlags;
typedef A_long PF_ChangeFlags;
typedef A_long PF_OutFlags;
typedef A_long PF_OutFlags2;
typedef A_long PF_InFlags;
typedef A_long PF_Quality;
typedef A_long PF_Field;
typedef A_long PF_WorldFlags;
typedef A_long PF_WindowType;
typedef A_long PF_EventType;
typedef A_long PF_EffectArea;
typedef A_long PF_EventInFlags;
typedef A_long PF_EventOutFlags;
typedef A_long PF_Modifiers;
typedef A_long PF_CursorType;
typedef A_long PF_UIAlignment;
typedef A_long PF_CustomEventFlags;
typedef A_long PF_ModeFlags;
typedef A_short PF_ValueDisplayFlags;
typedef A_u_long PF_FSliderFlags;
typedef A_u_long PF_PathID;
typedef A_long DRAWBOT_PixelLayout;
typedef A_long DRAWBOT_FillType;
typedef int SPErr;
typedef int SPBoolean;

// Pointers to structs defined nowhere here: they can be held and passed back but not dereferenced.
typedef struct _PF_ProgPtr* PF_ProgPtr;  // the host's reference of one effect instance
typedef struct _PF_Handle* PF_Handle;    // movable host memory, only ever passed back to the host
typedef struct _PF_PathOutline* PF_PathOutlinePtr;
// A window handle kept as an untyped pointer, so no platform header is needed.
typedef void* HWND_t;
// Declared ahead so the iterate callbacks of PF_UtilCallbacks can take it before its definition
// below.
struct PF_InData;

// Channels lie in memory alpha first; read as one 32-bit word on little-endian Windows, alpha is
// the low byte, so opaque black {255, 0, 0, 0} reads 0x000000FF.
struct PF_Pixel {
    A_u_char alpha, red, green, blue;
};
// The same channel order with 16-bit channels, eight bytes a pixel.
struct PF_Pixel16 {
    A_u_short alpha, red, green, blue;
};
struct PF_Point {
    A_long h, v;
};
// Edges, not a size: the width is right - left, so {10, 20, 110, 70} is 100 wide and 50 high.
struct PF_Rect {
    A_long left, top, right, bottom;
};
// The value is num / den; convert both to floating point before dividing, since mixing a signed
// num with an unsigned den in integer arithmetic can convert num to unsigned.
struct PF_RationalScale {
    A_long num;
    A_u_long den;
};
struct PF_SpecVersion {
    A_short major;
    A_short minor;
};
// A sound buffer; the modules make no sound.
struct PF_SoundWorld {
    // Four pointer-sized words, 32 bytes on 64-bit Windows, which hold the offsets of the fields
    // after it in PF_InData and PF_OutData.
    A_intptr_t opaque[4];
};

struct PF_LayerDef {
    void* reserved0;
    void* reserved1;
    PF_WorldFlags world_flags;
    // Row y starts y * rowbytes bytes after data; a row can span more bytes than its width in
    // pixels, so step rows by rowbytes.
    void* data;  // rows of alpha, red, green, blue pixels
    A_long rowbytes;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    void* platform_ref;
    A_long reserved_long1;
    void* reserved_long4;
    PF_RationalScale pix_aspect_ratio;
    void* reserved_long2;
    A_long origin_x;
    A_long origin_y;
    A_long reserved_long3;
    A_long dephault;
};
typedef PF_LayerDef PF_EffectWorld;

// Parameter payloads.
struct PF_SliderDef {
    PF_ParamValue value;
    // Text fields here are fixed 32-byte arrays: any string written into one must fit together
    // with its terminating zero.
    A_char value_str[32];
    A_char value_desc[32];
    PF_ParamValue valid_min, valid_max;
    PF_ParamValue slider_min, slider_max;
    PF_ParamValue dephault;
};
struct PF_FixedSliderDef {
    PF_Fixed value;
    A_char value_str[32];
    A_char value_desc[32];
    PF_Fixed valid_min, valid_max;
    PF_Fixed slider_min, slider_max;
    PF_Fixed dephault;
    A_short precision;
    PF_ValueDisplayFlags display_flags;
};
struct PF_FloatSliderDef {
    // value and phase are A_FpLong while the limits, default, tolerance and exponent are
    // A_FpShort; the host's offsets depend on each type, so none may change.
    A_FpLong value;
    A_FpLong phase;
    A_char value_desc[32];
    A_FpShort valid_min, valid_max;
    A_FpShort slider_min, slider_max;
    A_FpShort dephault;
    A_short precision;
    PF_ValueDisplayFlags display_flags;
    PF_FSliderFlags fs_flags;
    A_FpShort curve_tolerance;
    PF_Boolean useExponent;
    A_FpShort exponent;
};
struct PF_AngleDef {
    // Fixed point like PF_FixedSliderDef: an angle of 90 is stored as 90 << 16 = 5898240.
    PF_Fixed value;
    PF_Fixed dephault;
    PF_Fixed valid_min, valid_max;
};
struct PF_CheckBoxDef {
    PF_ParamValue value;
    // The default is a one-byte PF_Boolean though the value is a full PF_ParamValue; reserved and
    // reserved1 hold the host's spacing before the union and stay even unused.
    PF_Boolean dephault;
    A_char reserved;
    A_short reserved1;
    union {
        const A_char* nameptr;  // the text beside the box
    } u;
};
struct PF_ColorDef {
    // Both colours are 8-bit PF_Pixel values, alpha first.
    PF_Pixel value;
    PF_Pixel dephault;
};
struct PF_PointDef {
    PF_Fixed x_value, y_value;
    A_char reserved[3];
    PF_Boolean restrict_bounds;
    // A default at the layer's centre is 50 percent, stored as 50 << 16 = 3276800 in each of
    // x_dephault and y_dephault.
    PF_Fixed x_dephault, y_dephault;  // 16.16 percent of the layer at set-up
};
// With namesptr "Low|Mid|High" there are three names, matching a num_choices of 3.
struct PF_PopupDef {
    PF_ParamValue value;
    A_short num_choices;
    A_short dephault;
    // The host wraps this pointer in a one-member union of its own; the offset is the same.
    const A_char* namesptr;  // choice names separated by '|'
};
struct PF_PathDef {
    // Names a mask path by the same PF_PathID type that PF_PathInfo returns and PF_CheckoutPath
    // takes.
    PF_PathID path_id;
    A_long reserved0;
    A_long dephault;
};

// The payload of each parameter type the modules declare or read; the union's size is the
// layer's, the largest member.
union PF_ParamDefUnion {
    // Only the member matching the parameter's param_type holds meaningful bytes; the others
    // overlay the same memory.
    PF_LayerDef ld;
    PF_SliderDef sd;
    PF_FixedSliderDef fd;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_ColorDef cd;
    PF_PointDef td;
    PF_PopupDef pd;
    PF_FloatSliderDef fs_d;
    PF_PathDef path_d;
};

struct PF_ParamDef {
    // One slot, read either as the parameter's id or as its change flags.
    union {
        A_long id;
        PF_ChangeFlags change_flags;
    } uu;
    PF_ParamUIFlags ui_flags;
    A_short ui_width;
    A_short ui_height;
    PF_ParamType param_type;
    A_char name[32];
    PF_ParamFlags flags;
    A_long unused;
    // The payload comes last, so the header fields above keep the same offsets whatever the
    // parameter's type.
    PF_ParamDefUnion u;
};
// params[i] points to parameter i's def, the same shape the entry point receives as PF_ParamDef*
// params[].
typedef PF_ParamDef** PF_ParamList;

// One width, height and alignment for each of the comp, layer and preview areas, handed to
// register_ui.
struct PF_CustomUIInfo {
    A_long reserved;
    PF_CustomEventFlags events;
    A_long comp_ui_width, comp_ui_height;
    PF_UIAlignment comp_ui_alignment;
    A_long layer_ui_width, layer_ui_height;
    PF_UIAlignment layer_ui_alignment;
    A_long preview_ui_width, preview_ui_height;
    PF_UIAlignment preview_ui_alignment;
};

// Blocks of host callbacks the modules never call, given by the host only by their size.
struct PF_ANSICallbacks {
    // Twenty pointer slots, 160 bytes on 64-bit Windows.
    void* opaque[20];
};
struct PF_ColorCallbacks {
    // Eight pointer slots, 64 bytes; together with ansi these sizes fix where get_platform_data
    // falls.
    void* opaque[8];
};

// Every member is a pointer-sized slot, so on 64-bit Windows the 26 function slots before ansi end
// at 208; ansi and colorCB add 160 and 64, putting get_platform_data at 432, and the 14 unlisted
// slots bring the table to 552 bytes.
struct PF_UtilCallbacks {
    PF_Err (*begin_sampling)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags mode, void* params);
    PF_Err (*subpixel_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const void* params, PF_Pixel* dst);
    PF_Err (*area_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const void* params, PF_Pixel* dst);
    // Kept as an untyped slot so the members after it stay at their offsets.
    void* get_batch_func_is_deprecated;
    PF_Err (*end_sampling)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags mode, void* params);
    PF_Err (*composite_rect)(PF_ProgPtr effect_ref, PF_Rect* src_rect, A_long src_opacity, PF_EffectWorld* src,
                             A_long dest_x, A_long dest_y, A_long field, A_long transfer_mode, PF_EffectWorld* dst);
    PF_Err (*blend)(PF_ProgPtr effect_ref, const PF_EffectWorld* src1, const PF_EffectWorld* src2, PF_Fixed ratio,
                    PF_EffectWorld* dst);
    PF_Err (*convolve)(PF_ProgPtr effect_ref, PF_EffectWorld* src, const PF_Rect* area, A_u_long flags,
                       A_long kernel_size, void* a_kernel, void* r_kernel, void* g_kernel, void* b_kernel,
                       PF_EffectWorld* dst);
    PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r, PF_Rect* dst_r);
    PF_Err (*fill)(PF_ProgPtr effect_ref, const PF_Pixel* color, const PF_Rect* dst_rect, PF_EffectWorld* world);
    PF_Err (*gaussian_kernel)(PF_ProgPtr effect_ref, A_FpLong radius, A_u_long flags, A_FpLong multiplier,
                              A_long* diameter, void* kernel);
    // iterate and its two variants take PF_InData, not an effect reference, as their first
    // argument.
    PF_Err (*iterate)(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                      const PF_Rect* area, void* refcon,
                      PF_Err (*pix_fn)(void* refcon, A_long x, A_long y, PF_Pixel* in, PF_Pixel* out),
                      PF_EffectWorld* dst);
    PF_Err (*premultiply)(PF_ProgPtr effect_ref, A_long forward, PF_EffectWorld* dst);
    PF_Err (*premultiply_color)(PF_ProgPtr effect_ref, PF_EffectWorld* src, const PF_Pixel* color, A_long forward,
                                PF_EffectWorld* dst);
    PF_Err (*new_world)(PF_ProgPtr effect_ref, A_long width, A_long height, A_long flags, PF_EffectWorld* world);
    PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
    PF_Err (*iterate_origin)(PF_InData* in_data, A_long progress_base, A_long progress_final,
                             PF_EffectWorld* src, const PF_Rect* area, const PF_Point* origin, void* refcon,
                             PF_Err (*pix_fn)(void* refcon, A_long x, A_long y, PF_Pixel* in, PF_Pixel* out),
                             PF_EffectWorld* dst);
    PF_Err (*iterate_lut)(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                          const PF_Rect* area, A_u_char* a_lut, A_u_char* r_lut, A_u_char* g_lut, A_u_char* b_lut,
                          PF_EffectWorld* dst);
    PF_Err (*transfer_rect)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags mode, PF_Field field,
                            const PF_Rect* src_rec, const PF_EffectWorld* src_world, const void* comp_mode,
                            const void* mask_world, A_long dest_x, A_long dest_y, PF_EffectWorld* dst_world);
    PF_Err (*transform_world)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags mode, PF_Field field,
                              const PF_EffectWorld* src_world, const void* comp_mode, const void* mask_world,
                              const void* matrices, A_long num_matrices, PF_Boolean src2dst_matrix,
                              const PF_Rect* dest_rect, PF_EffectWorld* dst_world);
    // The handle calls take no effect reference, only the size or the handle itself.
    PF_Handle (*host_new_handle)(A_u_longlong size);
    void* (*host_lock_handle)(PF_Handle h);
    void (*host_unlock_handle)(PF_Handle h);
    void (*host_dispose_handle)(PF_Handle h);
    PF_Err (*get_callback_addr)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags mode, A_long which,
                                void* fn);
    // Variadic: the compiler checks no argument after which, so each must have exactly the type
    // the host expects for that selector.
    PF_Err (*app)(PF_ProgPtr effect_ref, A_long which, ...);
    PF_ANSICallbacks ansi;
    PF_ColorCallbacks colorCB;
    PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, A_long which, void* data);
    void* unlisted_members[14];  // the host names none of them; the modules call none
};

// Embedded by value at the start of PF_InData, not through a pointer: its 22 pointer slots, 176
// bytes on 64-bit Windows, put utils at offset 176.
struct PF_InteractCallbacks {
    // checkout_param fills a PF_ParamDef the caller provides with a parameter's value at the given
    // time; that same def is handed back through checkin_param.
    PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                             A_u_long time_scale, PF_ParamDef* param);
    PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def);
    PF_Err (*abort)(PF_ProgPtr effect_ref);
    PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
    PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* info);
    void* unlisted_members[16];  // the host names none of them; the modules call none
};

// The basic suite: every other suite is acquired by name and version through it.
struct SPBasicSuite {
    // Writes the suite table's address through suite; the caller reads it as the struct declared
    // below for that name and version, and releases it with ReleaseSuite under the same name and
    // version.
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
    SPBoolean (*IsEqual)(const char* token1, const char* token2);
    SPErr (*AllocateBlock)(size_t size, void** block);
    SPErr (*FreeBlock)(void* block);
    SPErr (*ReallocateBlock)(void* block, size_t new_size, void** new_block);
    SPErr (*Undefined)(void);
};

struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    PF_Quality quality;
    PF_SpecVersion version;
    A_long serial_num;
    A_long appl_id;
    A_long num_params;
    A_long reserved;
    A_long what_cpu;
    A_long what_fpu;
    // Times count units of time_scale: current_time 60 with time_scale 30 is 2 seconds.
    A_long current_time;
    A_long time_step;
    A_long total_time;
    A_long local_time_step;
    A_u_long time_scale;
    PF_Field field;
    PF_Fixed shutter_angle;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    A_long output_origin_x;
    A_long output_origin_y;
    // Downsampling as a fraction per axis: {1, 2} is half resolution on that axis.
    PF_RationalScale downsample_x;
    PF_RationalScale downsample_y;
    PF_RationalScale pixel_aspect_ratio;
    PF_InFlags in_flags;
    PF_Handle global_data;
    PF_Handle sequence_data;
    PF_Handle frame_data;
    A_long start_sampL;
    A_long dur_sampL;
    A_long total_sampL;
    PF_SoundWorld src_snd;
    SPBasicSuite* pica_basicP;
    A_long pre_effect_source_origin_x;
    A_long pre_effect_source_origin_y;
    PF_Fixed shutter_phase;
};

// name and return_msg are fixed arrays of 32 and 256 bytes; text written into them must fit with
// its terminating zero.
struct PF_OutData {
    A_u_long my_version;
    A_char name[32];
    PF_Handle global_data;
    A_long num_params;
    PF_Handle sequence_data;
    A_long flat_sdata_size;
    PF_Handle frame_data;
    A_long width;
    A_long height;
    PF_Point origin;
    PF_OutFlags out_flags;
    A_char return_msg[256];
    A_long start_sampL;
    A_long dur_sampL;
    PF_SoundWorld dest_snd;
    PF_OutFlags2 out_flags2;
};

// The extra record of PF_Cmd_USER_CHANGED_PARAM.
struct PF_UserChangedParamExtra {
    // The index, in the params array, of the parameter the user changed.
    PF_ParamIndex param_index;
};

// The extra record of PF_Cmd_EVENT, and the window an event comes from. The record carries a
// handle to the window: a pointer to the host's pointer to it.
typedef struct _DRAWBOT_DrawRef* DRAWBOT_DrawRef;
// Reached from PF_ContextH by two dereferences: (*contextH)->w_type gives the window type.
struct PF_Context {
    A_u_long magic;
    PF_WindowType w_type;
    void* reserved_flt;
    A_intptr_t plugin_state[4];
    DRAWBOT_DrawRef reserved_drawref;
    void* reserved_paneP;
    void* reserved_job_manageP;
};
typedef PF_Context PF_WindowContext;
typedef PF_Context** PF_ContextH;

struct PF_DoClickEventInfo {
    A_u_long when;
    PF_Point screen_point;
    A_long num_clicks;
    PF_Modifiers modifiers;
    A_intptr_t continue_refcon[4];
    PF_Boolean send_drag;
    PF_Boolean last_time;
};
struct PF_DrawEventInfo {
    PF_Rect update_rect;
    A_long depth;
};
struct PF_AdjustCursorEventInfo {
    PF_Point screen_point;
    PF_Modifiers modifiers;
    PF_CursorType set_cursor;
};
// One member per event type; the host fills the one of the event's type.
union PF_EventUnion {
    // Read only the member of the event's e_type; the other members overlay the same bytes.
    PF_DoClickEventInfo do_click;
    PF_DrawEventInfo draw;
    PF_AdjustCursorEventInfo adjust_cursor;
};
struct PF_EffectWindowInfo {
    PF_ParamIndex index;
    PF_EffectArea area;
    PF_Rect current_frame;
    PF_Rect param_title_frame;
    A_long horiz_offset;
};
// Coordinate conversions the host offers during an event; the modules use none.
struct PF_EventCallbacks {
    // Nine pointer slots, 72 bytes on 64-bit Windows, which place evt_in_flags and evt_out_flags
    // after them.
    void* opaque[9];
};
struct PF_EventExtra {
    // A handle, so the context is one more dereference away than this field.
    PF_ContextH contextH;
    PF_EventType e_type;
    PF_EventUnion u;
    PF_EffectWindowInfo effect_win;
    PF_EventCallbacks cbs;
    PF_EventInFlags evt_in_flags;
    PF_EventOutFlags evt_out_flags;
};

// "PF Param Utils Suite" version 2.
struct PF_ParamUtilsSuite2 {
    PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* def);
    // The obsolete members stay as typed slots because a suite is read by position: dropping one
    // would shift every member after it.
    PF_Err (*PF_GetCurrentStateObsolete)(PF_ProgPtr effect_ref, void* state);
    PF_Err (*PF_HasParamChangedObsolete)(PF_ProgPtr effect_ref, const void* state, PF_ParamIndex param_index,
                                         PF_Boolean* changed);
    PF_Err (*PF_HaveInputsChangedOverTimeSpanObsolete)(PF_ProgPtr effect_ref, const void* state,
                                                       const void* start, const void* duration,
                                                       PF_Boolean* changed);
    PF_Err (*PF_IsIdenticalCheckout)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, A_long what_time1,
                                     A_long time_step1, A_u_long time_scale1, A_long what_time2,
                                     A_long time_step2, A_u_long time_scale2, PF_Boolean* identical);
    PF_Err (*PF_FindKeyframeTime)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, A_long what_time,
                                  A_u_long time_scale, A_long direction, PF_Boolean* found, A_long* key_index,
                                  A_long* key_time, A_u_long* key_time_scale);
    PF_Err (*PF_GetKeyframeCount)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, A_long* count);
    // A keyframe taken with PF_CheckoutKeyframe is handed back with PF_CheckinKeyframe.
    PF_Err (*PF_CheckoutKeyframe)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, A_long key_index,
                                  A_long* key_time, A_u_long* key_time_scale, PF_ParamDef* param);
    PF_Err (*PF_CheckinKeyframe)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    PF_Err (*PF_KeyIndexToTime)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, A_long key_index,
                                A_long* key_time, A_u_long* key_time_scale);
};

// Mask paths: "PF Path Query Suite" version 1 and "PF Path Data Suite" version 1.
struct PF_PathVertex {
    A_FpLong x, y;
    A_FpLong tan_in_x, tan_in_y;
    A_FpLong tan_out_x, tan_out_y;
};
struct PF_PathQuerySuite1 {
    // Paths are listed by index but addressed by PF_PathID: PF_PathInfo turns an index into the id
    // that the other calls take.
    PF_Err (*PF_NumPaths)(PF_ProgPtr effect_ref, A_long* num_paths);
    PF_Err (*PF_PathInfo)(PF_ProgPtr effect_ref, A_long index, PF_PathID* unique_id);
    // A path taken with PF_CheckoutPath is handed back to PF_CheckinPath under the same unique_id.
    PF_Err (*PF_CheckoutPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, A_long what_time, A_long time_step,
                              A_u_long time_scale, PF_PathOutlinePtr* path);
    PF_Err (*PF_CheckinPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, PF_Boolean changed,
                             PF_PathOutlinePtr path);
};
struct PF_PathDataSuite1 {
    PF_Err (*PF_PathIsOpen)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, PF_Boolean* open);
    PF_Err (*PF_PathNumSegments)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long* num_segments);
    PF_Err (*PF_PathVertexInfo)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long which,
                                PF_PathVertex* vertex);
    // The segment length calls go in order: PF_PathPrepareSegLength fills length_data for a
    // segment, the Get and Eval calls read it, and PF_PathCleanupSegLength ends its use.
    PF_Err (*PF_PathPrepareSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long which_seg,
                                      A_long frequency, void* length_data);
    PF_Err (*PF_PathGetSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long which_seg,
                                  void* length_data, A_FpLong* length);
    PF_Err (*PF_PathEvalSegLength)(PF_ProgPtr effect_ref, void* length_data, PF_PathOutlinePtr path,
                                   A_long which_seg, A_FpLong length, A_FpLong* x, A_FpLong* y);
    PF_Err (*PF_PathEvalSegLengthDeriv1)(PF_ProgPtr effect_ref, void* length_data, PF_PathOutlinePtr path,
                                         A_long which_seg, A_FpLong length, A_FpLong* x, A_FpLong* y,
                                         A_FpLong* deriv1x, A_FpLong* deriv1y);
    PF_Err (*PF_PathCleanupSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr path, A_long which_seg,
                                      void* length_data);
    PF_Err (*PF_PathIsInverted)(PF_ProgPtr effect_ref, PF_PathID unique_id, PF_Boolean* inverted);
    PF_Err (*PF_PathGetMaskMode)(PF_ProgPtr effect_ref, PF_PathID unique_id, A_long* mode);
    // name is the caller's buffer and the call takes no size, so the buffer must be as large as
    // the host writes.
    PF_Err (*PF_PathGetName)(PF_ProgPtr effect_ref, PF_PathID unique_id, A_char* name);
};

// "PF Effect Custom UI Suite" version 1 and "PF AE App Suite" version 6.
struct PF_EffectCustomUISuite1 {
    // Turns an event's context into the DRAWBOT_DrawRef that the Drawbot suites start from.
    PF_Err (*PF_GetDrawingReference)(PF_ContextH context, DRAWBOT_DrawRef* ref);
};
struct PF_AppSuite6 {
    // The colour and info arguments are untyped here because their records are not declared in
    // this header.
    PF_Err (*PF_AppGetBgColor)(void* color);
    PF_Err (*PF_AppGetColor)(A_short color_type, void* color);
    PF_Err (*PF_GetPersonalInfo)(void* info);
    PF_Err (*PF_GetFontStyleSheet)(A_char sheet, void* font_name, A_short* font_id, A_short* font_size,
                                   A_short* font_style);
    PF_Err (*PF_SetCursor)(PF_CursorType cursor);
    PF_Err (*PF_IsRenderEngine)(PF_Boolean* render_engine);
    PF_Err (*PF_AppColorPickerDialog)(const A_char* title, const void* start_color, PF_Boolean use_ws,
                                      void* result_color);
    PF_Err (*PF_GetMouse)(PF_Point* point);
    PF_Err (*PF_InvalidateRect)(PF_ContextH context, const PF_Rect* rect);
    PF_Err (*PF_ConvertLocalToGlobal)(const PF_Point* local, PF_Point* global);
    PF_Err (*PF_GetColorAtGlobalPoint)(const PF_Point* point, A_short hot_x, A_short hot_y, void* color);
};

// Drawbot suites version 1.
typedef struct _DRAWBOT_Supplier* DRAWBOT_SupplierRef;
typedef struct _DRAWBOT_Surface* DRAWBOT_SurfaceRef;
typedef struct _DRAWBOT_Object* DRAWBOT_ObjectRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PathRef;
typedef DRAWBOT_ObjectRef DRAWBOT_BrushRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PenRef;
typedef DRAWBOT_ObjectRef DRAWBOT_ImageRef;
typedef DRAWBOT_ObjectRef DRAWBOT_FontRef;
typedef A_u_char DRAWBOT_Boolean;

struct DRAWBOT_ColorRGBA {
    float red, green, blue, alpha;
};
// A position and a size, unlike PF_Rect's edges: PF_Rect {10, 20, 110, 70} becomes {10, 20, 100,
// 50}.
struct DRAWBOT_RectF32 {
    float left, top, width, height;
};
struct DRAWBOT_PointF32 {
    float x, y;
};

struct DRAWBOT_DrawbotSuite1 {
    // From one draw ref, GetSupplier gives the maker of pens, brushes, fonts, paths and images,
    // and GetSurface gives the surface they are drawn on.
    SPErr (*GetSupplier)(DRAWBOT_DrawRef ref, DRAWBOT_SupplierRef* supplier);
    SPErr (*GetSurface)(DRAWBOT_DrawRef ref, DRAWBOT_SurfaceRef* surface);
};
struct DRAWBOT_SupplierSuite1 {
    SPErr (*NewPen)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour, float size, DRAWBOT_PenRef* pen);
    SPErr (*NewBrush)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* colour, DRAWBOT_BrushRef* brush);
    SPErr (*SupportsText)(DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* supported);
    SPErr (*GetDefaultFontSize)(DRAWBOT_SupplierRef supplier, float* size);
    SPErr (*NewDefaultFont)(DRAWBOT_SupplierRef supplier, float size, DRAWBOT_FontRef* font);
    SPErr (*NewImageFromBuffer)(DRAWBOT_SupplierRef supplier, int width, int height, int row_bytes,
                                DRAWBOT_PixelLayout pixel_layout, const void* data, DRAWBOT_ImageRef* image);
    SPErr (*NewPath)(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path);
    SPErr (*SupportsPixelLayoutBGRA)(DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* supported);
    SPErr (*PrefersPixelLayoutBGRA)(DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* preferred);
    SPErr (*SupportsPixelLayoutARGB)(DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* supported);
    SPErr (*PrefersPixelLayoutARGB)(DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* preferred);
    // Objects from the New calls are let go through ReleaseObject, and RetainObject adds a hold on
    // one.
    SPErr (*RetainObject)(DRAWBOT_ObjectRef object);
    SPErr (*ReleaseObject)(DRAWBOT_ObjectRef object);
};
// Version 1 ends at Flush.
struct DRAWBOT_SurfaceSuite1 {
    // Each PushStateStack is matched by a PopStateStack, so state set in between, such as a Clip
    // or Transform, is undone at the pop.
    SPErr (*PushStateStack)(DRAWBOT_SurfaceRef surface);
    SPErr (*PopStateStack)(DRAWBOT_SurfaceRef surface);
    SPErr (*PaintRect)(DRAWBOT_SurfaceRef surface, const DRAWBOT_ColorRGBA* colour, const DRAWBOT_RectF32* rect);
    SPErr (*FillPath)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
                      DRAWBOT_FillType fill_type);
    SPErr (*StrokePath)(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path);
    SPErr (*Clip)(DRAWBOT_SurfaceRef surface, DRAWBOT_SupplierRef supplier, const void* rect);
    SPErr (*GetClipBounds)(DRAWBOT_SurfaceRef surface, void* rect);
    SPErr (*IsWithinClipBounds)(DRAWBOT_SurfaceRef surface, const void* rect, DRAWBOT_Boolean* within);
    SPErr (*Transform)(DRAWBOT_SurfaceRef surface, const void* matrix);
    SPErr (*DrawString)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_FontRef font,
                        const void* text, const DRAWBOT_PointF32* origin, A_long alignment, A_long truncation,
                        float truncation_width);
    SPErr (*DrawImage)(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef image, const DRAWBOT_PointF32* origin,
                       float alpha);
    SPErr (*SetInterpolationPolicy)(DRAWBOT_SurfaceRef surface, A_long policy);
    SPErr (*GetInterpolationPolicy)(DRAWBOT_SurfaceRef surface, A_long* policy);
    SPErr (*SetAntiAliasPolicy)(DRAWBOT_SurfaceRef surface, A_long policy);
    SPErr (*GetAntiAliasPolicy)(DRAWBOT_SurfaceRef surface, A_long* policy);
    SPErr (*Flush)(DRAWBOT_SurfaceRef surface);
};
struct DRAWBOT_PathSuite1 {
    // A path starts with MoveTo, grows by lines, curves, rects and arcs, may be closed with Close,
    // and is then drawn by FillPath or StrokePath.
    SPErr (*MoveTo)(DRAWBOT_PathRef path, float x, float y);
    SPErr (*LineTo)(DRAWBOT_PathRef path, float x, float y);
    SPErr (*BezierTo)(DRAWBOT_PathRef path, const DRAWBOT_PointF32* control1, const DRAWBOT_PointF32* control2,
                      const DRAWBOT_PointF32* end);
    SPErr (*AddRect)(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect);
    SPErr (*AddArc)(DRAWBOT_PathRef path, const DRAWBOT_PointF32* centre, float radius, float start_angle,
                    float sweep);
    SPErr (*Close)(DRAWBOT_PathRef path);
};

extern "C" {
// C linkage keeps the entry point's name unmangled. extra points to the command's own record, such
// as PF_EventExtra for PF_Cmd_EVENT or PF_UserChangedParamExtra for PF_Cmd_USER_CHANGED_PARAM.
typedef PF_Err (*PF_EntryPointFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra);
}

#include "host/pf_layout.h"
