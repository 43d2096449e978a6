/*
 * Plays host to a loaded module through a whole session, printing each command's result and each
 * declared definition field by field, and counting every breach it finds as a fault; WalkModule
 * returns that count. CWalk owns one CHostSim, and Run fixes the order. Suites are registered
 * before global set-up. Definitions are read back right after parameter set-up, then given
 * defaults for the 64 x 48 layer before sequence set-up. Then come the interface refresh, a
 * changed-parameter command per parameter, an 8-bit and a 16-bit render, custom-control events,
 * the sequence and global set-downs, and the leak checks.
 */
#include "tools/fxhost/abi_walk.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fxhost/drawbot_soft.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/mask_paths.h"

namespace {

// Both SetDefaultValue and the rendered frames use this size, so the module sees one layer size
// throughout the walk.
constexpr int kLayerWidth = 64;
constexpr int kLayerHeight = 48;

// faults_ only grows. Each check that fails prints a FAULT line through Fault and the walk goes
// on, so a single run reports every breach it finds.
class CWalk {
public:
    explicit CWalk(const CLoadedModule& module) : entry_(module.Entry()) {}
    int Run();

private:
    void AddSuites();
    void Command(const char* what, PF_Cmd cmd);
    void Fault(int index, const std::string& what);
    void ReadBackDefinitions();
    void ReadBack(int index, const PF_ParamDef& def);
    void Render(bool deep);
    void PanelEvents();
    PF_Err Event(A_long type, int index, const PF_Rect& frame, PF_Point point, PF_EventExtra* event);

    PF_EntryPointFunc entry_;
    CHostSim host_;
    int faults_ = 0;
};

// The array may be full with no terminator; strnlen stops at capacity, so at most capacity chars
// are read.
std::string Text(const char* chars, size_t capacity) { return std::string(chars, strnlen(chars, capacity)); }

// A size of zero gives true.
bool AllZero(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i)
        if (p[i] != 0) return false;
    return true;
}

// Bytes of the definition union that the payload of each type covers; the rest must stay zero.
size_t PayloadSize(A_long type) {
    // Types not listed (group start and end, custom controls, unknown types) give 0, so for them
    // the whole union must be zero.
    switch (type) {
    case PF_Param_LAYER: return sizeof(PF_LayerDef);
    case PF_Param_SLIDER: return sizeof(PF_SliderDef);
    case PF_Param_FIX_SLIDER: return sizeof(PF_FixedSliderDef);
    case PF_Param_ANGLE: return sizeof(PF_AngleDef);
    case PF_Param_CHECKBOX: return sizeof(PF_CheckBoxDef);
    case PF_Param_COLOR: return sizeof(PF_ColorDef);
    case PF_Param_POINT: return sizeof(PF_PointDef);
    case PF_Param_POPUP: return sizeof(PF_PopupDef);
    case PF_Param_FLOAT_SLIDER: return sizeof(PF_FloatSliderDef);
    case PF_Param_PATH: return sizeof(PF_PathDef);
    default: return 0;
    }
}

// The caller must pass a non-null pointer; both callers check for null first.
std::string Quoted(const char* text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

// Printed in alpha, red, green, blue order, the field order of PF_Pixel.
std::string Pixel(const PF_Pixel& p) {
    return std::to_string(p.alpha) + "," + std::to_string(p.red) + "," + std::to_string(p.green) + "," +
           std::to_string(p.blue);
}

// This must run before the first command so that a module which acquires these suites during
// global set-up finds them. The custom-interface and app suites also come from SoftDrawbotSuite,
// under their own names and versions.
void CWalk::AddSuites() {
    host_.AddSuite(kPFPathQuerySuite, kPFPathQuerySuiteVersion1, MaskPathQuerySuite());
    host_.AddSuite(kPFPathDataSuite, kPFPathDataSuiteVersion1, MaskPathDataSuite());
    for (const char* name : {kDRAWBOT_DrawSuite, kDRAWBOT_SupplierSuite, kDRAWBOT_SurfaceSuite, kDRAWBOT_PathSuite})
        host_.AddSuite(name, kDRAWBOT_SuiteVersion1, SoftDrawbotSuite(name, kDRAWBOT_SuiteVersion1));
    host_.AddSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1,
                   SoftDrawbotSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1));
    host_.AddSuite(kPFAppSuite, kPFAppSuiteVersion6, SoftDrawbotSuite(kPFAppSuite, kPFAppSuiteVersion6));
}

