// A program of the kernel layer alone: it links only while no kernel calls into the drawing above
// it. Asking for a row of the kernel table links in every row, and so every kernel.
#include "render/kernels/vector_path.h"

int main() { return KernelsOf(EVectorPath::kReference) != nullptr ? 0 : 1; }
