// A window that a thread of this process shows, found by its caption as a user would look for it:
// fxhost's About command and the Wine check of the warning box wait for their dialog this way.
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <cstring>

// The first top-level window of `thread` with this caption, looked for every 50 ms for about
// 10 s; null when none appears.
inline HWND WaitForThreadWindow(DWORD thread, const char* caption) {
    struct CSearch {
        const char* caption;
        HWND found;
    } search{caption, nullptr};
    for (int i = 0; i < 200 && search.found == nullptr; ++i) {
        Sleep(50);
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<CSearch*>(data);
                char text[64] = "";
                GetWindowTextA(window, text, sizeof text);
                if (std::strcmp(text, s->caption) != 0) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}
#endif
