// Every identifier value of the host's effect interface that the modules use, in one place, with
// the values the host gives them (its interface version 13.20, as released with host SDK 17.1.2).
#pragma once

#include <cstdint>

// The host's integer widths on 64-bit Windows (LLP64), the same on Linux x86-64.
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef char A_char;
typedef uint8_t A_u_char;
typedef uint8_t A_Boolean;
typedef double A_FpLong;
typedef float A_FpShort;
typedef uint64_t A_u_longlong;
typedef intptr_t A_intptr_t;

typedef A_long PF_Err;
typedef A_long PF_Cmd;

enum : PF_Cmd {
    PF_Cmd_ABOUT = 0,
    PF_Cmd_GLOBAL_SETUP = 1,
    PF_Cmd_UNUSED_0 = 2,
    PF_Cmd_GLOBAL_SETDOWN = 3,
    PF_Cmd_PARAMS_SETUP = 4,
    PF_Cmd_SEQUENCE_SETUP = 5,
    PF_Cmd_SEQUENCE_RESETUP = 6,
    PF_Cmd_SEQUENCE_FLATTEN = 7,
    PF_Cmd_SEQUENCE_SETDOWN = 8,
    PF_Cmd_DO_DIALOG = 9,
    PF_Cmd_FRAME_SETUP = 10,
    PF_Cmd_RENDER = 11,
    PF_Cmd_FRAME_SETDOWN = 12,
    PF_Cmd_USER_CHANGED_PARAM = 13,
    PF_Cmd_UPDATE_PARAMS_UI = 14,
    PF_Cmd_EVENT = 15,
    PF_Cmd_NUM_CMDS = 34,
};

enum : PF_Err {
    PF_Err_NONE = 0,
    PF_Err_OUT_OF_MEMORY = 4,
    PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
    PF_Err_BAD_CALLBACK_PARAM = 516,
    // The host's answer to a module that asks whether to go on, when the user has cancelled.
    PF_Interrupt_CANCEL = 517,
};

// Result of a per-instance set-up whose handle could not be allocated: a plain number.
constexpr PF_Err kSequenceHandleFailure = -108;

// Output flags.
enum : A_long {
    PF_OutFlag_NONE = 0,
    PF_OutFlag_NON_PARAM_VARY = 0x4,
    PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING = 0x10,
    PF_OutFlag_USE_OUTPUT_EXTENT = 0x40,
    PF_OutFlag_PIX_INDEPENDENT = 0x400,
    PF_OutFlag_CUSTOM_UI = 0x8000,
    PF_OutFlag_DEEP_COLOR_AWARE = 0x2000000,
    PF_OutFlag_SEND_UPDATE_PARAMS_UI = 0x4000000,
    PF_OutFlag_REFRESH_UI = 0x20000,
    PF_OutFlag_DISPLAY_ERROR_MESSAGE = 0x100,
};
enum : A_long {
    PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG = 0x8,
};

// The version, flags and second flags every module answers at global set-up.
constexpr A_u_long kModuleVersion = 0x100001;
// The oldest interface version (the input record's `version`) the modules work with: the one
// their property list declares. An older host's records lack fields the modules read.
constexpr A_short kModuleSpecVersionMajor = 13;
constexpr A_short kModuleSpecVersionMinor = 2;
constexpr A_long kModuleOutFlags = 0x06008454;
constexpr A_long kModuleOutFlags2 = 8;

// Parameter types.
enum : A_long {
    PF_Param_LAYER = 0,
    PF_Param_SLIDER = 1,
    PF_Param_FIX_SLIDER = 2,
    PF_Param_ANGLE = 3,
    PF_Param_CHECKBOX = 4,
    PF_Param_COLOR = 5,
    PF_Param_POINT = 6,
    PF_Param_POPUP = 7,
    PF_Param_NO_DATA = 9,
    PF_Param_FLOAT_SLIDER = 10,
    PF_Param_PATH = 12,
    PF_Param_GROUP_START = 13,
    PF_Param_GROUP_END = 14,
};

