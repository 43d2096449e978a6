// The platform's warning box as a user sees it: a watcher finds the box by its caption, checks
// that it shows the system's warning icon, the text and one OK button, and presses OK. Exits 0
// when all of that holds and the box answers OK; else names what is missing.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "tools/fxhost/thread_window.h"

namespace {

struct CBoxWatch {
    DWORD thread;
    std::string missing = "the box did not appear";
};

struct CBoxContents {
    bool warningIcon = false, text = false;
    int buttons = 0;
    bool okButton = false;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM data) {
    auto* contents = reinterpret_cast<CBoxContents*>(data);
    char kind[32] = "", text[64] = "";
    GetClassNameA(child, kind, sizeof kind);
    GetWindowTextA(child, text, sizeof text);
    if (std::strcmp(kind, "Button") == 0) {
        ++contents->buttons;
        contents->okButton = contents->okButton || (std::strcmp(text, "OK") == 0 && GetDlgCtrlID(child) == IDOK);
    } else if (std::strcmp(kind, "Static") == 0) {
        const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        if (icon != nullptr && icon == LoadIconA(nullptr, IDI_WARNING) && IsWindowVisible(child))
            contents->warningIcon = true;
        contents->text = contents->text || std::strcmp(text, "Low memory!") == 0;
    }
    return TRUE;
}

DWORD WINAPI WatchBox(LPVOID argument) {
    auto* watch = static_cast<CBoxWatch*>(argument);
    HWND box = WaitForThreadWindow(watch->thread, "Warning");
    if (box == nullptr) {
        // A box that never shows would block for ever.
        std::printf("warning box: %s\n", watch->missing.c_str());
        ExitProcess(1);
    }
    CBoxContents contents;
    EnumChildWindows(box, ReadChild, reinterpret_cast<LPARAM>(&contents));
    watch->missing.clear();
    if (!contents.warningIcon) watch->missing += " the warning icon";
    if (!contents.text) watch->missing += " the text";
    if (contents.buttons != 1 || !contents.okButton) watch->missing += " one OK button";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

}  // namespace

int main() {
    CBoxWatch watch{GetCurrentThreadId()};
    HANDLE watcher = CreateThread(nullptr, 0, WatchBox, &watch, 0, nullptr);
    platform::ShowMessageBox(nullptr, "Low memory!", "Warning");
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    if (!watch.missing.empty()) {
        std::printf("warning box: without%s\n", watch.missing.c_str());
        return 1;
    }
    std::printf("warning box: caption, warning icon, text and OK\n");
    return 0;
}
