// The About dialog on Windows: a link label and a skinned push button of our own window classes,
// with balloon tooltips. Everything the dialog makes lives only while it is open.
#if defined(_WIN32)

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "framework/about.h"
#include "framework/entry.h"
#include "framework/module.h"
#include "framework/openers.h"

namespace {

// ControlData compares a window's class name with these strings before it treats the window's user
// data as a record.
const char kLinkClass[] = "ContainerLinkC";
const char kButtonClass[] = "MacStyleBtn";
// One skin bitmap is 18 by 24 pixels. The caps are drawn at that size, and the middle is stretched
// between them.
constexpr int kSkinWidth = 18;
constexpr int kSkinHeight = 24;
// The value SetupContainerLink writes into setUp. A zero-filled record reads 0 until then, so a
// label paints its text only after setup.
constexpr uint8_t kSetUpMarker = 5;

// Shared GDI objects of the open dialog. The Init functions make them before DialogBoxParamA, and
// the Done functions delete them and null them after it returns.
HBRUSH g_dialogBrush = nullptr;
HFONT g_linkFontBold = nullptr;
HFONT g_linkFontUnderlined = nullptr;
HCURSOR g_handCursor = nullptr;
HFONT g_buttonFont = nullptr;
// Indexed by skin id minus 123, the ids MacStyleBtnSkins returns. A bitmap that fails to load
// leaves a null slot, which painting skips.
HBITMAP g_skins[12] = {};  // resources 123 to 134

// A link label's record, held in the window's GWLP_USERDATA. text is a malloc copy that the record
// owns, freed at WM_NCDESTROY; setUp, link and leftAligned are 0 or 1 bytes apart from the set-up
// marker.
struct CContainerLinkData {
    char* text;
    HWND window;
    int32_t id;
    int32_t width, height;
    uint8_t setUp;
    uint8_t link;
    uint8_t leftAligned;
};

// The push button's record, held in GWLP_USERDATA like the label's. x and y offset the painted
// image within the client area; caption is owned like the label's text.
struct CMacStyleBtnData {
    char* caption;
    HWND window;
    int32_t id;
    int32_t x, y;
    int32_t width, height;
    CMacButtonModel model;
};

HINSTANCE Instance() { return static_cast<HINSTANCE>(platform::ThisModule()); }

// 14-unit-high Arial at proof quality. The caller owns the font and must delete it.
HFONT MakeFont(int weight, bool underline) {
    return CreateFontA(14, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE, 0, 0, 0, PROOF_QUALITY, 0, "Arial");
}

// Copied with malloc because the record later frees it with free. A null input or a failed
// allocation gives null, which painting treats as no text.
char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy != nullptr) std::memcpy(copy, text, n);
    return copy;
}

// Returns a record only when the window exists and its class name matches exactly. Any other
// window yields null, so its user data is never read.
template <typename T>
T* ControlData(HWND window, const char* className) {
    if (window == nullptr) return nullptr;
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, className) != 0) return nullptr;
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A control's record: made zero-filled at WM_CREATE (dialog-template controls get template data in
// their create parameters, never a record), freed with its text at WM_NCDESTROY.
template <typename T>
LRESULT CreateControlRecord(HWND window) {
    // calloc leaves text, setUp and the model zero (normal state, disabled) until a Setup call
    // fills them. A failed allocation still returns 0, so creation continues without a record and
    // each handler's null check applies.
    auto* made = static_cast<T*>(std::calloc(1, sizeof(T)));
    if (made == nullptr) return 0;
    RECT client;
    GetClientRect(window, &client);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    made->width = client.right;
    made->height = client.bottom;
    // The dialog-item id that GetDlgItem finds and that the control sends to its parent in
    // WM_COMMAND.
    made->id = GetWindowLongA(window, GWL_ID);
    made->window = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    return 0;
}

