// The input picture as the host hands it to a render at reduced resolution.
#pragma once

#include "tools/fxhost/image_io.h"

// The size of a side at 1/factor: rounded up, so that a layer smaller than the factor still
// gives one pixel.
inline int DownsampledSize(int size, int factor) { return (size + factor - 1) / factor; }

// Each pixel the box average of a factor x factor block, channel by channel (alpha too),
// rounded to nearest; blocks cut by the right or bottom edge average the pixels they hold.
CPicture DownsamplePicture(const CPicture& picture, int factor);
