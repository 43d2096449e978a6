// The host's offsets and sizes of every record and table the modules and the reference host
// use, and the value of every identifier, flag, command, error, suite name and suite version of
// the host's interface declared in pf_ids.h, pinned so that a build whose declarations drift from
// the host's published interface fails, naming what drifted. Tables are pinned at their full
// size: the reference host hands over whole tables, as the host does.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "host/pf_api.h"

// Checks a record's size and alignment together, so a record of the right size but a different
// member alignment still fails; the message is the record's name followed by " size".
#define FX_PIN_SIZE(record, size, align) \
    static_assert(sizeof(record) == (size) && alignof(record) == (align), #record " size")
// offsetof gives the byte offset of the member from the record's start; a failing pin's message
// reads as "record.field", naming the exact field that moved.
#define FX_PIN(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

// The input record is pinned at 408 bytes, the same size as the output record pinned below; its
// callback tables at 0 and 176 are checked separately under their own names.
FX_PIN_SIZE(PF_InData, 408, 8);
FX_PIN(PF_InData, inter, 0);
FX_PIN(PF_InData, utils, 176);
FX_PIN(PF_InData, effect_ref, 184);
FX_PIN(PF_InData, quality, 192);
FX_PIN(PF_InData, num_params, 208);
FX_PIN(PF_InData, current_time, 224);
// time_step at 228 and local_time_step at 236 leave four bytes at 232 that no pin covers, so a
// field inserted there passes these checks only if nothing after it moves.
FX_PIN(PF_InData, time_step, 228);
FX_PIN(PF_InData, local_time_step, 236);
FX_PIN(PF_InData, time_scale, 240);
FX_PIN(PF_InData, width, 252);
FX_PIN(PF_InData, height, 256);
// sequence_data sits at 320 in the input record but at 56 in the output record, so the two records
// cannot be read through one shared prefix.
FX_PIN(PF_InData, sequence_data, 320);
FX_PIN(PF_InData, pica_basicP, 384);
FX_PIN_SIZE(PF_InteractCallbacks, 176, 8);
// Offsets inside the callback tables grow by eight bytes per pointer, so add_param at 16 and
// register_ui at 40 are three 8-byte slots apart.
FX_PIN(PF_InteractCallbacks, add_param, 16);
FX_PIN(PF_InteractCallbacks, register_ui, 40);
FX_PIN_SIZE(PF_UtilCallbacks, 552, 8);
// The four handle callbacks sit in consecutive 8-byte slots, 160 through 184; moving any one of
// them shifts the pins of the others.
FX_PIN(PF_UtilCallbacks, host_new_handle, 160);
FX_PIN(PF_UtilCallbacks, host_lock_handle, 168);
FX_PIN(PF_UtilCallbacks, host_unlock_handle, 176);
FX_PIN(PF_UtilCallbacks, host_dispose_handle, 184);
FX_PIN(PF_UtilCallbacks, get_platform_data, 432);
// The basic suite's acquire and release calls are the first two 8-byte slots of its 56-byte table.
FX_PIN_SIZE(SPBasicSuite, 56, 8);
FX_PIN(SPBasicSuite, AcquireSuite, 0);
FX_PIN(SPBasicSuite, ReleaseSuite, 8);
FX_PIN_SIZE(PF_OutData, 408, 8);
FX_PIN(PF_OutData, my_version, 0);
FX_PIN(PF_OutData, num_params, 48);
FX_PIN(PF_OutData, sequence_data, 56);
FX_PIN(PF_OutData, flat_sdata_size, 64);
FX_PIN(PF_OutData, out_flags, 96);
FX_PIN(PF_OutData, return_msg, 100);
// out_flags2 sits at 400, the last eight bytes of the 408-byte output record, far from out_flags
// at 96.
FX_PIN(PF_OutData, out_flags2, 400);
FX_PIN_SIZE(PF_LayerDef, 120, 8);
FX_PIN(PF_LayerDef, world_flags, 16);
// The pixel pointer at 24 is followed by rowbytes at 32, so on this layout the row stride comes
// right after the data pointer and before width and height.
FX_PIN(PF_LayerDef, data, 24);
FX_PIN(PF_LayerDef, rowbytes, 32);
FX_PIN(PF_LayerDef, width, 36);
FX_PIN(PF_LayerDef, height, 40);
// The union u starts at 56 and is 120 bytes, so 56 + 120 gives exactly the 176 bytes of the whole
// parameter record: nothing follows the union.
FX_PIN_SIZE(PF_ParamDef, 176, 8);
FX_PIN(PF_ParamDef, ui_flags, 4);
FX_PIN(PF_ParamDef, ui_width, 8);
FX_PIN(PF_ParamDef, ui_height, 10);
FX_PIN(PF_ParamDef, param_type, 12);
FX_PIN(PF_ParamDef, name, 16);
FX_PIN(PF_ParamDef, flags, 48);
FX_PIN(PF_ParamDef, u, 56);
FX_PIN_SIZE(PF_ParamDefUnion, 120, 8);
// Every member of the union is pinned at offset 0, which holds for any C++ union; these lines
// mostly check that each member's name is still declared.
FX_PIN(PF_ParamDefUnion, ld, 0);
FX_PIN(PF_ParamDefUnion, sd, 0);
FX_PIN(PF_ParamDefUnion, fd, 0);
FX_PIN(PF_ParamDefUnion, ad, 0);
FX_PIN(PF_ParamDefUnion, bd, 0);
FX_PIN(PF_ParamDefUnion, cd, 0);
FX_PIN(PF_ParamDefUnion, td, 0);
FX_PIN(PF_ParamDefUnion, pd, 0);
FX_PIN(PF_ParamDefUnion, fs_d, 0);
FX_PIN(PF_ParamDefUnion, path_d, 0);
// The integer and fixed sliders agree on every offset up to dephault at 84; the fixed one adds
// precision at 88 and display_flags at 90, which makes it four bytes longer.
FX_PIN_SIZE(PF_SliderDef, 88, 4);
FX_PIN(PF_SliderDef, value, 0);
FX_PIN(PF_SliderDef, valid_min, 68);
FX_PIN(PF_SliderDef, valid_max, 72);
FX_PIN(PF_SliderDef, slider_min, 76);
FX_PIN(PF_SliderDef, slider_max, 80);
FX_PIN(PF_SliderDef, dephault, 84);
FX_PIN_SIZE(PF_FixedSliderDef, 92, 4);
FX_PIN(PF_FixedSliderDef, value, 0);
FX_PIN(PF_FixedSliderDef, valid_min, 68);
FX_PIN(PF_FixedSliderDef, valid_max, 72);
FX_PIN(PF_FixedSliderDef, slider_min, 76);
FX_PIN(PF_FixedSliderDef, slider_max, 80);
FX_PIN(PF_FixedSliderDef, dephault, 84);
FX_PIN(PF_FixedSliderDef, precision, 88);
FX_PIN(PF_FixedSliderDef, display_flags, 90);
// Unlike the other two sliders, the float slider has 8-byte alignment and a different spacing,
// with valid_min at 48 and dephault at 64.
FX_PIN_SIZE(PF_FloatSliderDef, 88, 8);
FX_PIN(PF_FloatSliderDef, value, 0);
FX_PIN(PF_FloatSliderDef, valid_min, 48);
FX_PIN(PF_FloatSliderDef, valid_max, 52);
FX_PIN(PF_FloatSliderDef, dephault, 64);
FX_PIN_SIZE(PF_AngleDef, 16, 4);
FX_PIN(PF_AngleDef, value, 0);
FX_PIN(PF_AngleDef, dephault, 4);
FX_PIN(PF_AngleDef, valid_min, 8);
FX_PIN(PF_AngleDef, valid_max, 12);
// An alignment of 8 means the checkbox record holds, past the two 4-byte fields shown, some member
// that needs 8-byte alignment.
FX_PIN_SIZE(PF_CheckBoxDef, 16, 8);
FX_PIN(PF_CheckBoxDef, value, 0);
FX_PIN(PF_CheckBoxDef, dephault, 4);
// Alignment 1 and size 8 make the colour record two 4-byte pixels with no padding: value at 0 and
// dephault at 4.
FX_PIN_SIZE(PF_ColorDef, 8, 1);
FX_PIN(PF_ColorDef, value, 0);
FX_PIN(PF_ColorDef, dephault, 4);
FX_PIN_SIZE(PF_PointDef, 20, 4);
FX_PIN(PF_PointDef, x_value, 0);
FX_PIN(PF_PointDef, y_value, 4);
// restrict_bounds is a single byte at 11, immediately before x_dephault at 12.
FX_PIN(PF_PointDef, restrict_bounds, 11);
FX_PIN(PF_PointDef, x_dephault, 12);
FX_PIN(PF_PointDef, y_dephault, 16);
FX_PIN_SIZE(PF_PopupDef, 16, 8);
FX_PIN(PF_PopupDef, value, 0);
FX_PIN(PF_PopupDef, num_choices, 4);
FX_PIN(PF_PopupDef, dephault, 6);
FX_PIN(PF_PopupDef, namesptr, 8);
FX_PIN_SIZE(PF_PathDef, 12, 4);
FX_PIN(PF_PathDef, path_id, 0);
FX_PIN_SIZE(PF_Pixel, 4, 1);
// Red at offset 1 means the pixel's first byte comes before red; the three colour bytes follow it
// in the order red, green, blue.
FX_PIN(PF_Pixel, red, 1);
FX_PIN(PF_Pixel, green, 2);
FX_PIN(PF_Pixel, blue, 3);
FX_PIN_SIZE(PF_Point, 8, 4);
FX_PIN(PF_Point, h, 0);
FX_PIN(PF_Point, v, 4);
// The host's rectangle holds four edges, left, top, right and bottom; the drawbot rectangle at 366
// holds left, top, width and height instead.
FX_PIN_SIZE(PF_Rect, 16, 4);
FX_PIN(PF_Rect, left, 0);
FX_PIN(PF_Rect, top, 4);
FX_PIN(PF_Rect, right, 8);
FX_PIN(PF_Rect, bottom, 12);
FX_PIN_SIZE(PF_CustomUIInfo, 44, 4);
FX_PIN(PF_CustomUIInfo, events, 4);
FX_PIN_SIZE(PF_UserChangedParamExtra, 4, 4);
FX_PIN(PF_UserChangedParamExtra, param_index, 0);
FX_PIN_SIZE(PF_EventExtra, 208, 8);
FX_PIN(PF_EventExtra, contextH, 0);
FX_PIN(PF_EventExtra, e_type, 8);
// The event union at 16 takes 64 bytes, so it ends at 80, exactly where effect_win begins.
FX_PIN(PF_EventExtra, u, 16);
FX_PIN(PF_EventExtra, effect_win, 80);
FX_PIN(PF_EventExtra, evt_in_flags, 200);
FX_PIN(PF_EventExtra, evt_out_flags, 204);
FX_PIN_SIZE(PF_Context, 72, 8);
FX_PIN(PF_Context, w_type, 4);
// The union's size of 64 equals the click record's size, the largest of the three event records
// pinned here.
FX_PIN_SIZE(PF_EventUnion, 64, 8);
FX_PIN(PF_EventUnion, do_click, 0);
FX_PIN(PF_EventUnion, draw, 0);
FX_PIN(PF_EventUnion, adjust_cursor, 0);
FX_PIN_SIZE(PF_DoClickEventInfo, 64, 8);
FX_PIN(PF_DoClickEventInfo, screen_point, 4);
FX_PIN_SIZE(PF_DrawEventInfo, 20, 4);
FX_PIN(PF_DrawEventInfo, update_rect, 0);
FX_PIN_SIZE(PF_AdjustCursorEventInfo, 16, 4);
FX_PIN(PF_AdjustCursorEventInfo, screen_point, 0);
FX_PIN_SIZE(PF_EffectWindowInfo, 44, 4);
FX_PIN(PF_EffectWindowInfo, index, 0);
FX_PIN(PF_EffectWindowInfo, area, 4);
FX_PIN(PF_EffectWindowInfo, current_frame, 8);
FX_PIN(PF_EffectWindowInfo, param_title_frame, 24);
// A path vertex is six 8-byte values with no padding, in the order point, incoming tangent,
// outgoing tangent; 6 × 8 gives its 48 bytes.
FX_PIN_SIZE(PF_PathVertex, 48, 8);
FX_PIN(PF_PathVertex, x, 0);
FX_PIN(PF_PathVertex, y, 8);
FX_PIN(PF_PathVertex, tan_in_x, 16);
FX_PIN(PF_PathVertex, tan_in_y, 24);
FX_PIN(PF_PathVertex, tan_out_x, 32);
FX_PIN(PF_PathVertex, tan_out_y, 40);
FX_PIN_SIZE(DRAWBOT_ColorRGBA, 16, 4);
FX_PIN(DRAWBOT_ColorRGBA, red, 0);
FX_PIN(DRAWBOT_ColorRGBA, green, 4);
FX_PIN(DRAWBOT_ColorRGBA, blue, 8);
FX_PIN(DRAWBOT_ColorRGBA, alpha, 12);
FX_PIN_SIZE(DRAWBOT_RectF32, 16, 4);
FX_PIN(DRAWBOT_RectF32, left, 0);
FX_PIN(DRAWBOT_RectF32, top, 4);
FX_PIN(DRAWBOT_RectF32, width, 8);
FX_PIN(DRAWBOT_RectF32, height, 12);
FX_PIN_SIZE(DRAWBOT_PointF32, 8, 4);
FX_PIN(DRAWBOT_PointF32, x, 0);
FX_PIN(DRAWBOT_PointF32, y, 4);
// Each suite table is pinned at its full size, so adding or dropping an entry fails even when the
// named entries keep their offsets; for example, 104 bytes hold the supplier suite with
// ReleaseObject in the last 8 bytes at 96.
FX_PIN_SIZE(PF_ParamUtilsSuite2, 80, 8);
FX_PIN(PF_ParamUtilsSuite2, PF_UpdateParamUI, 0);
FX_PIN_SIZE(PF_PathQuerySuite1, 32, 8);
FX_PIN(PF_PathQuerySuite1, PF_CheckoutPath, 16);
FX_PIN(PF_PathQuerySuite1, PF_CheckinPath, 24);
FX_PIN_SIZE(PF_PathDataSuite1, 88, 8);
FX_PIN(PF_PathDataSuite1, PF_PathIsOpen, 0);
FX_PIN(PF_PathDataSuite1, PF_PathNumSegments, 8);
FX_PIN(PF_PathDataSuite1, PF_PathVertexInfo, 16);
FX_PIN(PF_PathDataSuite1, PF_PathIsInverted, 64);
FX_PIN_SIZE(PF_EffectCustomUISuite1, 8, 8);
FX_PIN(PF_EffectCustomUISuite1, PF_GetDrawingReference, 0);
FX_PIN_SIZE(PF_AppSuite6, 88, 8);
FX_PIN(PF_AppSuite6, PF_InvalidateRect, 64);
FX_PIN_SIZE(DRAWBOT_DrawbotSuite1, 16, 8);
FX_PIN(DRAWBOT_DrawbotSuite1, GetSupplier, 0);
FX_PIN(DRAWBOT_DrawbotSuite1, GetSurface, 8);
FX_PIN_SIZE(DRAWBOT_SupplierSuite1, 104, 8);
FX_PIN(DRAWBOT_SupplierSuite1, NewPen, 0);
FX_PIN(DRAWBOT_SupplierSuite1, NewBrush, 8);
FX_PIN(DRAWBOT_SupplierSuite1, NewImageFromBuffer, 40);
FX_PIN(DRAWBOT_SupplierSuite1, NewPath, 48);
FX_PIN(DRAWBOT_SupplierSuite1, ReleaseObject, 96);
FX_PIN_SIZE(DRAWBOT_SurfaceSuite1, 128, 8);
FX_PIN(DRAWBOT_SurfaceSuite1, FillPath, 24);
FX_PIN(DRAWBOT_SurfaceSuite1, StrokePath, 32);
FX_PIN(DRAWBOT_SurfaceSuite1, DrawImage, 80);
FX_PIN_SIZE(DRAWBOT_PathSuite1, 48, 8);
FX_PIN(DRAWBOT_PathSuite1, AddRect, 24);

// The integer types of the host's records: their widths and signedness on 64-bit Windows (LLP64).
#define FX_PIN_TYPE(type, size, is_signed) \
    static_assert(sizeof(type) == (size) && std::is_signed_v<type> == (is_signed), #type " width or signedness")

// Each pin checks width and signedness together, so a typedef changed to a type of the same width
// but the other signedness also fails.
FX_PIN_TYPE(A_long, 4, true);
FX_PIN_TYPE(A_u_long, 4, false);
FX_PIN_TYPE(A_short, 2, true);
FX_PIN_TYPE(A_u_short, 2, false);
// Whether plain char is signed depends on the compiler and its options, and this pin requires it
// to be signed; a build that makes char unsigned fails here.
FX_PIN_TYPE(A_char, 1, true);
FX_PIN_TYPE(A_u_char, 1, false);
// The two boolean types differ in signedness: A_Boolean must be unsigned and PF_Boolean signed.
FX_PIN_TYPE(A_Boolean, 1, false);
FX_PIN_TYPE(A_u_longlong, 8, false);
// An 8-byte pointer-sized integer makes any 32-bit build fail here.
FX_PIN_TYPE(A_intptr_t, 8, true);
FX_PIN_TYPE(PF_Fixed, 4, true);
FX_PIN_TYPE(PF_Boolean, 1, true);
FX_PIN_TYPE(PF_PathID, 4, false);
// Floating types are checked only for width, because is_signed holds for every floating type.
static_assert(sizeof(A_FpLong) == 8 && sizeof(A_FpShort) == 4, "A_FpLong and A_FpShort width");

// Identifier values, as the host numbers them.
#define FX_PIN_VALUE(identifier, value) static_assert((identifier) == (value), #identifier " value")

// These lines repeat the values declared in pf_ids.h, each under its own message, so a changed
// value fails with the identifier's name rather than at some later use.
FX_PIN_VALUE(PF_Cmd_ABOUT, 0);
FX_PIN_VALUE(PF_Cmd_GLOBAL_SETUP, 1);
FX_PIN_VALUE(PF_Cmd_UNUSED_0, 2);
FX_PIN_VALUE(PF_Cmd_GLOBAL_SETDOWN, 3);
FX_PIN_VALUE(PF_Cmd_PARAMS_SETUP, 4);
FX_PIN_VALUE(PF_Cmd_SEQUENCE_SETUP, 5);
FX_PIN_VALUE(PF_Cmd_SEQUENCE_RESETUP, 6);
FX_PIN_VALUE(PF_Cmd_SEQUENCE_FLATTEN, 7);
FX_PIN_VALUE(PF_Cmd_SEQUENCE_SETDOWN, 8);
FX_PIN_VALUE(PF_Cmd_DO_DIALOG, 9);
FX_PIN_VALUE(PF_Cmd_FRAME_SETUP, 10);
FX_PIN_VALUE(PF_Cmd_RENDER, 11);
FX_PIN_VALUE(PF_Cmd_FRAME_SETDOWN, 12);
FX_PIN_VALUE(PF_Cmd_USER_CHANGED_PARAM, 13);
FX_PIN_VALUE(PF_Cmd_UPDATE_PARAMS_UI, 14);
FX_PIN_VALUE(PF_Cmd_EVENT, 15);
// The command count is pinned on its own and is not derived from the commands listed before it.
FX_PIN_VALUE(PF_Cmd_NUM_CMDS, 34);

FX_PIN_VALUE(PF_Err_NONE, 0);
FX_PIN_VALUE(PF_Err_OUT_OF_MEMORY, 4);
FX_PIN_VALUE(PF_Err_INTERNAL_STRUCT_DAMAGED, 512);
FX_PIN_VALUE(PF_Err_BAD_CALLBACK_PARAM, 516);
FX_PIN_VALUE(PF_Interrupt_CANCEL, 517);

FX_PIN_VALUE(PF_OutFlag_NONE, 0);
FX_PIN_VALUE(PF_OutFlag_NON_PARAM_VARY, 0x4);
FX_PIN_VALUE(PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING, 0x10);
FX_PIN_VALUE(PF_OutFlag_USE_OUTPUT_EXTENT, 0x40);
// The two output flags the modules must not set are still pinned here, as the static_assert in
// pf_ids.h tests kModuleOutFlags against these very values.
FX_PIN_VALUE(PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0x100);
FX_PIN_VALUE(PF_OutFlag_PIX_INDEPENDENT, 0x400);
FX_PIN_VALUE(PF_OutFlag_CUSTOM_UI, 0x8000);
FX_PIN_VALUE(PF_OutFlag_REFRESH_UI, 0x20000);
FX_PIN_VALUE(PF_OutFlag_DEEP_COLOR_AWARE, 0x2000000);
FX_PIN_VALUE(PF_OutFlag_SEND_UPDATE_PARAMS_UI, 0x4000000);
FX_PIN_VALUE(PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG, 0x8);

FX_PIN_VALUE(PF_Param_LAYER, 0);
FX_PIN_VALUE(PF_Param_SLIDER, 1);
FX_PIN_VALUE(PF_Param_FIX_SLIDER, 2);
FX_PIN_VALUE(PF_Param_ANGLE, 3);
FX_PIN_VALUE(PF_Param_CHECKBOX, 4);
FX_PIN_VALUE(PF_Param_COLOR, 5);
FX_PIN_VALUE(PF_Param_POINT, 6);
FX_PIN_VALUE(PF_Param_POPUP, 7);
FX_PIN_VALUE(PF_Param_NO_DATA, 9);
FX_PIN_VALUE(PF_Param_FLOAT_SLIDER, 10);
FX_PIN_VALUE(PF_Param_PATH, 12);
FX_PIN_VALUE(PF_Param_GROUP_START, 13);
FX_PIN_VALUE(PF_Param_GROUP_END, 14);

// The host's reserved bit is pinned as well, since some checkboxes are declared with it.
FX_PIN_VALUE(PF_ParamFlag_RESERVED1, 0x1);
FX_PIN_VALUE(PF_ParamFlag_CANNOT_TIME_VARY, 0x2);
FX_PIN_VALUE(PF_ParamFlag_COLLAPSE_TWIRLY, 0x20);
FX_PIN_VALUE(PF_ParamFlag_SUPERVISE, 0x40);
FX_PIN_VALUE(PF_PUI_CONTROL, 0x2);
FX_PIN_VALUE(PF_PUI_DISABLED, 0x20);
FX_PIN_VALUE(PF_ChangeFlag_CHANGED_VALUE, 0x1);

FX_PIN_VALUE(PF_WorldFlag_DEEP, 0x1);
FX_PIN_VALUE(PF_Quality_LO, 0);
FX_PIN_VALUE(PF_Quality_HI, 1);
FX_PIN_VALUE(PF_PlatData_MAIN_WND, 0);

FX_PIN_VALUE(PF_Event_DO_CLICK, 2);
FX_PIN_VALUE(PF_Event_DRAW, 4);
FX_PIN_VALUE(PF_Event_ADJUST_CURSOR, 9);
FX_PIN_VALUE(PF_Window_COMP, 0);
FX_PIN_VALUE(PF_Window_LAYER, 1);
FX_PIN_VALUE(PF_Window_EFFECT, 2);
FX_PIN_VALUE(PF_EA_PARAM_TITLE, 1);
FX_PIN_VALUE(PF_EA_CONTROL, 2);
FX_PIN_VALUE(PF_EI_DONT_DRAW, 0x1);
FX_PIN_VALUE(PF_EO_HANDLED_EVENT, 0x1);
FX_PIN_VALUE(PF_EO_UPDATE_NOW, 0x8);
FX_PIN_VALUE(PF_CustomEFlag_COMP, 0x1);
FX_PIN_VALUE(PF_CustomEFlag_LAYER, 0x2);
FX_PIN_VALUE(PF_CustomEFlag_EFFECT, 0x4);

FX_PIN_VALUE(kDRAWBOT_PixelLayout_24BGR, 1);
FX_PIN_VALUE(kDRAWBOT_FillType_EvenOdd, 0);
FX_PIN_VALUE(kDRAWBOT_FillType_Winding, 1);

// Suites: the name the host looks a suite up by, and the version whose table host/ declares.
#define FX_PIN_SUITE(name, text, version, number)                                  \
    static_assert(std::string_view(name) == std::string_view(text), #name " name"); \
    static_assert((version) == (number), #version " value")

FX_PIN_SUITE(kPFParamUtilsSuite, "PF Param Utils Suite", kPFParamUtilsSuiteVersion2, 2);
FX_PIN_SUITE(kPFPathQuerySuite, "PF Path Query Suite", kPFPathQuerySuiteVersion1, 1);
FX_PIN_SUITE(kPFPathDataSuite, "PF Path Data Suite", kPFPathDataSuiteVersion1, 1);
FX_PIN_SUITE(kPFEffectCustomUISuite, "PF Effect Custom UI Suite", kPFEffectCustomUISuiteVersion1, 1);
FX_PIN_SUITE(kPFAppSuite, "PF AE App Suite", kPFAppSuiteVersion6, 6);
// The four drawbot suites share one version constant, so a change to kDRAWBOT_SuiteVersion1
// affects all four lookups at once.
FX_PIN_SUITE(kDRAWBOT_DrawSuite, "DRAWBOT Draw Suite", kDRAWBOT_SuiteVersion1, 1);
FX_PIN_SUITE(kDRAWBOT_SupplierSuite, "DRAWBOT Supplier Suite", kDRAWBOT_SuiteVersion1, 1);
FX_PIN_SUITE(kDRAWBOT_SurfaceSuite, "DRAWBOT Surface Suite", kDRAWBOT_SuiteVersion1, 1);
FX_PIN_SUITE(kDRAWBOT_PathSuite, "DRAWBOT Path Suite", kDRAWBOT_SuiteVersion1, 1);

#undef FX_PIN_SUITE
#undef FX_PIN_VALUE
#undef FX_PIN_TYPE
#undef FX_PIN
#undef FX_PIN_SIZE
