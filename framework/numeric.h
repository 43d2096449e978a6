// The one conversion from floating point to integer: truncation toward zero.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// Values no int32 holds (NaN, infinities, out of range) give INT_MIN, as the x86 conversion
// instruction does, so every caller sees one defined result instead of undefined behaviour.
inline int32_t TruncToInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT_MIN;
    return static_cast<int32_t>(value);
}
inline int32_t TruncToInt(float value) { return TruncToInt(static_cast<double>(value)); }
