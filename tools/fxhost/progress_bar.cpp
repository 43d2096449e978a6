/*
 * Draws a text progress bar over itself on the error stream, and only when that stream is a
 * terminal.
 */
#include "tools/fxhost/progress_bar.h"

#include <cstdio>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kBarWidth = 40;

bool ErrorStreamIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace

CProgressBar::CProgressBar() : shown_(ErrorStreamIsTerminal()) {}

void CProgressBar::Show(int frame, int64_t current, int64_t total) {
    if (!shown_ || total <= 0) return;
    // Example: 30 of 120 fills 10 of the 40 cells and shows 25%.
    const int64_t done = current < 0 ? 0 : (current > total ? total : current);
    const int filled = static_cast<int>(done * kBarWidth / total);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    // The leading carriage return makes each call overwrite the previous bar.
    std::fprintf(stderr, "\rframe %d [%s] %3d%%", frame, bar, static_cast<int>(done * 100 / total));
    std::fflush(stderr);
    drawn_ = true;
}

void CProgressBar::Clear() {
    if (!drawn_) return;
    // Sixty spaces, then back to the start of the line.
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 20, "");
    std::fflush(stderr);
    drawn_ = false;
}