// Parameter flags (the `flags` word) and interface flags (the `ui_flags` word). Bit 0 of the
// parameter flags is the host's reserved bit; some checkboxes are declared with it all the same.
enum : A_long {
    PF_ParamFlag_RESERVED1 = 0x1,
    PF_ParamFlag_CANNOT_TIME_VARY = 0x2,
    PF_ParamFlag_SUPERVISE = 0x40,
    PF_ParamFlag_COLLAPSE_TWIRLY = 0x20,
};
enum : A_long {
    PF_PUI_CONTROL = 0x2,
    PF_PUI_DISABLED = 0x20,
};
enum : A_long {
    PF_ChangeFlag_CHANGED_VALUE = 0x1,
};

enum : A_long {
    PF_WorldFlag_DEEP = 0x1,
};

enum : A_long {
    PF_Quality_LO = 0,
    PF_Quality_HI = 1,
};

enum : A_long {
    PF_PlatData_MAIN_WND = 0,
};

// Events of the custom interface.
enum : A_long {
    PF_Event_DO_CLICK = 2,
    PF_Event_DRAW = 4,
    PF_Event_ADJUST_CURSOR = 9,
};
enum : A_long {
    PF_Window_COMP = 0,
    PF_Window_LAYER = 1,
    PF_Window_EFFECT = 2,
};
enum : A_long {
    PF_EA_PARAM_TITLE = 1,
    PF_EA_CONTROL = 2,
};
enum : A_long {
    PF_EI_DONT_DRAW = 0x1,
};
enum : A_long {
    PF_EO_HANDLED_EVENT = 0x1,
    PF_EO_UPDATE_NOW = 0x8,
};
enum : A_long {
    PF_CustomEFlag_COMP = 0x1,
    PF_CustomEFlag_LAYER = 0x2,
    PF_CustomEFlag_EFFECT = 0x4,
};

// Drawbot pixel layout of a 24-bit blue-green-red buffer.
enum : A_long {
    kDRAWBOT_PixelLayout_24BGR = 1,
};
enum : A_long {
    kDRAWBOT_FillType_EvenOdd = 0,
    kDRAWBOT_FillType_Winding = 1,
};

// Suite names and versions.
#define kPFParamUtilsSuite "PF Param Utils Suite"
#define kPFParamUtilsSuiteVersion2 2
#define kPFPathQuerySuite "PF Path Query Suite"
#define kPFPathQuerySuiteVersion1 1
#define kPFPathDataSuite "PF Path Data Suite"
#define kPFPathDataSuiteVersion1 1
#define kPFEffectCustomUISuite "PF Effect Custom UI Suite"
#define kPFEffectCustomUISuiteVersion1 1
#define kPFAppSuite "PF AE App Suite"
#define kPFAppSuiteVersion6 6
#define kDRAWBOT_DrawSuite "DRAWBOT Draw Suite"
#define kDRAWBOT_SupplierSuite "DRAWBOT Supplier Suite"
#define kDRAWBOT_SurfaceSuite "DRAWBOT Surface Suite"
#define kDRAWBOT_PathSuite "DRAWBOT Path Suite"
#define kDRAWBOT_SuiteVersion1 1

// Values the modules and their resources are built on; a later edit must not drift from them.
static_assert(PF_Cmd_EVENT == 15 && PF_Cmd_RENDER == 11 && PF_Cmd_USER_CHANGED_PARAM == 13);
static_assert((PF_OutFlag_NON_PARAM_VARY | PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING |
               PF_OutFlag_USE_OUTPUT_EXTENT | PF_OutFlag_PIX_INDEPENDENT | PF_OutFlag_CUSTOM_UI |
               PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI) == kModuleOutFlags);
static_assert((kModuleOutFlags & (PF_OutFlag_REFRESH_UI | PF_OutFlag_DISPLAY_ERROR_MESSAGE)) == 0);
static_assert(kModuleOutFlags2 == PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG);
static_assert((PF_EO_HANDLED_EVENT | PF_EO_UPDATE_NOW) == 9);
static_assert((PF_CustomEFlag_COMP | PF_CustomEFlag_LAYER | PF_CustomEFlag_EFFECT) == 7);
static_assert(PF_Param_FLOAT_SLIDER == 10 && PF_Param_POPUP == 7 && PF_Param_SLIDER == 1);
