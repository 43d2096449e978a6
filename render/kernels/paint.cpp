/*
 * Compares paints with memcmp, which only works while CPaint has no padding bytes.
 */
#include "render/kernels/paint.h"

#include <cstring>

// Fails the build if a field's size changes or padding appears.
static_assert(sizeof(CPaint) == 13 * 4 + 8, "CPaint must have no padding: paints compare by bytes");

bool SamePaint(const CPaint& a, const CPaint& b) { return std::memcmp(&a, &b, sizeof(CPaint)) == 0; }