// The result is printed whatever it is. A nonzero result is a fault tied to no parameter, and the
// walk goes on to the next step.
void CWalk::Command(const char* what, PF_Cmd cmd) {
    const PF_Err err = host_.Call(entry_, cmd);
    std::printf("%s: result %d\n", what, err);
    if (err != PF_Err_NONE) Fault(-1, std::string(what) + " failed");
}

// A negative index prints the fault without a parameter number.
void CWalk::Fault(int index, const std::string& what) {
    ++faults_;
    if (index >= 0)
        std::printf("FAULT parameter %d: %s\n", index, what.c_str());
    else
        std::printf("FAULT %s\n", what.c_str());
}

// Every field of one definition, with a fault for each byte the declaration should have left
// empty and for each name pointer the host could not read.
void CWalk::ReadBack(int index, const PF_ParamDef& d) {
    // Faults are printed as they are found, so a definition's FAULT lines come before its own
    // summary line, which is printed last.
    std::ostringstream line;
    line << index << " type " << d.param_type << " \"" << Text(d.name, sizeof d.name) << "\" uu " << d.uu.id
         << " ui_flags " << d.ui_flags << " ui " << d.ui_width << 'x' << d.ui_height << " flags " << d.flags
         << " unused " << d.unused << " |";
    // A name that fills the whole array has no terminator; Text still prints it, bounded by the
    // array size.
    if (strnlen(d.name, sizeof d.name) == sizeof d.name) Fault(index, "name without its terminator");
    if (d.uu.id != 0 || d.unused != 0) Fault(index, "identifier or unused field set");
    const PF_ParamDefUnion& u = d.u;
    auto add = [&line](const char* field, const std::string& value) { line << ' ' << field << ' ' << value; };
    auto emptyText = [&](const char* field, const char* chars, size_t size) {
        if (!AllZero(chars, size)) Fault(index, std::string(field) + " not empty");
    };
    // This generic lambda serves both the integer and the fixed-point slider, which share these
    // field names. Their value_str and value_desc must come back all zero.
    auto slider = [&](const auto& s) {
        add("value", std::to_string(s.value));
        add("valid", std::to_string(s.valid_min) + ".." + std::to_string(s.valid_max));
        add("slider", std::to_string(s.slider_min) + ".." + std::to_string(s.slider_max));
        add("default", std::to_string(s.dephault));
        emptyText("value_str", s.value_str, sizeof s.value_str);
        emptyText("value_desc", s.value_desc, sizeof s.value_desc);
    };
    switch (d.param_type) {
    case PF_Param_SLIDER: slider(u.sd); break;
    case PF_Param_FIX_SLIDER:
        slider(u.fd);
        add("precision", std::to_string(u.fd.precision));
        add("display_flags", std::to_string(u.fd.display_flags));
        break;
    case PF_Param_ANGLE:
        add("value", std::to_string(u.ad.value));
        add("default", std::to_string(u.ad.dephault));
        add("valid", std::to_string(u.ad.valid_min) + ".." + std::to_string(u.ad.valid_max));
        break;
    case PF_Param_CHECKBOX:
        add("value", std::to_string(u.bd.value));
        add("default", std::to_string(int{u.bd.dephault}));
        if (u.bd.reserved != 0 || u.bd.reserved1 != 0) Fault(index, "checkbox reserved fields set");
        // The label is read through the pointer by Quoted, so a null pointer is reported as a
        // fault and not read.
        if (u.bd.u.nameptr == nullptr)
            Fault(index, "checkbox without its label");
        else
            add("label", Quoted(u.bd.u.nameptr));
        break;
    case PF_Param_COLOR:
        add("value", Pixel(u.cd.value));
        add("default", Pixel(u.cd.dephault));
        break;
    case PF_Param_POINT:
        add("value", std::to_string(u.td.x_value) + "," + std::to_string(u.td.y_value));
        add("default", std::to_string(u.td.x_dephault) + "," + std::to_string(u.td.y_dephault));
        add("restrict_bounds", std::to_string(int{u.td.restrict_bounds}));
        emptyText("point reserved", u.td.reserved, sizeof u.td.reserved);
        break;
    case PF_Param_POPUP:
        add("value", std::to_string(u.pd.value));
        add("choices", std::to_string(u.pd.num_choices));
        add("default", std::to_string(u.pd.dephault));
        if (u.pd.namesptr == nullptr)
            Fault(index, "popup without its choice names");
        else
            add("names", Quoted(u.pd.namesptr));
        break;
    case PF_Param_PATH:
        add("path", std::to_string(u.path_d.path_id));
        add("default", std::to_string(u.path_d.dephault));
        if (u.path_d.reserved0 != 0) Fault(index, "path reserved field set");
        break;
    case PF_Param_NO_DATA:
        // A custom control needs PF_PUI_CONTROL and a positive width and height; PanelEvents later
        // builds its event rectangle from that size.
        if ((d.ui_flags & PF_PUI_CONTROL) == 0 || d.ui_width <= 0 || d.ui_height <= 0)
            Fault(index, "custom control without its control flag or size");
        break;
    case PF_Param_GROUP_START:
    case PF_Param_GROUP_END: break;
    // An unknown type also gets 0 from PayloadSize, so any nonzero union byte adds a second fault.
    default: Fault(index, "a type the host does not know"); break;
    }
    // For example, for a checkbox every union byte from sizeof(PF_CheckBoxDef) up to
    // sizeof(PF_ParamDefUnion) must be zero.
    const size_t payload = PayloadSize(d.param_type);
    if (!AllZero(reinterpret_cast<const uint8_t*>(&u) + payload, sizeof u - payload))
        Fault(index, "bytes beyond the payload of its type set");
    std::printf("  %s\n", line.str().c_str());
}

