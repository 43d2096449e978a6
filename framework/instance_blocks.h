// What an instance owns outside the host's handle: its preset strips, and a page-allocated block of
// the module's own (the particle emitter's particle array). They are held once, in a node the
// module files under the record's handle; the record keeps the node's address (module memory, which
// never moves with the handle) and its handlers reach the blocks through it. A set-down frees them
// by the handle, so also when the host refuses it the record, and the module's unload frees what no
// set-down came for.
#pragma once

#include <cstdint>

#include "host/pf_api.h"

struct CPresetStrip;

struct CInstanceBlocks {
    CPresetStrip* strips = nullptr;  // one array: a single delete[] destroys every strip
    int32_t stripCount = 0;
    void* pages = nullptr;           // platform::PageAlloc'd
};

// A new, empty node filed under `handle`; null when it cannot be had.
CInstanceBlocks* FileInstanceBlocks(PF_Handle handle);
// Frees the blocks of the node filed under `handle`, and the node. Nothing when there is none.
void ReleaseInstanceBlocks(PF_Handle handle);
// Frees every node still filed and its blocks: at the module's unload, when no command runs, for
// the instances the host dropped without a set-down. Records that still name a node must not be
// used after it.
void ReleaseEveryInstanceBlocks();
// Nodes filed and not yet released, for leak checks in tests.
long InstanceBlocksFiled();
