// The project's random generator: one state per thread, starting at 1.
// state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
#pragma once

#include <cstdint>

constexpr int kRandomMax = 0x7FFF;

int Random();
void SeedRandom(uint32_t seed);
// The calling thread's state, which SeedRandom puts back.
uint32_t RandomState();