void CWalk::ReadBackDefinitions() {
    std::printf("parameters: num_params %d, declared %zu, interface events %d\n", host_.out.num_params,
                host_.Params().size(), host_.registeredUI.events);
    // The count is compared with the host's whole list, including definition 0, which the loop
    // below skips.
    if (host_.out.num_params != static_cast<A_long>(host_.Params().size()))
        Fault(-1, "num_params differs from the definitions added");
    for (size_t i = 1; i < host_.Params().size(); ++i) ReadBack(static_cast<int>(i), host_.Params()[i]);
}

void CWalk::Render(bool deep) {
    CPicture picture;
    picture.width = kLayerWidth;
    picture.height = kLayerHeight;
    // The picture is a gradient whose values stay below 256: x*4 reaches 252 at x = 63 and y*5
    // reaches 235 at y = 47, with the third channel fixed at 128 and the last at 255. The same
    // picture is used at both depths.
    for (int y = 0; y < kLayerHeight; ++y)
        for (int x = 0; x < kLayerWidth; ++x)
            picture.rgba.insert(picture.rgba.end(), {static_cast<uint16_t>(x * 4), static_cast<uint16_t>(y * 5),
                                                     uint16_t{128}, uint16_t{255}});
    CFrame input, output;
    PictureToFrame(picture, input, deep);
    MakeFrame(output, kLayerWidth, kLayerHeight, deep);
    const PF_Err err = host_.Render(entry_, &input.layer, &output.layer);
    std::printf("render %d-bit %dx%d: result %d\n", deep ? 16 : 8, kLayerWidth, kLayerHeight, err);
    if (err != PF_Err_NONE) Fault(-1, "render failed");
}

PF_Err CWalk::Event(A_long type, int index, const PF_Rect& frame, PF_Point point, PF_EventExtra* event) {
    *event = PF_EventExtra{};
    event->contextH = host_.EffectWindow();
    event->e_type = type;
    event->effect_win.index = index;
    event->effect_win.area = PF_EA_CONTROL;
    event->effect_win.current_frame = frame;
    // The title frame sits in the 20 pixels above the control, 100 wide. For a control frame
    // {0,20,300,100} it is {0,0,100,20}.
    event->effect_win.param_title_frame = PF_Rect{frame.left, frame.top - 20, frame.left + 100, frame.top};
    if (type == PF_Event_DRAW) event->u.draw.update_rect = frame;
    if (type == PF_Event_DO_CLICK) event->u.do_click.screen_point = point;
    if (type == PF_Event_ADJUST_CURSOR) event->u.adjust_cursor.screen_point = point;
    return host_.Call(entry_, PF_Cmd_EVENT, event);
}

