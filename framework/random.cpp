#include "framework/random.h"

#include "platform/thread_block.h"

namespace {

// The generator of the calling thread, which runs on across its renders.
struct CRandomState {
    uint32_t value = 1;
};
uint32_t& State() { return ThreadBlock<CRandomState>().value; }

}  // namespace

int Random() {
    uint32_t& state = State();
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { State() = seed; }

uint32_t RandomState() { return State(); }
