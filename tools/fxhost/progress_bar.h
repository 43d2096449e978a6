// The progress of a render as a bar on the error stream, when that is a terminal (nothing
// otherwise, so logs and tests see no bar).
#pragma once

#include <cstdint>

class CProgressBar {
public:
    CProgressBar();
    bool Shown() const { return shown_; }
    // Redraws the bar of frame `frame` at current of total, in place.
    void Show(int frame, int64_t current, int64_t total);
    // Wipes the bar off its line.
    void Clear();

private:
    bool shown_ = false;
    bool drawn_ = false;
};
