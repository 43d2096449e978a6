#include "framework/random.h"

namespace {
thread_local uint32_t t_randomState = 1;
}

int Random() {
    t_randomState = t_randomState * 214013u + 2531011u;
    return static_cast<int>((t_randomState >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { t_randomState = seed; }

uint32_t RandomState() { return t_randomState; }
