// Page blocks of megabytes that a contour fills once: mapped in large pages where the system can,
// so that filling one costs a page fault a large page instead of hundreds.
#pragma once

#include <cstddef>

// A page block of the page allocator (platform::PageAlloc, freed with platform::PageFree) that is
// filled once, as a contour's arrays are. Null on failure.
void* PageAllocFilledOnce(size_t bytes);