template <typename T>
LRESULT DestroyControlRecord(HWND window, T* data, char* text, WPARAM wParam, LPARAM lParam) {
    // Frees only when a record exists, then clears the user data so a later message reads null.
    // DefWindowProcA still gets WM_NCDESTROY in every case.
    if (data != nullptr) {
        std::free(text);
        std::free(data);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    DefWindowProcA(window, WM_NCDESTROY, wParam, lParam);
    return 0;
}

void Redraw(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

// Paints through a client-sized off-screen bitmap, so the control never flickers.
template <typename F>
void PaintOffScreen(HWND window, F draw) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    // Our bitmap is swapped out again before DeleteObject, since GDI does not delete a bitmap
    // still selected into a device context.
    HGDIOBJ previous = SelectObject(memory, bitmap);
    draw(memory, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window, &paint);
}

LRESULT CALLBACK ContainerLinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages before WM_CREATE stores the record, such as WM_NCCREATE, and after
    // WM_NCDESTROY clears it.
    auto* data = reinterpret_cast<CContainerLinkData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: return CreateControlRecord<CContainerLinkData>(window);
    case WM_PAINT:
        // A control not set up still validates its region, or Windows would paint it forever.
        if (data == nullptr || data->setUp != kSetUpMarker || data->text == nullptr) break;
        PaintOffScreen(window, [&](HDC dc, const RECT& client) {
            FillRect(dc, &client, g_dialogBrush);
            // A link draws underlined in blue, plain text bold in black. The old font is put back
            // before the off-screen DC goes.
            HGDIOBJ font = SelectObject(dc, data->link ? g_linkFontUnderlined : g_linkFontBold);
            SetTextColor(dc, data->link ? RGB(0, 0, 255) : RGB(0, 0, 0));
            SetBkMode(dc, TRANSPARENT);
            SIZE size{};
            const int length = static_cast<int>(std::strlen(data->text));
            GetTextExtentPoint32A(dc, data->text, length, &size);
            // A centred label starts at half the spare width: text 80 pixels wide in a 200-pixel
            // control starts at 60. Vertical centring applies either way.
            const int x = data->leftAligned ? 0 : (data->width - size.cx) / 2;
            TextOutA(dc, x, (data->height - size.cy) / 2, data->text, length);
            SelectObject(dc, font);
        });
        return 0;
    case WM_MOUSEMOVE:
        // Only a link shows the hand; a plain label keeps the class's arrow cursor.
        if (data != nullptr && data->link) SetCursor(g_handCursor);
        return 0;
    case WM_LBUTTONDOWN:
        // Sent, not posted, to the parent as WM_COMMAND with notification code 0. AboutDlgProc
        // answers this id by opening the web page.
        if (data != nullptr && data->link) SendMessageA(GetParent(window), WM_COMMAND, static_cast<WPARAM>(data->id), 0);
        return 0;
    // Commands reaching the control are posted on to the dialog.
    case WM_COMMAND: PostMessageA(GetParent(window), message, wParam, lParam); return 0;
    case WM_NCDESTROY: return DestroyControlRecord(window, data, data != nullptr ? data->text : nullptr, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void PaintMacStyleBtn(HDC dc, int x, int y, int width, int height, RECT text, bool enabled, const char* caption,
                      HBITMAP leftCap, HBITMAP rightCap, HBITMAP middle) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    // The skins cover only the top 24 rows. A taller button is filled with the dialog colour
    // first, so the rows below show the background.
    if (height > kSkinHeight) {
        RECT all{0, 0, width, height};
        FillRect(memory, &all, g_dialogBrush);
    }
    HDC skin = CreateCompatibleDC(dc);
    // Each part is stretched from its 18 by 24 source to span pixels wide, always 24 high. A null
    // part is skipped.
    auto blit = [&](HBITMAP part, int at, int span) {
        if (part == nullptr) return;
        HGDIOBJ previous = SelectObject(skin, part);
        StretchBlt(memory, at, 0, span, kSkinHeight, skin, 0, 0, kSkinWidth, kSkinHeight, SRCCOPY);
        SelectObject(skin, previous);
    };
    blit(leftCap, 0, kSkinWidth);
    // The right cap sits at width - 18, and the middle fills width - 36 between the caps, so a
    // 100-wide button gets a 64-pixel middle.
    blit(rightCap, width - kSkinWidth, kSkinWidth);
    blit(middle, kSkinWidth, width - 2 * kSkinWidth);
    DeleteDC(skin);
    SetBkMode(memory, TRANSPARENT);
    // Disabled text is grey; enabled text keeps the context's default colour.
    if (!enabled) SetTextColor(memory, RGB(127, 127, 127));
    HGDIOBJ previousFont = SelectObject(memory, g_buttonFont);
    // The caption box is the whole button moved down 4 pixels, centred horizontally only.
    OffsetRect(&text, 0, 4);
    if (caption != nullptr) DrawTextA(memory, caption, -1, &text, DT_CENTER);
    SelectObject(memory, previousFont);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

LRESULT CALLBACK MacStyleBtnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<CMacStyleBtnData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: return CreateControlRecord<CMacStyleBtnData>(window);
    case WM_SIZE:
        if (data != nullptr) {
            // WM_SIZE carries the new client width and height in the low and high words. Painting
            // uses these from then on.
            data->width = LOWORD(lParam);
            data->height = HIWORD(lParam);
        }
        return 0;
    case WM_ENABLE:
        if (data != nullptr) {
            // The model follows the window's enabled state, and MacStyleBtnSkins shows the normal
            // skins while it is off.
            data->model.enabled = wParam != 0;
            Redraw(window);
        }
        return 0;
    case WM_PAINT: {
        if (data == nullptr) break;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const CButtonSkins skins = MacStyleBtnSkins(data->model.state, data->model.enabled);
        RECT text{0, 0, data->width, data->height};
        PaintMacStyleBtn(dc, data->x, data->y, data->width, data->height, text, data->model.enabled, data->caption,
                         g_skins[skins.leftCap - 123], g_skins[skins.rightCap - 123], g_skins[skins.middle - 123]);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (data == nullptr) return 0;
        RECT client;
        GetClientRect(window, &client);
        // The coordinates are signed 16-bit. The short cast keeps positions left of or above the
        // window negative during capture, so PtInRect reports them as outside.
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const bool wasCaptured = data->model.captured;
        if (data->model.MouseMove(PtInRect(&client, point) != FALSE)) {
            // Capture is taken once, when hover begins, so the move that leaves the button still
            // arrives here. It is released whenever the model drops capture.
            if (data->model.captured && !wasCaptured) SetCapture(window);
            if (!data->model.captured) ReleaseCapture();
            Redraw(window);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Only an enabled button turns pressed and redraws.
        if (data != nullptr && data->model.ButtonDown()) Redraw(window);
        return 0;
    case WM_LBUTTONUP:
        if (data == nullptr) return 0;
        // The release rests the button, redraws it, takes focus and posts the id to the parent,
        // wherever the pointer is.
        data->model.ButtonUp();
        Redraw(window);
        SetFocus(window);
        PostMessageA(GetParent(window), WM_COMMAND, static_cast<WPARAM>(data->id), 0);
        return 0;
    case WM_COMMAND: PostMessageA(GetParent(window), message, wParam, lParam); return 0;
    case WM_NCDESTROY:
        return DestroyControlRecord(window, data, data != nullptr ? data->caption : nullptr, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterControlClass(const char* name, WNDPROC procedure) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The class background is g_dialogBrush, so the brush must exist before registration.
    // InitContainerLink makes it before InitMacStyleBtn runs.
    windowClass.hbrBackground = g_dialogBrush;
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

void InitContainerLink() {
    // Light grey background shared by the dialog, both control classes and the painted fills.
    g_dialogBrush = CreateSolidBrush(RGB(232, 232, 232));
    g_linkFontBold = MakeFont(FW_BOLD, false);
    g_linkFontUnderlined = MakeFont(FW_NORMAL, true);
    g_handCursor = LoadCursor(nullptr, IDC_HAND);
    RegisterControlClass(kLinkClass, ContainerLinkProc);
}

void DoneContainerLink() {
    DeleteObject(g_dialogBrush);
    DeleteObject(g_linkFontBold);
    DeleteObject(g_linkFontUnderlined);
    g_dialogBrush = nullptr;
    g_linkFontBold = g_linkFontUnderlined = nullptr;
    // The class is unregistered only after the dialog has closed, when no window of it is left.
    UnregisterClassA(kLinkClass, Instance());
}

void InitMacStyleBtn() {
    g_buttonFont = MakeFont(FW_BOLD, false);
    // Twelve bitmaps from resources 123 to 134 go into g_skins 0 to 11; any that fail to load stay
    // null.
    for (int i = 0; i < 12; ++i) g_skins[i] = LoadBitmapA(Instance(), MAKEINTRESOURCEA(123 + i));
    RegisterControlClass(kButtonClass, MacStyleBtnProc);
}

// About calls this before DoneContainerLink, so the brush the button class was registered with
// still exists when the class is removed.
void DoneMacStyleBtn() {
    DeleteObject(g_buttonFont);
    g_buttonFont = nullptr;
    UnregisterClassA(kButtonClass, Instance());
    for (HBITMAP& skin : g_skins) {
        if (skin != nullptr) DeleteObject(skin);
        skin = nullptr;
    }
}

// Finds the template control by id, marks it set up and replaces its text with a fresh copy. A
// missing item or one of another class gives null and changes nothing.
CContainerLinkData* SetupContainerLink(HWND dialog, int id, const char* text, bool link, bool leftAligned) {
    auto* data = ControlData<CContainerLinkData>(GetDlgItem(dialog, id), kLinkClass);
    if (data == nullptr) return nullptr;
    data->setUp = kSetUpMarker;
    data->link = link ? 1 : 0;
    data->leftAligned = leftAligned ? 1 : 0;
    std::free(data->text);
    data->text = CopyText(text);
    return data;
}

CMacStyleBtnData* SetupMacStyleBtn(HWND dialog, int id, const char* caption, bool isDefault) {
    auto* data = ControlData<CMacStyleBtnData>(GetDlgItem(dialog, id), kButtonClass);
    if (data == nullptr) return nullptr;
    data->model.isDefault = isDefault;
    // A default button rests on the default skins, any other on the normal ones. Setup also
    // enables the model, which starts disabled from calloc.
    data->model.state = data->model.Resting();
    data->model.enabled = true;
    std::free(data->caption);
    data->caption = CopyText(caption);
    return data;
}

void AddToolTip(HWND control, const char* text, const char* title) {
    if (control == nullptr || text == nullptr) return;
    // A balloon tip owned by the control. With TTF_SUBCLASS the tooltip reads the control's mouse
    // messages itself.
    HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                               WS_POPUP | WS_CAPTION | TTS_BALLOON | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, Instance(), nullptr);
    if (tip == nullptr) return;
    // Puts the tip at the top of the z-order without moving, sizing or activating it.
    SetWindowPos(tip, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_CENTERTIP | TTF_TRANSPARENT;
    tool.hwnd = control;
    tool.hinst = Instance();
    tool.lpszText = const_cast<char*>(text);
    // The tool area is the control's client rectangle at this moment.
    GetClientRect(control, &tool.rect);
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    if (title != nullptr) SendMessageA(tip, TTM_SETTITLEA, TTI_INFO, reinterpret_cast<LPARAM>(title));
    // A maximum width of 100 pixels makes longer texts wrap.
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 100);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetupContainerLink(dialog, kAboutLinkControl, kMakerWebHost, true, true);
        SetupMacStyleBtn(dialog, kAboutCloseControl, "Close", false);
        AddToolTip(GetDlgItem(dialog, kAboutLinkControl), "Visit author site and look at other plug-ins", nullptr);
        AddToolTip(GetDlgItem(dialog, kAboutCloseControl), "Close window", nullptr);
        SetDlgItemTextA(dialog, kAboutVersionControl, "1.0 (64 Bit)");
        // TRUE lets the dialog manager give focus to its first control.
        return 1;
    case WM_CTLCOLORSTATIC:
        // Static text is drawn dark grey on a transparent background over the dialog brush.
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(50, 55, 60));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(g_dialogBrush);
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN: return reinterpret_cast<INT_PTR>(g_dialogBrush);
    case WM_COMMAND:
        if (LOWORD(wParam) == kAboutLinkControl) {
            OpenUrl(kMakerWebPage);
            return 1;
        }
        // Only notification code 0 closes the dialog: OK, or the Close button's id as
        // MacStyleBtnProc posts it. EndDialog receives that id as the dialog's result.
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == kAboutCloseControl) && HIWORD(wParam) == 0) {
            EndDialog(dialog, LOWORD(wParam));
            return 0;
        }
        // Any other command counts as handled without effect.
        return 1;
    case WM_DESTROY: return 1;
    default: (void)lParam; return 0;
    }
}

}  // namespace

// Sets up the shared resources, runs the modal dialog, then releases them in the reverse order of
// creation.
PF_Err About(PF_InData* in_data, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
    FetchHostMainWindow(in_data);
    // The tooltips' window class; a host has usually registered it already.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    InitContainerLink();
    InitMacStyleBtn();
    // The host's main window owns the modal dialog. The call returns only after EndDialog, so the
    // Done calls below never run while the dialog is open.
    DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kAboutDialogId), static_cast<HWND>(g_hostMainWindow), AboutDlgProc, 0);
    DoneMacStyleBtn();
    DoneContainerLink();
    return PF_Err_NONE;
}

#endif
