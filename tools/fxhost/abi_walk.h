// `fxhost walk MODULE`: drives a module through every command in turn with the host's records,
// each handed in a block followed by guard bytes that are checked after every command (the host
// stops at the first damaged one, and at the first field of the input record or of a definition
// the module changed), and reads every parameter definition back field by field.
// Prints one line per command and per definition, in a form that is the same for the Windows and
// the Linux build of a module, so that the two can be compared.
#pragma once

#include "tools/fxhost/module_loader.h"

// Returns the number of faults found in what the module handed back (0: all well).
int WalkModule(const CLoadedModule& module);