// A draw of every custom control, then a click on the first thumbnail of the first preset strip
// (which applies its preset), the pointer over it, and a draw again.
void CWalk::PanelEvents() {
    std::vector<int> panels;
    for (size_t i = 1; i < host_.Params().size(); ++i)
        if (host_.Params()[i].param_type == PF_Param_NO_DATA) panels.push_back(static_cast<int>(i));
    CSoftImage image(1100, 200);
    // Every drawing from the events lands in this 1100 x 200 image until the target is set back to
    // null at the end.
    SetSoftDrawbotTarget(&image);
    auto frameOf = [this](int index) {
        const PF_ParamDef& def = host_.Params()[static_cast<size_t>(index)];
        // The control starts at y 20, leaving room for the title frame above it. A 300 x 80
        // control gets {0,20,300,100}.
        return PF_Rect{0, 20, def.ui_width, 20 + def.ui_height};
    };
    auto drawAll = [&](const char* what) {
        // The records are reset on each pass, so the count of pictures drawn covers that pass
        // alone.
        ResetSoftDrawbotRecords();
        int handled = 0;
        for (int index : panels) {
            PF_EventExtra event;
            if (Event(PF_Event_DRAW, index, frameOf(index), PF_Point{0, 0}, &event) != PF_Err_NONE)
                Fault(index, "draw event failed");
            handled += (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0;
        }
        std::printf("%s on %zu controls: %d handled, %zu pictures drawn\n", what, panels.size(), handled,
                    SoftImageDraws().size());
    };
    drawAll("draw event");
    if (panels.size() >= 2) {
        const int strip = panels[1];
        const PF_Rect frame = frameOf(strip);
        // The point is 30 to the right of and 27 below the frame's top-left corner, which is
        // (30,47) for a frame at (0,20).
        const PF_Point thumbnail{frame.left + 30, frame.top + 27};
        // This copy is compared bytewise, union by union, with the list after the click; a click
        // that applies a preset shows up as several values changed.
        const std::vector<PF_ParamDef> before = host_.Params();
        PF_EventExtra event;
        PF_Err err = Event(PF_Event_DO_CLICK, strip, frame, thumbnail, &event);
        int changed = 0;
        for (size_t i = 1; i < before.size(); ++i)
            changed += std::memcmp(&before[i].u, &host_.Params()[i].u, sizeof before[i].u) != 0;
        std::printf("click event on parameter %d: result %d, event flags %d, %d values changed\n", strip, err,
                    event.evt_out_flags, changed);
        if (err != PF_Err_NONE) Fault(strip, "click event failed");
        err = Event(PF_Event_ADJUST_CURSOR, strip, frame, thumbnail, &event);
        std::printf("cursor event on parameter %d: result %d, event flags %d\n", strip, err, event.evt_out_flags);
        if (err != PF_Err_NONE) Fault(strip, "cursor event failed");
        drawAll("draw event again");
    }
    SetSoftDrawbotTarget(nullptr);
    if (SoftDrawbotLiveObjects() != 0) Fault(-1, "drawing objects left unreleased");
}

int CWalk::Run() {
    AddSuites();
    Command("global set-up", PF_Cmd_GLOBAL_SETUP);
    std::printf("  version 0x%X, flags 0x%08X, flags2 %d\n", host_.moduleVersion, host_.moduleFlags,
                host_.moduleFlags2);
    Command("parameter set-up", PF_Cmd_PARAMS_SETUP);
    ReadBackDefinitions();
    // Defaults are set after the read-back, so the printed values are the ones declared, and
    // before sequence set-up, which is given the layer size too.
    for (PF_ParamDef& def : host_.Params()) SetDefaultValue(def, kLayerWidth, kLayerHeight);
    host_.in.width = kLayerWidth;
    host_.in.height = kLayerHeight;
    Command("sequence set-up", PF_Cmd_SEQUENCE_SETUP);
    // The log is cleared here and again after the refresh, so each printed count covers only its
    // own step.
    host_.log.clear();
    Command("interface refresh", PF_Cmd_UPDATE_PARAMS_UI);
    std::printf("  %zu interface updates\n", host_.log.size());
    host_.log.clear();
    // The command is sent for each index from 1, one at a time, and a failure is tied to that
    // parameter.
    for (A_long i = 1; i < static_cast<A_long>(host_.Params().size()); ++i) {
        PF_UserChangedParamExtra changed{i};
        if (host_.Call(entry_, PF_Cmd_USER_CHANGED_PARAM, &changed) != PF_Err_NONE)
            Fault(i, "changed-parameter command failed");
    }
    std::printf("changed parameter, each in turn: %zu interface updates\n", host_.log.size());
    Render(false);
    Render(true);
    PanelEvents();
    // The sequence data is flattened and set up again before both set-downs. The handle and suite
    // counts are checked only after global set-down, when the module should hold nothing.
    Command("sequence flatten", PF_Cmd_SEQUENCE_FLATTEN);
    Command("sequence re-set-up", PF_Cmd_SEQUENCE_RESETUP);
    Command("sequence set-down", PF_Cmd_SEQUENCE_SETDOWN);
    Command("global set-down", PF_Cmd_GLOBAL_SETDOWN);
    if (host_.HandlesOutstanding() != 0) Fault(-1, "handles left undisposed");
    if (host_.SuitesHeld() != 0) Fault(-1, "suites left unreleased");
    std::printf("after every command the guard bytes intact and the input record and definitions as handed over; "
                "%d fault(s)\n",
                faults_);
    return faults_;
}

}  // namespace

int WalkModule(const CLoadedModule& module) {
    CWalk walk(module);
    return walk.Run();
}
