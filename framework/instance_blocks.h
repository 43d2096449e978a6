// What an instance's record owns outside the host's handle: its preset strips, and a page-allocated
// block of the module's own (the particle emitter's particle array). The record keeps the pointers
// its handlers use; the module keeps them once more, in a node of its own filed under the record's
// handle, which the set-down reaches without locking the record. So a set-down frees what the
// instance owns even when the host refuses it the record.
#pragma once

#include "host/pf_api.h"

struct CPresetStrip;

struct CInstanceBlocks {
    CPresetStrip* strips = nullptr;  // one array, as the record's
    void* pages = nullptr;           // platform::PageAlloc'd
};

// A new, empty node filed under `handle`; null when it cannot be had.
CInstanceBlocks* FileInstanceBlocks(PF_Handle handle);
// Frees the blocks of the node filed under `handle`, and the node. Nothing when there is none.
void ReleaseInstanceBlocks(PF_Handle handle);
// Nodes filed and not yet released, for leak checks in tests.
long InstanceBlocksFiled();
